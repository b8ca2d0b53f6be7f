// The event board over runs days apart: its stored form member by member, the rivals' growth
// and order, hostile stored boards, and the final place paid once after the event.
#include "tests/event/event_fixture.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/event/leaderboard/LeaderboardManager.h"
#include "game/ui/LeaderboardUI.h"

using nlohmann::json;

namespace {

// The board lives as JSON under one preferences key. These runs leave it to the game to write, or
// plant text there themselves, then start a session or open the panel and read the key back to see
// what the game made of it. Clock times are chosen so that a whole number of event days has
// passed, or the event is over, which lets a rival's score be worked out by hand from its speed.
// The player's own row takes its score from the bricks earned during the event.
struct Leaderboard : EventRuns {
  LeaderboardManager* Manager() { return session->world().FindObjectOfType<LeaderboardManager>(true); }
  // A missing key reads as JSON null and unreadable text as a discarded value, neither of which
  // throws; callers that must have a board check is_object() first.
  json Stored() { return json::parse(eng::Preferences::GetString("leaderboard", "null"), nullptr, false); }
  std::string RowText(int row, const char* what) {
    auto* t = dynamic_cast<eng::ui::Text*>(
        session->world().ui().Find("PlayCanvas/leaderboardPanel/board/body/row" + std::to_string(row) + "/" + what));
    return t ? t->text : "<none>";
  }
  // A rival's row as the board stores it.
  static json Rival(const std::string& name, float score, float speed, const std::string& done = "0001-01-01T00:00:00.0000000+00:00") {
    // The default time, the first day of year 1, marks a rival that has not reached the goal.
    return {{"isUser", false}, {"avatarId", 1}, {"playerName", name}, {"score", score}, {"timeCompleted", done}, {"earnSpeedPerDay", speed}};
  }
  // The player has no earning speed: this row's score does not grow with the days.
  static json You(float score = 0) {
    return {{"isUser", true}, {"avatarId", 0}, {"playerName", "You"}, {"score", score},
            {"timeCompleted", "0001-01-01T00:00:00.0000000+00:00"}, {"earnSpeedPerDay", 0}};
  }
};

// The event starts on 2026-12-20 00:00 +07:00, that is 2026-12-19 18:00 at +01:00.
constexpr const char* kDayOne = "2026-12-20T18:00:00.0000000+01:00";
// Three whole days after the start, so a rival at 10 a day stands at 30.
constexpr const char* kDayThree = "2026-12-22T18:00:00.0000000+01:00";

TEST_F(Leaderboard, TheBoardIsStoredInItsExactFormAndTheRivalsGrowWithTheDaysAtTheirOwnSpeed) {
  Veteran(kDayOne, [&] {
    // Set in the callback, which runs just before the save, so the next start loads 12 as the
    // player's score. The board is deleted there too, because the start inside Veteran already ran
    // with the event on.
    Set("GameManager.playerBrickDuringEvent", 12);
    eng::Preferences::DeleteKey("leaderboard");
  });
  Start(kDayOne);
  // An event is on and no board was stored: the ranking panel made one as the scene started.
  json board = Stored();
  ASSERT_TRUE(board.is_object()) << eng::Preferences::GetString("leaderboard", "");
  ASSERT_EQ(board.size(), 1u);
  const auto& rows = board["listOfPlayers"];
  ASSERT_EQ(rows.size(), 7u);
  const std::vector<std::string> order = {"isUser", "avatarId", "playerName", "score", "timeCompleted", "earnSpeedPerDay"};
  // The parsed board cannot show the order of members, since nlohmann::json sorts an object's
  // keys; the raw text is searched instead, moving forward from one key to the next.
  const std::string text = eng::Preferences::GetString("leaderboard", "");
  EXPECT_EQ(text.rfind("{\"listOfPlayers\":[{\"isUser\":", 0), 0u) << text;
  std::vector<double> speeds;
  int users = 0;
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), order.size());
    size_t at = 0;
    for (const auto& key : order) {
      // The members stand in the stored text in this order.
      const size_t found = text.find("\"" + key + "\":", at);
      ASSERT_NE(found, std::string::npos) << key;
      at = found;
    }
    EXPECT_TRUE(row["isUser"].is_boolean());
    EXPECT_TRUE(row["avatarId"].is_number_integer());
    EXPECT_TRUE(row["playerName"].is_string());
    EXPECT_TRUE(row["score"].is_number());
    EXPECT_TRUE(row["timeCompleted"].is_string());
    EXPECT_TRUE(row["earnSpeedPerDay"].is_number());
    if (row["isUser"] == true) {
      ++users;
      EXPECT_EQ(row["playerName"], "You");
      EXPECT_EQ(row["score"], 12);
      EXPECT_EQ(row["earnSpeedPerDay"], 0);
    } else {
      const double speed = row["earnSpeedPerDay"];
      // 210 bricks over 7 days is 30 a day: speeds from a fifth of it to 2 over it.
      EXPECT_GE(speed, 6);
      EXPECT_LE(speed, 32);
      EXPECT_NEAR(row["score"].get<double>(), speed, 0.01) << "one day at its speed";
      EXPECT_FALSE(row["playerName"].get<std::string>().empty());
      speeds.push_back(speed);
    }
    // After one day the fastest possible rival has 32 of the 210 bricks, so no row can have a
    // completion time yet.
    EXPECT_EQ(row["timeCompleted"], "0001-01-01T00:00:00.0000000+00:00");
  }
  EXPECT_EQ(users, 1);
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i - 1]["score"].get<double>(), rows[i]["score"].get<double>());
  Quit();

  // Two days on, the same rivals (their speeds were drawn once) at three days' worth.
  Start(kDayThree);
  ASSERT_TRUE(Click("PlayCanvas/leaderboardButton"));
  Frames(2);
  json later = Stored();
  ASSERT_EQ(later["listOfPlayers"].size(), 7u);
  std::vector<double> laterSpeeds;
  for (const auto& row : later["listOfPlayers"]) {
    if (row["isUser"] == true) continue;
    laterSpeeds.push_back(row["earnSpeedPerDay"]);
    // The goal caps a score at 210, but three days at the top speed of 32 give only 96, so the cap
    // does not come into play here.
    EXPECT_NEAR(row["score"].get<double>(), std::min(210.0, 3 * row["earnSpeedPerDay"].get<double>()), 0.01);
  }
  // Sorted on both sides so that the comparison does not depend on row order. The equality is
  // exact: a speed must survive storing and loading unchanged.
  std::sort(speeds.begin(), speeds.end());
  std::sort(laterSpeeds.begin(), laterSpeeds.end());
  EXPECT_EQ(speeds, laterSpeeds);
  // The panel shows the seven rows in the stored order with their places.
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(RowText(i, "place"), PlaceText(i + 1));
    EXPECT_EQ(RowText(i, "name"), later["listOfPlayers"][size_t(i)]["playerName"].get<std::string>());
    // The label drops the fraction: a score of 37.5 shows as "37".
    EXPECT_EQ(RowText(i, "score"), std::to_string(int(later["listOfPlayers"][size_t(i)]["score"].get<float>())));
  }
  // Literal texts, because the loop above takes PlaceText's own answer as the expected one.
  EXPECT_EQ(RowText(3, "place"), "4th");
  EXPECT_EQ(RowText(6, "place"), "7th");
}

