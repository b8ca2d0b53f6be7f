// `mirelot bot` on one folder against the real service host, the device clock moved on between
// its runs as a player coming back would: a new game is led through the tutorial, and on each
// day the bot takes the login reward and the free chest (a rewarded video from the host).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/services/bot_run.h"

namespace {

struct BotDays : BotRun {
  BotDays() : BotRun("bot_days") {}
  // The saved game as the next start sees it: the record's and the timers' values.
  nlohmann::json Look(const std::string& clock) {
    auto lines = RunMirelot(Common(clock),
                            "{\"cmd\":\"wait\",\"path\":\"missions\",\"op\":\"exists\",\"frames\":1200}\n"
                            "{\"cmd\":\"get\",\"path\":\"GameManager\"}\n"
                            "{\"cmd\":\"prefs\",\"key\":\"LastClaimFreeChestTime\"}\n");
    EXPECT_EQ(lines.size(), 3u);
    if (lines.size() != 3u) return nullptr;
    return {{"gm", lines[1]["value"]}, {"chestClaimed", lines[2].value("value", nlohmann::json(""))}};
  }
};

TEST_F(BotDays, ANewGameIsLedThroughTheTutorialThenEachDayTakesTheLoginRewardAndTheFreeChest) {
  Bot(8, "2026-12-20T10:00:00.0000000+01:00");
  nlohmann::json day1 = Look("2026-12-20T10:30:00.0000000+01:00");
  ASSERT_TRUE(day1.is_object());
  EXPECT_EQ(day1["gm"]["tutorialState"], 9);
  EXPECT_EQ(day1["gm"]["currentReward"], 1);
  EXPECT_EQ(day1["chestClaimed"].get<std::string>().substr(0, 14), "2026-12-20T10:") << day1["chestClaimed"];

  // The next afternoon: the second rung is ready and the chest's four hours are long over.
  Bot(3, "2026-12-21T15:00:00.0000000+01:00");
  nlohmann::json day2 = Look("2026-12-21T15:30:00.0000000+01:00");
  ASSERT_TRUE(day2.is_object());
  EXPECT_EQ(day2["gm"]["currentReward"], 2);
  EXPECT_EQ(day2["chestClaimed"].get<std::string>().substr(0, 14), "2026-12-21T15:") << day2["chestClaimed"];

  // An hour later nothing is ready: the bot plays on and takes neither.
  Bot(2, "2026-12-21T16:00:00.0000000+01:00");
  nlohmann::json later = Look("2026-12-21T16:30:00.0000000+01:00");
  ASSERT_TRUE(later.is_object());
  EXPECT_EQ(later["gm"]["currentReward"], 2);
  EXPECT_EQ(later["chestClaimed"], day2["chestClaimed"]);
}

}  // namespace
