/*
 * Ranks the player against simulated rivals: each rival's score is worked out afresh from the
 * event's start and its stored speed, so nothing has to run between openings.
 * OnLeaderboardPanelOpen loads or creates the rows, updates the rivals, then the player, sorts and
 * stores. Brick changes in between touch only the player's row in memory. Awake has to read the
 * name lists before a board is made, or the rivals stay without names.
 */
#include "game/event/leaderboard/LeaderboardManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/format/DateTimeText.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/random/Random.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameManager.h"
#include "game/seams/RemoteConfig.h"

namespace {
// A default DateTime marks a goal not reached yet. It is written as real date text because
// FromJsonText refuses a row whose time does not parse.
std::string MinimumTime() { return eng::fmt::FormatRoundTrip(eng::DateTime{}); }

const std::string& Pick(const std::vector<std::string>& list) {
  static const std::string none;
  if (list.empty()) return none;
  return list[size_t(eng::GlobalRandom().Range(0, int(list.size())))];
}

eng::DateTime TimeOf(const std::string& text) { return eng::fmt::ParseRoundTrip(text).value_or(eng::DateTime{}); }
}  // namespace

void LeaderboardManager::Awake() {
  const nlohmann::json tuning = game::LoadContentAsset("Tuning");
  const auto cfg = tuning.is_object() ? tuning.value("LeaderboardManager", nlohmann::json::object()) : nlohmann::json::object();
  auto names = [&cfg](const char* key) {
    std::vector<std::string> out;
    for (auto& n : cfg.value(key, nlohmann::json::array()))
      if (n.is_string()) out.push_back(n.get<std::string>());
    return out;
  };
  names01 = names("names01");
  names02 = names("names02");
  names03 = names("names03");
}

void LeaderboardManager::OnDestroy() {
  if (listening_) Events::RemoveListener(EventID::OnBrickChange, this);
}

// A repeated call does no harm: listening_ prevents a second registration, and a stored board is
// left alone.
void LeaderboardManager::FakeAwake() {
  if (!listening_) Events::RegisterListener(EventID::OnBrickChange, this, [this](const std::any&) { OnPlayerBrickChange(); });
  listening_ = true;
  auto& remote = eng::Service<RemoteConfig>();
  // The event's length comes checked from the remote configuration; a day at the least.
  bricksNeededPerDay = float(remote.MaxBrick() / std::max(1, remote.EventTimeLength()));
  if (remote.EventIsOpening() && !eng::Preferences::HasKey(kKey)) OnLeaderboardPanelOpen();
}

void LeaderboardManager::NewLeaderboard(int size) {
  listOfPlayers.clear();
  const int avatars = int(game::AvatarData::Instance().avatarInfos.size());
  auto& random = eng::GlobalRandom();
  for (int i = 0; i < size; ++i) {
    LeaderboardPlayerInfo p;
    p.timeCompleted = MinimumTime();
    p.score = 0;
    // Row 0 is the player; its name stays empty until OnPlayerBrickChange fills it in.
    if (i == 0) {
      p.isUser = true;
      p.avatarId = eng::Preferences::GetInt("avatarId", 0);
    } else {
      p.avatarId = avatars > 0 ? random.Range(0, avatars) : 0;
      p.playerName = Pick(names01) + Pick(names02) + Pick(names03);
      // The integer Range leaves out its upper bound, so this draws 1 or 2: about half the rivals
      // get a number, from 0 to 998.
      if (random.Range(1, 3) == 1) p.playerName += std::to_string(random.Range(0, 999));
      // With 30 bricks needed a day the speeds run from 6 to 32, and a rival drawn below 30 cannot
      // reach the goal within the event.
      p.earnSpeedPerDay = random.Range(bricksNeededPerDay / 5, bricksNeededPerDay + 2);
    }
    listOfPlayers.push_back(std::move(p));
  }
}

// Though const, this changes the preferences when the text is bad: its first 16384 bytes go to
// kSetAsideKey and kKey is deleted, so the next call finds no board.
std::optional<LeaderboardData> LeaderboardManager::GetListOfPlayers() const {
  if (!eng::Preferences::HasKey(kKey)) return std::nullopt;
  const std::string text = eng::Preferences::GetString(kKey, "");
  std::string why;
  auto board = LeaderboardData::FromJsonText(text, why);
  if (!board) {
    eng::Log::Warning("The stored leaderboard is set aside (" + why + "); a new one is made");
    eng::Preferences::SetString(kSetAsideKey, text.substr(0, 16 * 1024));
    eng::Preferences::DeleteKey(kKey);
  }
  return board;
}

