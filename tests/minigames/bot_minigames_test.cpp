// `mirelot bot` on a save whose three special slimes' plots are open (with the way to them and a
// market that buys their plorts), against the real service host, the device clock moved to each
// of the Rock, Firefly and Bunny mission windows in turn: it plays each minigame when its slime
// is ready, pays for the extra play with the rock it wins, and sells the plorts the window counts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/services/bot_run.h"

namespace {

struct BotMinigames : BotRun {
  BotMinigames() : BotRun("bot_minigames") {}
  void SetUp() override {
    BotRun::SetUp();
    ASSERT_NE(host, nullptr);
    // The designers' calendar: each mission its own two days of the twelve.
    host->Write(host->config, R"({"daysPerCycle": 12, "missionRockDelayStartTime": 0, "missionRockLength": 2,
      "missionMermaidDelayStartTime": 2, "missionMermaidLength": 2, "missionFireflyDelayStartTime": 4,
      "missionFireflyLength": 2, "missionBabyBlueDelayStartTime": 6, "missionBabyBlueLength": 2,
      "missionCatDelayStartTime": 8, "missionCatLength": 2, "missionBunnyDelayStartTime": 10, "missionBunnyLength": 2})");
  }
  // A game past the tutorial with the plots of the three slimes open, as a player would have
  // bought them: the way east and north to them and the market at 20/-20.
  void MakeSave(const std::string& clock) {
    std::string input = "{\"cmd\":\"prefs\",\"key\":\"DoneTutorial\",\"value\":1}\n"
                        "{\"cmd\":\"wait\",\"path\":\"scene\",\"op\":\"equals\",\"value\":1,\"frames\":600}\n"
                        "{\"cmd\":\"tap\"}\n";
    for (const char* id : {"20/0", "40/0", "60/0", "20/20", "40/20", "60/20", "0/40", "0/60", "-20/60", "20/-20"})
      input += std::string("{\"cmd\":\"open_plot\",\"id\":\"") + id + "\"}\n";
    input += "{\"cmd\":\"seconds\",\"s\":2}\n{\"cmd\":\"save\"}\n{\"cmd\":\"quit\"}\n";
    auto lines = RunMirelot(Common(clock), input);
    ASSERT_FALSE(lines.empty());
  }
  nlohmann::json Look(const std::string& clock) {
    auto lines = RunMirelot(Common(clock),
                            "{\"cmd\":\"wait\",\"path\":\"missions\",\"op\":\"exists\",\"frames\":1200}\n"
                            "{\"cmd\":\"get\",\"path\":\"GameManager\"}\n"
                            "{\"cmd\":\"get\",\"path\":\"MissionData\"}\n");
    EXPECT_EQ(lines.size(), 3u);
    if (lines.size() != 3u) return nullptr;
    return {{"gm", lines[1]["value"]}, {"missions", lines[2]["value"]}};
  }
  // The mission's saved progress by its index in the calendar (Rock 0, Firefly 2, Bunny 5).
  static nlohmann::json Mission(const nlohmann::json& look, int id) {
    for (const auto& m : look["missions"]["missionInfos"])
      if (m.value("missionId", -1) == id) return m;
    return nullptr;
  }
};

TEST_F(BotMinigames, TheBotPlaysTheSpecialSlimesEarnsRockAndFinishesTheirMissions) {
  struct Window {
    const char* mission;
    int id;
    const char* clock;
    const char* after;
  };
  // Days 0.5, 4.5 and 10.5 of the twelve-day mission cycle.
  const Window windows[] = {
      {"Rock", 0, "2026-12-28T12:00:00.0000000+07:00", "2026-12-28T13:00:00.0000000+07:00"},
      {"Firefly", 2, "2027-01-01T12:00:00.0000000+07:00", "2027-01-01T13:00:00.0000000+07:00"},
      {"Bunny", 5, "2027-01-07T12:00:00.0000000+07:00", "2027-01-07T13:00:00.0000000+07:00"},
  };
  MakeSave(windows[0].clock);
  int rockEarned = 0;
  for (const Window& w : windows) {
    SCOPED_TRACE(w.mission);
    nlohmann::json before = Look(w.clock);
    ASSERT_TRUE(before.is_object());
    Bot(30, w.clock);
    nlohmann::json after = Look(w.after);
    ASSERT_TRUE(after.is_object());
    nlohmann::json m = Mission(after, w.id);
    ASSERT_TRUE(m.is_object());
    // Thirty plorts of the window's kind sold (and the reward taken, when the bot got to it).
    EXPECT_TRUE(m["count"].get<int>() >= 30 || m["isTake"].get<bool>()) << m;
    rockEarned += after["gm"]["playerAllRock"].get<int>() - before["gm"]["playerAllRock"].get<int>();
  }
  EXPECT_GE(rockEarned, 6);
}

}  // namespace
