// The corral cycle played through the real play scene: HUD buttons, the player's gun and vacuum.
#include <gtest/gtest.h>

#include "app/common/Session.h"
#include "tests/loader_wait.h"

using nlohmann::json;

namespace {
struct PlayedCorral : ::testing::Test {
  Session s{Session::Options{}};
  json Do(json c) {
    json r = s.Exec(c);
    EXPECT_TRUE(r.value("ok", false)) << c.dump() << " -> " << r.dump();
    return r;
  }
  json Get(const std::string& path) { return Do({{"cmd", "get"}, {"path", path}})["value"]; }
  std::string State() { return Get("farms.0/0.farmStateName").get<std::string>(); }
  // Runs frames (in steps of 10) until the first corral reaches the state; true when it did.
  bool RunUntil(const std::string& state, int maxFrames) {
    for (int f = 0; f < maxFrames; f += 10) {
      if (State() == state) return true;
      Do({{"cmd", "frames"}, {"n", 10}});
    }
    return State() == state;
  }
  void Click(const std::string& button) { Do({{"cmd", "click"}, {"widget", "PlayCanvas/playButtons/" + button}}); }
  // A gift slime the burst left in the way opens its offer when touched; refused as a player would.
  void RefuseGift() {
    if (Get("rewards.giftPanel") != true) return;
    Do({{"cmd", "seconds"}, {"s", 2.1}});
    Do({{"cmd", "click"}, {"widget", "PlayCanvas/giftPanel/loseItButton"}});
  }
};
}  // namespace

TEST_F(PlayedCorral, NewGameHatchFeedAndVacuumYieldSixteenPlorts) {
  Do(WaitForPlayScene());
  Do({{"cmd", "tap"}});
  // Past the tutorial, so the corral offers its actions; walk out and back in to see them.
  Do({{"cmd", "set"}, {"path", "GameManager.tutorialState"}, {"value", 4}});
  Do({{"cmd", "teleport"}, {"x", 0}, {"z", 12}});
  Do({{"cmd", "frames"}, {"n", 3}});
  Do({{"cmd", "teleport"}, {"x", 0}, {"z", 0}});
  Do({{"cmd", "frames"}, {"n", 3}});
  ASSERT_EQ(State(), "ReadyHatch");

  Click("hatchEggButton");
  Do({{"cmd", "pointer"}, {"x", 540}, {"y", 500}, {"down", true}});  // hold to hatch
  ASSERT_TRUE(RunUntil("OneSlime", 600));
  Do({{"cmd", "pointer"}, {"x", 540}, {"y", 500}, {"down", false}});
  Do({{"cmd", "frames"}, {"n", 10}});

  // Stand at the south fence facing the pen: carrots fly the way the player looks.
  Do({{"cmd", "teleport"}, {"x", -0.3}, {"z", -5.5}});
  Do({{"cmd", "walk_to"}, {"x", -0.3}, {"z", -4}, {"within", 0.3}});
  Click("shotButton");
  ASSERT_TRUE(RunUntil("Plort", 3600)) << Get("farms.0/0").dump();
  int plorts = Get("farms.0/0.live.plorts").get<int>();
  EXPECT_EQ(plorts, 16);

  Click("vacuumButton");
  // Sweep the fence and across the middle with the vacuum until the pen is empty: plorts lie
  // wherever the slimes' jumps left them.
  const double path[][2] = {{3.5, -3.5}, {3.5, 3.5}, {-3.5, 3.5}, {-3.5, -3.5}, {3.5, 3.5}, {-3.5, -3.5}};
  for (int lap = 0; lap < 6 && State() != "NoEgg"; ++lap)
    for (auto& p : path) {
      Do({{"cmd", "walk_to"}, {"x", p[0]}, {"z", p[1]}, {"timeout", 300}});
      RefuseGift();
    }
  ASSERT_TRUE(RunUntil("NoEgg", 120)) << Get("farms.0/0").dump();
  EXPECT_EQ(Get("GameManager.plortCount.0").get<int>(), 16);
}
