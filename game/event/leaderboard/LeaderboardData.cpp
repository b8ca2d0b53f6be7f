/*
 * Turns the board into JSON text and back. Writing checks nothing, while reading tests the
 * document, then each row, and stops at the first problem with the reason in why. A board is
 * returned only when all its rows pass, so a caller never gets a partly read one.
 */
#include "game/event/leaderboard/LeaderboardData.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/format/DateTimeText.h"
#include "engine/platform/JsonInput.h"

namespace {
constexpr int kMaxAvatar = 1000;
// Counted in bytes by size(), so accented letters use up the 64 sooner.
constexpr size_t kMaxName = 64;
// More bricks than any season asks for.
constexpr double kMaxScore = 1e9;

// out is written before the range is tested, so it counts only when the result is true. Booleans
// and quoted digits are not numbers here.
bool Number(const nlohmann::json& v, double lo, double hi, double& out) {
  if (!v.is_number()) return false;
  out = v.get<double>();
  return std::isfinite(out) && out >= lo && out <= hi;
}
}  // namespace

std::string LeaderboardData::ToJsonText() const {
  // ordered_json keeps members as inserted; plain json would sort them by name.
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const auto& p : listOfPlayers) {
    nlohmann::ordered_json row;
    row["isUser"] = p.isUser;
    row["avatarId"] = p.avatarId;
    row["playerName"] = p.playerName;
    row["score"] = p.score;
    row["timeCompleted"] = p.timeCompleted;
    row["earnSpeedPerDay"] = p.earnSpeedPerDay;
    rows.push_back(std::move(row));
  }
  nlohmann::ordered_json doc;
  doc["listOfPlayers"] = std::move(rows);
  return doc.dump();
}

std::optional<LeaderboardData> LeaderboardData::FromJsonText(const std::string& text, std::string& why) {
  std::string error;
  const nlohmann::json doc = eng::ReadJson(text, eng::json_limits::kLeaderboard, error);
  if (!error.empty()) return why = error, std::nullopt;
  if (!doc.is_object()) return why = "it is not a JSON object", std::nullopt;
  auto list = doc.find("listOfPlayers");
  if (list == doc.end() || !list->is_array()) return why = "it has no list of players", std::nullopt;
  if (list->empty() || list->size() > kLeaderboardRows)
    return why = "it has " + std::to_string(list->size()) + " rows", std::nullopt;
  LeaderboardData data;
  int users = 0;
  for (const auto& row : *list) {
    // Accepted rows are appended and a bad one ends the read, so the count so far is this row's
    // zero-based index: a problem in the third row reads "row 2".
    const size_t at = data.listOfPlayers.size();
    auto bad = [&](const std::string& what) {
      why = "row " + std::to_string(at) + ": " + what;
      return std::nullopt;
    };
    if (!row.is_object()) return bad("not an object");
    LeaderboardPlayerInfo p;
    double avatar = 0, score = 0, speed = 0;
    // row is const, and operator[] on a const object must not be given a missing key, so each test
    // below asks has first.
    auto has = [&row](const char* k) { return row.contains(k); };
    if (!has("isUser") || !row["isUser"].is_boolean()) return bad("isUser is not true or false");
    p.isUser = row["isUser"].get<bool>();
    // Read as a double so that 3.0 passes as 3 while 3.5 is refused, not cut down.
    if (!has("avatarId") || !Number(row["avatarId"], 0, kMaxAvatar, avatar) || avatar != std::floor(avatar))
      return bad("avatarId is not an avatar's number");
    if (!has("playerName") || !row["playerName"].is_string() || row["playerName"].get<std::string>().size() > kMaxName)
      return bad("playerName is not a name");
    if (!has("score") || !Number(row["score"], 0, kMaxScore, score)) return bad("score is not a count of bricks");
    if (!has("earnSpeedPerDay") || !Number(row["earnSpeedPerDay"], 0, kMaxScore, speed))
      return bad("earnSpeedPerDay is not a speed");
    if (!has("timeCompleted") || !row["timeCompleted"].is_string() ||
        !eng::fmt::ParseRoundTrip(row["timeCompleted"].get<std::string>()))
      return bad("timeCompleted is not a time");
    p.avatarId = int(avatar);
    p.playerName = row["playerName"].get<std::string>();
    p.score = float(score);
    p.earnSpeedPerDay = float(speed);
    p.timeCompleted = row["timeCompleted"].get<std::string>();
    users += p.isUser ? 1 : 0;
    data.listOfPlayers.push_back(std::move(p));
  }
  // UserRow and GetPlayerRanking take the first row marked as the player's, so exactly one must
  // exist.
  if (users != 1) return why = std::to_string(users) + " rows are the player's", std::nullopt;
  return data;
}