TEST_F(Leaderboard, RivalsAtTheGoalStopThereAndAreOrderedByWhenTheyReachedIt) {
  Veteran();
  // Eight days in: every rival's run is over.
  Start("2026-12-27T20:00:00.0000000+01:00", false);
  // The stored scores are all 0 for the rivals, so the results below can only come from speed and
  // time. Over 7 days, 31 and 32 a day would give 217 and 224 and are cut to 210; 20 a day gives
  // 140. With equal scores, the earlier finisher goes first.
  json board = {{"listOfPlayers", {Rival("Slow", 0, 6), Rival("Later", 0, 31), You(50), Rival("Fast", 0, 32),
                                   Rival("Mid", 0, 20), Rival("Low", 0, 10), Rival("Lower", 0, 8)}}};
  eng::Preferences::SetString("leaderboard", board.dump());
  Manager()->OnLeaderboardPanelOpen();
  json rows = Stored()["listOfPlayers"];
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0]["playerName"], "Fast");
  EXPECT_EQ(rows[0]["score"], 210);
  // 210 bricks at 32 a day take 157.5 hours: the start plus 9450 minutes.
  EXPECT_EQ(rows[0]["timeCompleted"], "2026-12-26T13:30:00.0000001+07:00");
  EXPECT_EQ(rows[1]["playerName"], "Later");
  EXPECT_EQ(rows[1]["score"], 210);
  // A rival at 6 a day never passes 6 a day for the event's 7 days.
  for (auto& r : rows)
    if (r["playerName"] == "Slow") {
      // 6 × 7 = 42; counting the eighth day as well would give 48.
      EXPECT_EQ(r["score"], 42);
    }
  EXPECT_EQ(Manager()->completedPlayersCount, 2);
}

