#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/PanelKit.h"
#include "game/minigames/BunnySlime.h"
#include "game/minigames/MinigameCarrot.h"
#include "tests/minigames/minigame_fixture.h"

namespace {
struct BunnyScene : MinigameScene {
  BunnySlime* bunny = nullptr;
  GameController* gc = nullptr;
  float pointerX = 0;
  bool holding = false;
  void SetUp() override {
    MinigameScene::SetUp();
    bunny = Slime<BunnySlime>();
    gc = GameController::Existing();
    ASSERT_NE(bunny, nullptr);
  }
  // The carrot falling lowest above the bunny, or none.
  const MinigameCarrot* NextCarrot() {
    const MinigameCarrot* best = nullptr;
    for (auto* c : w().FindObjectsOfType<MinigameCarrot>(false))
      if (c->gameObject().name.rfind("BunnyCarrot", 0) == 0 &&
          c->transform().position().y > bunny->transform().position().y + 0.5f &&
          (!best || c->transform().position().y < best->transform().position().y))
        best = c;
    return best;
  }
  // Swipes so the body slides under the next carrot, as a finger would.
  void Swipe() {
    const MinigameCarrot* c = NextCarrot();
    if (!c) {
      Frames(1);
      return;
    }
    const float want = -(c->transform().position().x - bunny->transform().position().x);
    const float screenW = w().input.screenSize.x;
    float dx = std::clamp(2 * (want - gc->offsetX) * gc->width / gc->sensitive, -200.f, 200.f);
    if (!holding || pointerX + dx < 20 || pointerX + dx > screenW - 20) {
      if (holding) Exec({{"cmd", "pointer"}, {"x", pointerX}, {"y", 900}, {"down", false}});
      if (holding) Frames(1);
      pointerX = screenW / 2;
      Exec({{"cmd", "pointer"}, {"x", pointerX}, {"y", 900}, {"down", true}});
      Frames(1);
      holding = true;
    }
    pointerX += dx;
    Exec({{"cmd", "pointer"}, {"x", pointerX}, {"y", 900}, {"down", true}});
    Frames(1);
  }
  int CatchUntilJump(int limit = 4000) {
    for (int f = 1; f <= limit; ++f) {
      Swipe();
      if (!bunny->isEating) {
        Exec({{"cmd", "pointer"}, {"x", pointerX}, {"y", 900}, {"down", false}});
        holding = false;
        return f;
      }
    }
    return 0;
  }
};
}  // namespace

// The whole minigame by swipes: the cloud rains, each catch fills the meter by a twentieth, the
// twentieth makes it jump and burst into plorts and rock, then the offer; one extra play by rock.
TEST_F(BunnyScene, SwipesCatchTwentyCarrotsTheJumpBurstsAndOneExtraPlayEndsIt) {
  CheckRockInDay::CountRockInday(0);
  WalkUpTo(*bunny);
  ASSERT_EQ(gm->gameState, GameState::Bunny);
  EXPECT_TRUE(Shown("PlayCanvas/bunnyPanel/bunnySwipeImage"));
  EXPECT_TRUE(Shown("PlayCanvas/bunnyPanel/sliderImage"));
  auto* meter = dynamic_cast<eng::ui::Slider*>(panels->carrotSlider.get());
  ASSERT_NE(meter, nullptr);
  ASSERT_TRUE(FramesUntil([&] { Swipe(); return bunny->carrotCount >= 1; }, 2000));
  EXPECT_NEAR(meter->normalizedValue(), 0.05f, 1e-4);
  EXPECT_NE(bunny->bunnyMesh->transform.localPosition.x, 0);
  const int before = gm->plortCount[15], rockBefore = gm->playerRock;
  ASSERT_GT(CatchUntilJump(), 0);
  EXPECT_FALSE(Shown("PlayCanvas/bunnyPanel/sliderImage"));  // full
  EXPECT_FALSE(bunny->cloud->activeSelf());
  // The jump bursts it a moment later.
  ASSERT_TRUE(FramesUntil([&] { return Shown("PlayCanvas/bunnyPanel/againButton"); }, 200));
  const int won = gm->plortCount[15] - before;
  EXPECT_GE(won, 10);
  EXPECT_LE(won, 14);
  EXPECT_EQ(gm->playerRock, rockBefore + 3);

  gm->wallet.Set(Currency::Rock, 1);
  ASSERT_TRUE(TapWidget("PlayCanvas/bunnyPanel/againButton"));
  EXPECT_EQ(gm->playerRock, 0);
  EXPECT_NEAR(meter->normalizedValue(), 0, 1e-4);
  EXPECT_TRUE(Shown("PlayCanvas/bunnyPanel/sliderImage"));
  ASSERT_GT(CatchUntilJump(), 0);
  ASSERT_TRUE(FramesUntil([&] { return gm->gameState == GameState::Playing; }, 200));
  EXPECT_FALSE(Shown("PlayCanvas/bunnyPanel"));
  // The counters come back half a second after the close.
  EXPECT_FALSE(eng::ui::IsShown(hud->topLeft));
  Frames(35);
  EXPECT_TRUE(eng::ui::IsShown(hud->topLeft));
  EXPECT_EQ(bunny->bunnyMesh->transform.localPosition.x, 0);
}

// Near a cliff it runs and says it needs space, then is hungry again 2 s later; with room but
// not hungry it runs without a word; with the guide there it runs instead of playing.
TEST_F(BunnyScene, RoomHungerAndTheGuideDecideWhetherItPlaysOrRuns) {
  struct Case {
    const char* name;
    float nearEdge;  // how far inside the plot's -x edge it stands (0: in the middle)
    bool hungry, guide;
    const char* says;
  };
  const Case cases[] = {
      {"a cliff 1.5 units to its -x side", 1.5f, true, false, BunnySlime::kNoRoom},
      {"room but sated", 0, false, false, BunnySlime::kHungry},
      {"the guide is there", 0, true, true, BunnySlime::kHungry},
  };
  Land* plot = LandById("60/0");
  ASSERT_NE(plot, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Vec3 at = plot->transform().position();
    if (c.nearEdge > 0) at.x = at.x - 10 + c.nearEdge;
    bunny->agent->Warp(at);
    bunny->transform().SetPosition(at);
    bunny->timeCheck = c.hungry ? 0 : 1e9;
    if (!c.hungry) bunny->isHungry = false;
    if (c.guide) gc->indicator.Reset(gc->player.get());
    Frames(2);
    Exec({{"cmd", "teleport"}, {"x", at.x + 8}, {"z", at.z}});
    Frames(2);
    Exec({{"cmd", "teleport"}, {"x", at.x + 1.2}, {"z", at.z + 0.5}});
    Frames(2);
    EXPECT_EQ(gm->gameState, GameState::Playing);
    EXPECT_EQ(bunny->ShowText(), c.says);
    // Away from the player (as far as the open ground goes).
    EXPECT_GT(eng::Distance(bunny->agent->destination(), at), 1);
    EXPECT_LT(bunny->agent->destination().x, at.x);
    Frames(125);
    EXPECT_EQ(bunny->ShowText(), BunnySlime::kHungry);
    gc->indicator.Reset();
  }
}
