// What the player is told at the moments that matter: the hatch's progress and its result, a
// level gained, a tool upgrade that cannot be paid, a gift slime appearing.
#include "engine/audio/AudioSystem.h"
#include "engine/render/Renderable.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"
#include "game/core/PoolManager.h"
#include "game/ranch/Farm.h"
#include "game/ranch/GiftSlime.h"
#include "game/scenes/RanchPrefabs.h"
#include "game/ui/ToolShopUI.h"
#include "tests/player/play_fixture.h"

namespace {

// Past the first game's avatar choice, which every notice waits behind.
struct Feedback : PlayScene {
  void SetUp() override {
    PlayScene::SetUp();
    ChooseAvatarByTaps();
    Frames(1);
  }
};

// Plays the scene through pointer and widget commands or by setting game state directly, then
// reads the HUD to see what the player is told. The ring, the notice card and the manager come
// from the shared play fixture, and frames have to run between an input and the check that depends
// on it. RingFill reads the ring's fill with an unchecked cast, so hatchRing has to stay an Image.
float RingFill(PlayCanvas& hud) { return static_cast<eng::ui::Image*>(hud.hatchRing.get())->fillAmount; }

TEST_F(Feedback, HoldingToHatchFillsARingAndTheHatchTellsWhatCameOut) {
  ASSERT_TRUE(collision->farm);  // the player starts in the first corral
  Exec({{"cmd", "set"}, {"path", "GameManager.tutorialState"}, {"value", 4}});
  hud->ShowButton(0);
  Exec({{"cmd", "click"}, {"widget", "PlayCanvas/playButtons/hatchEggButton"}});
  Frames(2);
  EXPECT_FALSE(eng::ui::IsShown(hud->hatchRing)) << "nothing to show before the first touch";
  Exec({{"cmd", "pointer"}, {"x", 540}, {"y", 1200}, {"down", true}});
  Frames(40);
  ASSERT_TRUE(eng::ui::IsShown(hud->hatchRing));
  EXPECT_GT(RingFill(*hud), 0.f);
  // Letting go pauses the egg: the ring stays where it was.
  Exec({{"cmd", "pointer"}, {"x", 540}, {"y", 1200}, {"down", false}});
  // The release gets two frames to take effect before the fill is sampled; otherwise the last held
  // frames could still raise it.
  Frames(2);
  float early = RingFill(*hud);
  Frames(30);
  EXPECT_FLOAT_EQ(RingFill(*hud), early);
  Exec({{"cmd", "pointer"}, {"x", 540}, {"y", 1200}, {"down", true}});
  Frames(30);
  // The second hold goes on from the paused fill; a ring that restarted from zero on each touch
  // could fail here.
  EXPECT_GT(RingFill(*hud), early);
  // The finger stays down until the game is back in Playing, and 600 frames is only the limit for
  // giving up.
  ASSERT_TRUE(FramesUntil([&] { return gm->gameState == GameState::Playing; }, 600));
  Exec({{"cmd", "pointer"}, {"x", 540}, {"y", 1200}, {"down", false}});
  Frames(1);
  EXPECT_FALSE(eng::ui::IsShown(hud->hatchRing));
  ASSERT_TRUE(FramesUntil([&] { return eng::ui::IsShown(hud->noticeCard); }, 200));
  EXPECT_EQ(PlayCanvas::TextOf(hud->noticeText), "You got a Pink slime!");
  EXPECT_EQ(collision->farm->farmBoardImage->text, "Pink");
  // The card goes by itself.
  EXPECT_TRUE(FramesUntil([&] { return !eng::ui::IsShown(hud->noticeCard); }, 400));
}

TEST_F(Feedback, ALevelGainedInPlayIsAnnouncedOnce) {
  Frames(20);
  EXPECT_FALSE(eng::ui::IsShown(hud->noticeCard)) << "not the level the game starts at";
  // One coin past the first threshold, which leads from level 1 to level 2.
  gm->playerAllCoin = gm->coinRequireToUpLevel[0] + 1;
  ASSERT_TRUE(FramesUntil([&] { return gm->playerLevel == 2; }, 30));
  Frames(1);
  EXPECT_TRUE(eng::ui::IsShown(hud->noticeCard));
  EXPECT_EQ(PlayCanvas::TextOf(hud->noticeText), "Level 2!");
  EXPECT_EQ(PlayCanvas::TextOf(hud->levelText), "2");
}

TEST_F(Feedback, AGreyUpgradeSaysHowManyCoinsAreMissing) {
  ToolShopUI* ui = hud->toolShopUI.get();
  gm->toolLevel = 0;
  gm->playerCoin = 100;
  hud->ShowToolShopPanel();
  ASSERT_EQ(ui->buttonColor, ui->grayColor);
  auto sounds = std::make_shared<eng::RecordingAudioBackend>();
  w().audio().SetBackend(sounds);
  ui->UpgradeTool();
  EXPECT_EQ(gm->toolLevel, 0);
  EXPECT_FLOAT_EQ(gm->playerCoin, 100);
  // On the shop's own card, not on the HUD's notice under it. 300 needs strictly more than 300
  // coins: 201 more than the 100 held.
  EXPECT_FALSE(eng::ui::IsShown(hud->noticeCard));
  ASSERT_TRUE(eng::ui::IsShown(ui->missingText));
  EXPECT_EQ(PlayCanvas::TextOf(ui->missingText), "Not enough coins: 201 more");
  Frames(160);
  EXPECT_FALSE(eng::ui::IsShown(ui->missingText)) << "for a moment";
  ASSERT_FALSE(sounds->Events().empty());
  EXPECT_EQ(sounds->Events().back().clip, "blip");
}

TEST_F(Feedback, AGiftSlimeSaysWhatItIsAndHowLongItStays) {
  eng::GameObject* o = PoolManager::Instance()->Spawn(&RanchPrefabs::GiftSlime(), Pos() + eng::Vec3(2, 0, 0), {});
  ASSERT_NE(o, nullptr);
  o->SetActive(true);
  auto* gift = o->GetComponent<GiftSlime>();
  ASSERT_NE(gift->label, nullptr);
  EXPECT_EQ(gift->label->text, "Gift! 30s");
  // No frame has run since the spawn, so the label and the card must both be set by the time
  // activation returns.
  EXPECT_TRUE(eng::ui::IsShown(hud->noticeCard));
  EXPECT_EQ(PlayCanvas::TextOf(hud->noticeText), "A gift slime! Touch it for coins");
  // Enough frames for the countdown to drop by one whole second.
  Frames(61);
  EXPECT_EQ(gift->label->text, "Gift! 29s");
}

// A gift toast waiting behind another, or on screen, goes with the gift slime it speaks of.
TEST_F(Feedback, AGiftSlimeGoneTakesItsToastWithIt) {
  const std::string said = "A gift slime! Touch it for coins";
  auto spawn = [&] {
    eng::GameObject* o = PoolManager::Instance()->Spawn(&RanchPrefabs::GiftSlime(), Pos() + eng::Vec3(2, 0, 0), {});
    o->SetActive(true);
    return o->GetComponent<GiftSlime>();
  };
  hud->ShowNotice("Level 9!", 2.f);
  GiftSlime* waiting = spawn();
  ASSERT_EQ(PlayCanvas::TextOf(hud->noticeText), "Level 9!");
  ASSERT_EQ(hud->WaitingNotices(), std::vector<std::string>{said});
  waiting->PreRecycle();
  EXPECT_TRUE(hud->WaitingNotices().empty());
  ASSERT_TRUE(FramesUntil([&] { return !eng::ui::IsShown(hud->noticeCard); }, 400));
  Frames(30);
  EXPECT_FALSE(eng::ui::IsShown(hud->noticeCard)) << "no toast for a gift slime that is gone";

  GiftSlime* shown = spawn();
  ASSERT_EQ(PlayCanvas::TextOf(hud->noticeText), said);
  shown->PreRecycle();
  EXPECT_TRUE(FramesUntil([&] { return !eng::ui::IsShown(hud->noticeCard); }, 40)) << "cut short, not its three seconds";
}

}  // namespace