TEST_F(Leaderboard, AStoredBoardThatIsNotABoardIsSetAsideWithItsReasonAndANewOneMade) {
  Veteran();
  Start();
  json tenThousand = {{"listOfPlayers", json::array()}};
  // The rows are well formed, so it is the length of the text that must be refused. None is the
  // player's either, yet the size is the reason expected.
  for (int i = 0; i < 10000; ++i) tenThousand["listOfPlayers"].push_back(Rival("R", 1, 1));
  json negative = {{"listOfPlayers", {You(), Rival("A", -5, 10)}}};
  json wrongType = {{"listOfPlayers", {You(), Rival("A", 1, 10)}}};
  wrongType["listOfPlayers"][1]["isUser"] = 1;
  json stringSpeed = {{"listOfPlayers", {You(), Rival("A", 1, 10)}}};
  // A quoted "NaN" is valid JSON and gets as far as the check of the member's type, while the bare
  // NaN among the cases already fails to parse.
  stringSpeed["listOfPlayers"][1]["earnSpeedPerDay"] = "NaN";
  json noUser = {{"listOfPlayers", {Rival("A", 1, 10)}}};
  json badTime = {{"listOfPlayers", {You(), Rival("A", 1, 10, "yesterday")}}};
  struct Case {
    std::string name, text, reason;
  } cases[] = {
      {"not JSON", "{listOfPlayers: oops", "the stored leaderboard is not valid JSON"},
      {"NaN speed", R"({"listOfPlayers":[{"isUser":false,"avatarId":1,"playerName":"A","score":1,"timeCompleted":"0001-01-01T00:00:00.0000000+00:00","earnSpeedPerDay":NaN}]})", "not valid JSON"},
      {"a list that is not one", R"({"listOfPlayers":"seven"})", "no list of players"},
      {"10,000 rows", tenThousand.dump(), "is larger than 16 KiB"},
      {"a number for a board", "7", "not a JSON object"},
      {"negative score", negative.dump(), "score is not a count"},
      {"isUser a number", wrongType.dump(), "isUser is not true or false"},
      {"speed a text", stringSpeed.dump(), "earnSpeedPerDay is not a speed"},
      {"no player's row", noUser.dump(), "0 rows are the player's"},
      {"a time that does not read", badTime.dump(), "timeCompleted is not a time"},
      {"too deep", std::string(40, '[') + std::string(40, ']'), "nested deeper than 3 levels"},
  };
  // One session serves all the cases, so each must replace both the rebuilt board and the rejected
  // text left by the case before it.
  for (const auto& c : cases) {
    eng::Preferences::SetString("leaderboard", c.text);
    Exec({{"cmd", "log"}});
    Manager()->OnLeaderboardPanelOpen();
    json lines = Exec({{"cmd", "log"}})["lines"];
    bool logged = false;
    for (auto& l : lines) logged = logged || l["text"].get<std::string>().find(c.reason) != std::string::npos;
    EXPECT_TRUE(logged) << c.name << ": " << lines.dump();
    // Only the first 100 characters are compared, so this does not require an oversized board to
    // be kept whole.
    EXPECT_EQ(eng::Preferences::GetString("leaderboard.bad", "").substr(0, 100), c.text.substr(0, 100)) << c.name;
    json rebuilt = Stored();
    ASSERT_TRUE(rebuilt.is_object()) << c.name;
    EXPECT_EQ(rebuilt["listOfPlayers"].size(), 7u) << c.name;
  }
}