void LeaderboardManager::OnLeaderboardPanelOpen() {
  auto& world = gameObject().world();
  auto& remote = eng::Service<RemoteConfig>();
  completedPlayersCount = 0;
  if (auto stored = GetListOfPlayers()) listOfPlayers = std::move(stored->listOfPlayers);
  else NewLeaderboard(int(kLeaderboardRows));
  const eng::DateTime start = remote.StartTime();
  const double hours = world.clock().Now().SecondsSince(start) / 3600.0;
  const float maxBrick = float(remote.MaxBrick());
  const float length = float(remote.EventTimeLength());
  for (auto& p : listOfPlayers) {
    if (p.isUser) {
      p.avatarId = eng::Preferences::GetInt("avatarId", 0);
      continue;
    }
    if (!(p.score <= maxBrick)) continue;
    const float hourly = p.earnSpeedPerDay / 24;
    // Counted from the start each time, not added to the old score: at 24 a day, 30 hours give 30.
    // Before the start the negative product becomes 0.
    p.score = std::clamp(float(hourly * hours), 0.f, maxBrick);
    // Stops growth at the event's end: 20 a day over 5 days gives at most 100, however late the
    // panel opens.
    p.score = std::clamp(p.score, 0.f, hourly * length * 24);
    if (p.score == maxBrick && p.earnSpeedPerDay > 0) {
      completedPlayersCount += 1;
      // Score over speed per minute gives minutes, then seconds: 300 bricks at 100 a day take 4320
      // minutes or 259200 seconds, so three days after the start.
      p.timeCompleted = eng::fmt::FormatRoundTrip(start.AddSeconds(double(p.score) / (p.earnSpeedPerDay / 1440.0) * 60));
    }
  }
  OnPlayerBrickChange();
  SortLeaderboard();
  StoreLeaderboard();
}

LeaderboardPlayerInfo* LeaderboardManager::UserRow() {
  for (auto& p : listOfPlayers)
    if (p.isUser) return &p;
  return nullptr;
}

// Does nothing before a board is loaded or while there is no GameManager. It neither sorts nor
// stores; opening the panel does both.
void LeaderboardManager::OnPlayerBrickChange() {
  LeaderboardPlayerInfo* user = UserRow();
  GameManager* gm = GameManager::Instance();
  if (!user || !gm) return;
  user->playerName = "You";
  user->score = float(gm->playerBrickDuringEvent);
  if (user->score == float(eng::Service<RemoteConfig>().MaxBrick()))
    user->timeCompleted = eng::fmt::FormatRoundTrip(gameObject().world().clock().Now());
}

void LeaderboardManager::SortLeaderboard() {
  std::stable_sort(listOfPlayers.begin(), listOfPlayers.end(),
                   [](const LeaderboardPlayerInfo& a, const LeaderboardPlayerInfo& b) { return a.score > b.score; });
  const int n = std::min(completedPlayersCount, int(listOfPlayers.size()));
  for (int a = 0; a <= n - 2; ++a)
    for (int i = 0; i <= n - a - 2; ++i)
      if (TimeOf(listOfPlayers[size_t(i + 1)].timeCompleted) < TimeOf(listOfPlayers[size_t(i)].timeCompleted))
        std::swap(listOfPlayers[size_t(i)], listOfPlayers[size_t(i + 1)]);
}

void LeaderboardManager::StoreLeaderboard() const {
  LeaderboardData data{listOfPlayers};
  eng::Preferences::SetString(kKey, data.ToJsonText());
}

// OnLeaderboardPanelOpen sorts before it stores, so the position in the stored list is the rank.
// The key is deleted on the first read after the event, and a second call gives 0.
int LeaderboardManager::GetPlayerRanking() const {
  if (eng::Service<RemoteConfig>().EventIsOpening()) return -1;
  if (!eng::Preferences::HasKey(kKey)) return 0;
  auto board = GetListOfPlayers();
  eng::Preferences::DeleteKey(kKey);
  if (!board) return 0;
  for (size_t i = 0; i < board->listOfPlayers.size(); ++i)
    if (board->listOfPlayers[i].isUser) return int(i) + 1;
  return 0;
}
