#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"
#include "game/minigames/FireflySlime.h"
#include "tests/minigames/minigame_fixture.h"

namespace {
struct FireflyScene : MinigameScene {
  FireflySlime* slime = nullptr;
  GameController* gc = nullptr;
  bool holding = false;
  void SetUp() override {
    MinigameScene::SetUp();
    slime = Slime<FireflySlime>();
    gc = GameController::Existing();
    ASSERT_NE(slime, nullptr);
  }
  // Holds the aiming stick so the cross-hair lies on the line from the muzzle to the firefly.
  void Aim() {
    auto* stick = dynamic_cast<eng::ui::Joystick*>(panels->fireflyJoystick.get());
    HungryFirefly* fly = slime->hungryFirefly.get();
    if (!stick || !fly || !gc->crossHair || !gc->fireflyGunCarrotSpawner) return;
    const eng::Vec3 muzzle = gc->fireflyGunCarrotSpawner->transform.position();
    const eng::Vec3 target = fly->transform().position();
    const eng::Vec3 origin = gc->crossHair->transform.parent()->TransformPoint(gc->originLocalPos);
    // Where the shot's line crosses the cross-hair's depth.
    const float t = std::clamp((origin.z - muzzle.z) / std::max(0.01f, target.z - muzzle.z), 0.f, 1.f);
    const eng::Vec3 want = muzzle + (target - muzzle) * t;
    const float h = std::clamp((want.x - origin.x) / gc->maxX, -1.f, 1.f);
    const float v = std::clamp((want.y - origin.y) / gc->maxY, -1.f, 1.f);
    const eng::ui::Rect r = stick->ScreenRect();
    const float radius = std::min(r.w, r.h) / 2;
    eng::Vec2 c = r.Center();
    if (!holding) {
      Exec({{"cmd", "pointer"}, {"x", c.x}, {"y", c.y}, {"down", true}, {"id", 1}});
      Frames(1);
      holding = true;
    }
    Exec({{"cmd", "pointer"}, {"x", c.x + h * radius}, {"y", c.y - v * radius}, {"down", true}, {"id", 1}});
    Frames(1);
  }
  void LetGo() {
    Exec({{"cmd", "pointer"}, {"x", 0}, {"y", 0}, {"down", false}, {"id", 1}});
    Frames(1);
    holding = false;
  }
  // Aims until the firefly bursts; the frames it took (0: it never did).
  int FeedUntilBurst(int limit = 3000) {
    for (int f = 1; f <= limit; ++f) {
      Aim();
      if (!slime->isHungry) {
        LetGo();
        return f;
      }
    }
    LetGo();
    return 0;
  }
};
}  // namespace

// The whole minigame by touch: the shoot button, the aimed stick, growth with each carrot,
// the burst with its plorts and rock in the record, the again offer, one extra play, the end.
TEST_F(FireflyScene, AimedCarrotsGrowTheFireflyTillItBurstsAndOneExtraPlayEndsIt) {
  CheckRockInDay::CountRockInday(0);
  WalkUpTo(*slime);
  ASSERT_EQ(gm->gameState, GameState::Firefly);
  EXPECT_TRUE(gc->crossHair && gc->crossHair->activeSelf());
  ASSERT_TRUE(TapWidget("PlayCanvas/fireflyPanel/shotFireflyButton"));
  EXPECT_FALSE(Shown("PlayCanvas/fireflyPanel/shotFireflyButton"));
  EXPECT_TRUE(gc->isShot);
  const int plortsBefore = gm->plortCount[7], rockBefore = gm->playerRock;
  // Grows by a tenth of the slime's scale per carrot.
  ASSERT_TRUE(FramesUntil([&] { Aim(); return slime->carrotCount >= 19; }, 3000));
  EXPECT_NEAR(slime->hungryFirefly->transform().localScale.x, slime->transform().localScale.x * 2.9f, 1e-4);
  ASSERT_GT(FeedUntilBurst(), 0);
  const int won = gm->plortCount[7] - plortsBefore;
  EXPECT_GE(won, 5);
  EXPECT_LE(won, 10);
  EXPECT_EQ(gm->playerRock, rockBefore + 3);
  EXPECT_TRUE(Shown("PlayCanvas/fireflyPanel/againButton"));
  EXPECT_FALSE(gc->isShot);
  EXPECT_FALSE(gc->fireflyGun->activeSelf());
  EXPECT_FALSE(gc->crossHair->activeSelf());

  // Again by a finished video: nothing charged, the gun fires again at once.
  auto ads = std::make_shared<ScriptedAds>();
  auto served = w().services().ProvideScoped<AdService>(*ads);
  const int held = gm->playerRock;
  ASSERT_TRUE(TapWidget("PlayCanvas/fireflyPanel/againVideoButton"));
  EXPECT_EQ(ads->shown, 1);
  EXPECT_EQ(gm->playerRock, held);
  EXPECT_TRUE(gc->isShot);
  Frames(2);
  EXPECT_TRUE(slime->isHungry);
  ASSERT_GT(FeedUntilBurst(), 0);
  // The extra play's burst ends the minigame without another offer.
  EXPECT_EQ(gm->gameState, GameState::Playing);
  EXPECT_FALSE(Shown("PlayCanvas/fireflyPanel"));
  EXPECT_FALSE(gc->fireflySlime);
  // Its firefly settles back on the slime and the slime walks again.
  Frames(150);
  EXPECT_NEAR(slime->hungryFirefly->transform().localPosition.y, 1, 1e-3);
  EXPECT_TRUE(slime->agent->enabled());
  EXPECT_FALSE(slime->isHungry);
  // Refilled from the burst: the tree would make it 180 s.
  EXPECT_GT(slime->timeCheck, w().time.time + 60);
}

// Sated, it runs five units away from the player instead of starting the game.
TEST_F(FireflyScene, ASatedFireflySlimeRunsFromThePlayer) {
  slime->timeCheck = 1e9;
  Frames(2);
  const eng::Vec3 from = slime->transform().position();
  Exec({{"cmd", "teleport"}, {"x", from.x + 8}, {"z", from.z}});
  Frames(2);
  Exec({{"cmd", "teleport"}, {"x", from.x + 1.5}, {"z", from.z}});
  Frames(2);
  EXPECT_EQ(gm->gameState, GameState::Playing);
  EXPECT_NEAR(eng::Distance(slime->agent->destination(), from), 5, 0.3);
  EXPECT_LT(slime->agent->destination().x, from.x);
}
