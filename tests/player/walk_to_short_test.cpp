// walk_to over short distances: near the target the stick must stay past the player's dead zone
// on every axis still off, or the walk stops short and times out.
#include <cmath>

#include "tests/player/play_fixture.h"

namespace {

struct ShortWalk {
  const char* name;
  float dx, dz, within;
};
void PrintTo(const ShortWalk& w, std::ostream* os) { *os << w.name; }

struct WalkToShort : PlayScene, ::testing::WithParamInterface<ShortWalk> {};

TEST_P(WalkToShort, ArrivesAndStandsStill) {
  const ShortWalk& c = GetParam();
  eng::Vec3 start = Pos();
  float tx = start.x + c.dx, tz = start.z + c.dz;
  auto r = Exec({{"cmd", "walk_to"}, {"x", tx}, {"z", tz}, {"within", c.within}, {"timeout", 300}});
  ASSERT_TRUE(r["ok"]) << r;
  EXPECT_TRUE(r["arrived"]) << r;
  auto off = [&] { return std::hypot(Pos().x - tx, Pos().z - tz); };
  EXPECT_LE(off(), c.within) << r;
  eng::Vec3 stopped = Pos();
  Frames(20);
  EXPECT_NEAR(Pos().x, stopped.x, 1e-3);
  EXPECT_NEAR(Pos().z, stopped.z, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Moves, WalkToShort,
                         ::testing::Values(ShortWalk{"Straight", 1.5f, 0, 0.2f}, ShortWalk{"Back", 0, -1.5f, 0.2f},
                                           ShortWalk{"Diagonal", 1.06f, 1.06f, 0.2f},
                                           ShortWalk{"MostlySideways", -1.5f, 0.35f, 0.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
