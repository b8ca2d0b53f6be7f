#include "engine/physics/Rigidbody.h"
#include "tests/player/play_fixture.h"

namespace {

using PlayerControllerTest = PlayScene;

TEST_F(PlayerControllerTest, DeadZoneTurnsWithoutMovingAndPointTwoMoves) {
  eng::Vec3 start = Pos();
  float yaw = player->transform().rotation().Yaw();
  // Both axes at 0.19 make a stick length of about 0.27, so a 0.2 limit on length would already
  // move the player; standing still here fits a limit on each axis.
  w().input.QueueJoystick({0.19f, 0.19f});
  Frames(20);
  EXPECT_NEAR(Pos().x, start.x, 1e-3);
  EXPECT_NEAR(Pos().z, start.z, 1e-3);
  EXPECT_GT(std::fabs(player->transform().rotation().Yaw() - yaw), 1.0f);
  w().input.QueueJoystick({0.2f, 0.2f});
  Frames(20);
  EXPECT_GT(Pos().x, start.x + 0.1f);
  EXPECT_GT(Pos().z, start.z + 0.1f);
}

TEST_F(PlayerControllerTest, LedgeStopsOnlyTheBlockedAxisSoTheDiagonalSlides) {
  // Only the start plot is open: west of x = -10 there is no ground.
  w().input.QueueJoystick({-1, 0.4f});
  Frames(240);
  EXPECT_GT(Pos().x, -10.5f);
  // This bound shows the player did reach the edge; the z check below shows the free axis kept
  // moving meanwhile.
  EXPECT_LT(Pos().x, -8.5f);
  EXPECT_GT(Pos().z, 2.0f);
  EXPECT_GT(Pos().y, 0.3f);  // still standing on the plot
}

TEST_F(PlayerControllerTest, GunHalvesSpeedAndWalkRestoresIt) {
  player->Vacuum();
  EXPECT_FLOAT_EQ(player->speed, 2.5f);
  EXPECT_TRUE(player->isHoldGun);
  // Back to 5 before the toss, or the 2.5 checked next could be left over from the vacuum.
  player->Walk();
  EXPECT_FLOAT_EQ(player->speed, 5.f);
  player->Toss();
  EXPECT_FLOAT_EQ(player->speed, 2.5f);
  player->Walk();
  EXPECT_FALSE(player->isToss);
  EXPECT_FLOAT_EQ(player->speed, 5.f);
}

TEST_F(PlayerControllerTest, ShotStreamsCarrotsUntilVacuumStopsIt) {
  player->Shot();
  Frames(60);  // one second at 0.05 s a carrot
  int shot = player->carrotsSpawned;
  // 60 frames / 60 per second / 0.05 s gives 20 carrots, with one either way for frame timing.
  EXPECT_GE(shot, 19);
  EXPECT_LE(shot, 21);
  player->Vacuum();
  Frames(30);
  EXPECT_EQ(player->carrotsSpawned, shot);
}

TEST_F(PlayerControllerTest, TossSpawnsExactlyFourCarrots) {
  player->Toss();
  player->TossCarrot();
  // Leaves time for any late carrot to show up as a fifth.
  Frames(30);
  EXPECT_EQ(player->carrotsSpawned, 4);
}

TEST_F(PlayerControllerTest, OutsidePlayingTheBodyIsStillIncludingVertically) {
  w().input.QueueJoystick({1, 0});
  Frames(5);
  gm->gameState = GameState::Hatch;
  // Set after the state change and with the stick still pushed, so a single frame must clear both
  // the walk and the fall.
  player->rigid->velocity = {3, -4, 2};
  Frames(1);
  EXPECT_EQ(player->rigid->velocity.x, 0);
  EXPECT_EQ(player->rigid->velocity.y, 0);
  EXPECT_EQ(player->rigid->velocity.z, 0);
  EXPECT_FLOAT_EQ(player->animSpeed, 0);
}

TEST_F(PlayerControllerTest, WalkToAndTeleportCommands) {
  auto r = Exec({{"cmd", "teleport"}, {"x", 3}, {"z", -2}});
  ASSERT_TRUE(r["ok"]) << r;
  Frames(2);
  EXPECT_NEAR(Pos().x, 3, 0.2);
  r = Exec({{"cmd", "walk_to"}, {"x", -5}, {"z", 5}});
  EXPECT_TRUE(r["arrived"]) << r;
  // There is no ground that far west, so the walk runs out its timeout and reports it in
  // "arrived"; an unknown target is reported in "ok" instead.
  r = Exec({{"cmd", "walk_to"}, {"x", -40}, {"z", 0}, {"timeout", 120}});
  EXPECT_FALSE(r["arrived"]) << r;
  EXPECT_FALSE(Exec({{"cmd", "walk_to"}, {"target", "Nowhere 9/9"}})["ok"]);
}

}  // namespace

// A busy phone draws few frames, each a long step of play: the ledge must hold at any frame
// time, walking straight at it or slanting into a corner of the open plot.
TEST_F(PlayerControllerTest, LedgeHoldsAtLongFrames) {
  struct Case {
    float dt;
    eng::Vec2 stick;
  };
  const Case cases[] = {{1 / 60.f, {-1, 0}}, {0.1f, {-1, 0}}, {0.1f, {-1, -1}}, {0.25f, {0, 1}}, {0.25f, {1, 1}}, {0.5f, {-1, 0.4f}}, {0.5f, {1, -1}}};
  const eng::Vec3 start = Pos();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dt " << c.dt << ", stick " << c.stick.x << "," << c.stick.y);
    Exec({{"cmd", "teleport"}, {"x", start.x}, {"z", start.z}});
    Frames(2);
    w().input.QueueJoystick(c.stick);
    float worst = 0;
    for (int i = 0; i < int(8 / c.dt); ++i) {
      s->Step(c.dt);
      worst = std::max({worst, std::fabs(Pos().x), std::fabs(Pos().z)});
    }
    w().input.QueueJoystick({0, 0});
    Frames(2);
    // The open plot spans -10..10: the body's middle stops a probe's reach (0.8) short of its
    // edge, as at sixty frames a second, however long the frames.
    EXPECT_NEAR(worst, 9.2f, 0.15f);
    EXPECT_GT(Pos().y, -0.1f);
  }
}
