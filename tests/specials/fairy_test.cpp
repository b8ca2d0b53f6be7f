// The pet fairy in the real play scene: it follows the player at its two speeds, jumps to a
// player who went far, and hides with the player's character model.
#include "game/core/GameController.h"
#include "game/player/CharacterBoy.h"
#include "game/specials/FairyFollwer.h"
#include "tests/player/play_fixture.h"

namespace {

struct FairyScene : PlayScene {
  FairyFollwer* fairy = nullptr;
  void SetUp() override {
    PlayScene::SetUp();
    fairy = w().FindObjectOfType<FairyFollwer>(true);
    ASSERT_NE(fairy, nullptr);
  }
  float Gap() const { return eng::Distance(fairy->transform().position(), player->transform().position()); }
  float dt() { return static_cast<float>(w().time.deltaTime); }
};

TEST_F(FairyScene, ThePetCheckShowsThePinkFairyAndItsBonus) {
  EXPECT_TRUE(fairy->gameObject().activeInHierarchy());
  EXPECT_TRUE(fairy->fairyPink->activeInHierarchy());
  EXPECT_FLOAT_EQ(GameController::Instance()->fairyBonusCoins, 0.1f);
}

TEST_F(FairyScene, APlayerMoreThanThirtyUnitsAwayHasTheFairyAtOnce) {
  Exec({{"cmd", "teleport"}, {"x", 40}, {"z", 40}});
  Frames(1);
  EXPECT_LT(Gap(), 0.01f);
}

// Far behind it gains 3 units/s every second up to its fast speed; back within range it loses
// 3 units/s every second down to its cruising speed.
TEST_F(FairyScene, FarBehindItSpeedsUpAndSlowsDownAgainWithinRange) {
  Exec({{"cmd", "teleport"}, {"x", 0}, {"z", 0}});
  Frames(1);
  eng::Vec3 p = player->transform().position();
  fairy->transform().SetPosition(p + eng::Vec3{25, 0, 0});
  fairy->speed = fairy->slowSpeed;
  Frames(30);
  ASSERT_GT(Gap(), fairy->maxRange);
  EXPECT_NEAR(fairy->speed, fairy->slowSpeed + 3 * 30 * dt(), 1e-3f);
  ASSERT_TRUE(FramesUntil([&] { return fairy->speed >= fairy->fastSpeed; }, 600));
  EXPECT_NEAR(fairy->speed, fairy->fastSpeed, 3 * dt());  // the last step may pass it by a little
  ASSERT_TRUE(FramesUntil([&] { return Gap() <= fairy->maxRange; }, 600));
  float before = fairy->speed;
  Frames(10);
  if (Gap() > fairy->minRange) {
    EXPECT_NEAR(fairy->speed, before - 3 * 10 * dt(), 1e-3f);
  }
  // Within its near range it rests at cruising speed without moving.
  ASSERT_TRUE(FramesUntil([&] { return Gap() <= fairy->minRange; }, 600));
  Frames(1);
  eng::Vec3 rest = fairy->transform().position();
  Frames(5);
  EXPECT_FLOAT_EQ(fairy->speed, fairy->slowSpeed);
  EXPECT_LT(eng::Distance(rest, fairy->transform().position()), 1e-4f);
}

TEST_F(FairyScene, ItHidesWhileThePlayersModelIsHiddenAndComesBackWithIt) {
  ASSERT_TRUE(player->characterBoy);
  EXPECT_TRUE(fairy->fairyModel->activeSelf());
  player->characterBoy->gameObject().SetActive(false);
  Frames(1);
  EXPECT_FALSE(fairy->fairyModel->activeSelf());
  player->characterBoy->gameObject().SetActive(true);
  Frames(1);
  EXPECT_TRUE(fairy->fairyModel->activeSelf());
}

}  // namespace