TEST_F(Leaderboard, AfterTheEventTheFinalPlaceIsPaidOnceAndTheBoardDeleted) {
  remote["eventIsOpening"] = false;
  Veteran();
  // Sixth place on the board as it was last sorted.
  json board = {{"listOfPlayers", {Rival("A", 210, 32), Rival("B", 200, 30), Rival("C", 150, 30), Rival("D", 120, 20),
                                   Rival("E", 100, 20), You(60), Rival("G", 40, 7)}}};
  // Written between two runs, so the next start finds it as a board left over from an event that
  // has ended.
  eng::Preferences::SetString("leaderboard", board.dump());
  Start(kDuring, false);
  auto* panel = session->world().FindObjectOfType<EventRankingRewardUI>(true);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsOpen());
  // This is the reward's number, not the place: sixth place gives 4, and the matching entry is at
  // index 3.
  EXPECT_EQ(panel->ranking, 4);
  // The board goes as soon as the panel opens, before the reward is taken.
  EXPECT_FALSE(eng::Preferences::HasKey("leaderboard"));
  auto text = [&](const char* w) {
    auto* t = dynamic_cast<eng::ui::Text*>(session->world().ui().Find(std::string("PlayCanvas/rankingPanel/content/") + w));
    return t ? t->text : "";
  };
  EXPECT_EQ(text("placeText"), "6th");
  const auto& reward = game::LeaderboardRewardsData::Instance().rewardInfos.at(3);
  EXPECT_EQ(text("coinText"), "+" + std::to_string(reward.coinRewards));
  EXPECT_EQ(text("gemText"), "+" + std::to_string(reward.rockRewards));
  EXPECT_EQ(Record().playerBrickDuringEvent, 0);
  Exec({{"cmd", "tap"}});
  // Both balances are read after the tap that Start left out, so the difference below is the
  // reward alone.
  const double coins = Record().playerCoin;
  const int rock = Record().playerRock;
  ASSERT_TRUE(Click("PlayCanvas/rankingPanel/content/takeButton"));
  // Paid at the tap; a second tap finds the button gone.
  EXPECT_DOUBLE_EQ(Record().playerCoin, coins + reward.coinRewards);
  EXPECT_EQ(Record().playerRock, rock + reward.rockRewards);
  // Four seconds at 60 frames each, enough for the panel to close; the balance is then checked
  // again to show nothing more was added.
  Frames(60 * 4);
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_FALSE(Click("PlayCanvas/rankingPanel/content/takeButton"));
  EXPECT_DOUBLE_EQ(Record().playerCoin, coins + reward.coinRewards);
  Quit();
  // The next start has no place to show.
  Start(kDuring, false);
  EXPECT_FALSE(session->world().FindObjectOfType<EventRankingRewardUI>(true)->IsOpen());
}

TEST_F(Leaderboard, TheRankingPanelClosesAtOnceWhileTheEventRunsAndLeavesTheBoard) {
  Veteran();
  Start();
  EXPECT_FALSE(session->world().FindObjectOfType<EventRankingRewardUI>(true)->IsOpen());
  EXPECT_TRUE(eng::Preferences::HasKey("leaderboard"));
  // While the event runs the manager gives -1 instead of a ranking, though a board with the
  // player's row is stored.
  EXPECT_EQ(Manager()->GetPlayerRanking(), -1);
}

}  // namespace
