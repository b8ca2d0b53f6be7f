// Slimes as the player sees them: inside the drawn fence of their pen and never drawn through the
// player, however the player shoves a grown one about.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/common/Session.h"
#include "engine/core/World.h"
#include "game/player/PlayerController.h"
#include "game/ranch/Slime.h"
#include "game/scenes/RanchPrefabs.h"
#include "tests/loader_wait.h"

using nlohmann::json;

namespace {

struct ShovedSlime : ::testing::Test {
  Session s{Session::Options{}};
  json Do(json c) {
    json r = s.Exec(c);
    EXPECT_TRUE(r.value("ok", false)) << c.dump() << " -> " << r.dump();
    return r;
  }
  std::string State() { return Do({{"cmd", "get"}, {"path", "farms.0/0.farmStateName"}})["value"].get<std::string>(); }
  // The first corral's egg hatched by holding, as a new player does.
  Slime* HatchFirstSlime() {
    Do({{"cmd", "prefs"}, {"key", "DoneTutorial"}, {"value", 1}});  // not about the tutorial
    Do(WaitForPlayScene());
    Do({{"cmd", "tap"}});
    Do({{"cmd", "teleport"}, {"x", 0}, {"z", 12}});
    Do({{"cmd", "frames"}, {"n", 3}});
    Do({{"cmd", "teleport"}, {"x", 0}, {"z", 0}});
    Do({{"cmd", "frames"}, {"n", 3}});
    Do({{"cmd", "click"}, {"widget", "PlayCanvas/playButtons/hatchEggButton"}});
    Do({{"cmd", "pointer"}, {"x", 540}, {"y", 500}, {"down", true}});
    for (int i = 0; i < 60 && State() != "OneSlime"; ++i) Do({{"cmd", "frames"}, {"n", 10}});
    Do({{"cmd", "pointer"}, {"x", 540}, {"y", 500}, {"down", false}});
    Do({{"cmd", "frames"}, {"n", 10}});
    auto slimes = s.world().FindObjectsOfType<Slime>();
    return slimes.empty() ? nullptr : slimes.front();
  }
};

}  // namespace

// The big slime is shoved by the player from each side of the pen into the fence beyond and
// grows by a carrot while pressed there, up to one short of bursting: its drawn body stays
// inside the rails, on the ground, and apart from the player's (a capsule 0.7 wide and 1.4 tall
// standing on the ground).
TEST_F(ShovedSlime, AGrownSlimeStaysInsideTheRailsAndClearOfThePlayer) {
  Slime* big = HatchFirstSlime();
  ASSERT_NE(big, nullptr);
  ASSERT_EQ(State(), "OneSlime");
  for (int i = 0; i < 4; ++i) big->CheckCarrot();
  auto* player = s.world().FindObjectOfType<PlayerController>(true);
  ASSERT_NE(player, nullptr);
  const float railInside = RanchPrefabs::kCorralHalfSize - 0.1f;  // the rails are 0.2 thick
  const float tolerance = 0.03f;
  float worstRail = -1e9f, worstGap = 1e9f, highest = 0;
  const float starts[][2] = {{-1.8f, -1.8f}, {1.8f, -1.8f}, {1.8f, 1.8f}, {-1.8f, 1.8f}, {0, -2}};
  for (auto& at : starts) {
    Do({{"cmd", "teleport"}, {"x", at[0]}, {"z", at[1]}});
    for (int f = 0; f < 150; ++f) {
      if (f == 75) big->CheckCarrot();  // it grows while pressed against the fence
      eng::Vec3 q = big->transform().position(), p = player->transform().position();
      float dx = q.x - p.x, dz = q.z - p.z, d = std::max(1e-3f, std::hypot(dx, dz));
      Do({{"cmd", "joystick"}, {"x", dx / d}, {"y", dz / d}});
      s.Step();
      q = big->transform().position();
      p = player->transform().position();
      float r = 0.45f * big->transform().lossyScale().x;
      eng::Vec3 centre = q + eng::Vec3(0, r, 0);
      worstRail = std::max(worstRail, std::max(std::fabs(q.x), std::fabs(q.z)) + r - railInside);
      float ground = p.y - 0.5f;
      float axisY = std::clamp(centre.y, ground + 0.35f, ground + 1.05f);
      float gap = std::hypot(std::hypot(centre.x - p.x, centre.z - p.z), centre.y - axisY) - r - 0.35f;
      worstGap = std::min(worstGap, gap);
      highest = std::max(highest, q.y);
    }
  }
  Do({{"cmd", "joystick"}, {"x", 0}, {"y", 0}});
  EXPECT_LE(worstRail, tolerance) << "the slime's body reaches into the rails";
  EXPECT_GE(worstGap, -tolerance) << "the slime is drawn through the player";
  EXPECT_LT(highest, 0.2f) << "the slime was lifted off the ground";
  EXPECT_EQ(State(), "OneSlime");
}
