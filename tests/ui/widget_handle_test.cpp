// Panels keep their widgets by handle: a handle reads as null once its widget is destroyed or
// freed with its canvas, so a panel that outlives its widgets never reaches freed memory (the
// sanitizer suite runs these too).
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/WidgetTweens.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/player/MinimapView.h"
#include "game/ranch/RerollPanel.h"
#include "game/retention/AvatarSelectionUI.h"
#include "game/retention/MissionPanelUI.h"
#include "game/retention/OutfitButton.h"
#include "game/ui/FrameShow.h"
#include "game/ui/NavigationPanelsUI.h"
#include "game/ui/PanelRate.h"
#include "game/ui/ShopControlerUI.h"
#include "tests/player/play_fixture.h"

using eng::ui::WidgetHandle;

TEST(WidgetHandle, ReadsNullOnceItsWidgetIsDestroyedOrFreed) {
  eng::World w;
  auto* canvas = w.ui().CreateCanvas("Panels");
  auto* text = canvas->CreateChild<eng::ui::Text>("title");
  auto* button = canvas->CreateChild<eng::ui::Button>("close");
  auto* label = button->CreateChild<eng::ui::Text>("label");
  WidgetHandle<eng::ui::Text> title = text;
  WidgetHandle<eng::ui::Widget> close = WidgetHandle<eng::ui::Button>(button);
  WidgetHandle<eng::ui::Text> caption = label;
  WidgetHandle<eng::ui::Text> never;
  EXPECT_EQ(title.get(), text);
  EXPECT_EQ(close.get(), button);
  EXPECT_EQ(never.get(), nullptr);

  // Destroying is deferred, but the handle lets go at once, as searches do.
  text->Destroy();
  EXPECT_EQ(title.get(), nullptr);
  EXPECT_EQ(close.get(), button);
  // A canvas freed with everything under it.
  canvas->Destroy();
  w.Frame(1.0f / 60);
  EXPECT_EQ(w.ui().FindCanvas("Panels"), nullptr);
  EXPECT_EQ(title.get(), nullptr);
  EXPECT_EQ(close.get(), nullptr);
  EXPECT_EQ(caption.get(), nullptr);
  EXPECT_FALSE(caption);
}

// A tween of a widget's field stops with the widget: no write and no OnComplete after it is
// freed, while a tween of a widget still there plays to its end.
TEST(WidgetHandle, TweensOfAWidgetStopOnceItIsFreed) {
  eng::World w;
  auto* canvas = w.ui().CreateCanvas("Panels");
  auto* gone = canvas->CreateChild<eng::ui::Image>("gone");
  auto* kept = w.ui().CreateCanvas("Kept")->CreateChild<eng::ui::Image>("kept");
  int completions = 0, calls = 0;
  eng::DOScale(*gone, {2, 2}, 0.5f).OnComplete([&] { ++completions; });
  eng::DOFade(*gone, 0, 0.5f).SetLoops(-1);
  eng::DelayedCall(*gone, 0.5f, [&] { ++calls; });
  eng::DOAnchorPosX(*kept, 30, 0.5f).OnComplete([&] { ++completions; });
  w.Frame(0.1f);
  canvas->Destroy();
  for (int i = 0; i < 60; ++i) w.Frame(1.0f / 60);
  EXPECT_EQ(completions, 1) << "only the kept widget's tween completes";
  EXPECT_EQ(calls, 0);
  EXPECT_FLOAT_EQ(kept->anchoredPosition.x, 30);
  EXPECT_EQ(w.tweens().ActiveCount(), 0);
}

// The HUD's own canvas goes while the HUD and the map panel live on: the game keeps running
// and the panels answer as closed instead of touching freed widgets.
TEST_F(PlayScene, PanelsOutlivingTheirCanvasNeverTouchFreedWidgets) {
  auto* map = w().FindObjectOfType<MinimapPanel>(true);
  ASSERT_NE(map, nullptr);
  ASSERT_NE(map->minimapPanel.get(), nullptr);
  eng::ui::Canvas* canvas = w().ui().FindCanvas("PlayCanvas");
  ASSERT_NE(canvas, nullptr);
  canvas->Destroy();
  Exec({{"cmd", "frames"}, {"n", 30}});
  EXPECT_EQ(map->minimapPanel.get(), nullptr);
  EXPECT_EQ(hud->coinText.get(), nullptr);
  map->Open();
  EXPECT_FALSE(map->IsOpen());
  gm->wallet.Earn(Currency::Coin, 50);
  Exec({{"cmd", "frames"}, {"n", 30}});
}

// With tweens under way on the shop frame's tabs, the reroll offer, the mission page, the
// counters' slide and the try-on notice, and popups, the rate and the avatar panels open, the
// HUD's and the popups' canvases go: every panel then answers as closed, and a popup asked for
// later comes on a canvas of its own again, from the same pool.
TEST_F(PlayScene, PopupsAndTweensOutlivingTheirCanvasesNeverTouchFreedWidgets) {
  auto* shop = w().FindObjectOfType<ShopControlerUI>(true);
  auto* nav = w().FindObjectOfType<NavigationPanelsUI>(true);
  auto* rate = w().FindObjectOfType<PanelRate>(true);
  auto* avatars = w().FindObjectOfType<AvatarSelectionUI>(true);
  auto* reroll = w().FindObjectOfType<RerollPanel>(true);
  auto* missions = w().FindObjectOfType<MissionPanelUI>(true);
  auto outfits = w().FindObjectsOfType<OutfitButton>(true);
  ASSERT_TRUE(shop && nav && rate && avatars && reroll && missions && !outfits.empty());
  OutfitButton* locked = nullptr;
  for (auto* o : outfits)
    if (!OutfitButton::IsOwned(o->outfitID)) locked = o;
  ASSERT_NE(locked, nullptr);

  gm->playerRock = 100;  // the pay button's glow loops too
  shop->OpenNormalShop();
  shop->OpenTab(2);
  locked->ChooseOutfit();  // the try-on notice waits, then fades
  reroll->ShowConfirm(0, 1, 50, 10);
  // Shown together, not one after the other as the game would: each has tweens to outlive.
  missions->SetOpen(true);
  Frames(1);  // the panel fills itself once it is shown
  missions->ShowRewardInfo(0);
  nav->ChangeIsland(true);
  rate->Show(false);
  rate->ChooseStar(3);
  avatars->SetOpen(true);
  avatars->SelectAvatar(1);
  bool yes = false;
  PanelConfirm* confirm = FrameShow::ShowConfirm("Sure?", "A question", [&] { yes = true; }, nullptr);
  ASSERT_TRUE(confirm->IsShown());
  const double before = w().time.time;
  Frames(100);  // some tweens done, the loops and the fade under way
  ASSERT_GT(w().time.time, before + 1);
  for (auto* panel : std::initializer_list<eng::ui::PanelComponent*>{shop, rate, avatars, missions})
    EXPECT_TRUE(panel->IsOpen());

  for (const char* name : {"PlayCanvas", "CanvasFrame"}) {
    eng::ui::Canvas* canvas = w().ui().FindCanvas(name);
    ASSERT_NE(canvas, nullptr) << name;
    canvas->Destroy();
  }
  Exec({{"cmd", "frames"}, {"n", 150}});
  EXPECT_EQ(shop->root.get(), nullptr);
  EXPECT_EQ(confirm->root.get(), nullptr);

  // Every panel asked again after its widgets went.
  shop->OpenTab(3);
  locked->OnShown();
  locked->ChooseOutfit();
  shop->CloseShop();
  reroll->ShowConfirm(1, 2, 30, 10);
  reroll->Close();
  missions->ShowMissionPanel();
  missions->ShowRewardInfo(0);
  nav->ChangeIsland(false);
  rate->Show(false);
  rate->ChooseStar(5);
  avatars->SelectAvatar(2);
  avatars->ConfirmAvatar();
  confirm->OnButtonYes();
  EXPECT_TRUE(yes);
  Exec({{"cmd", "frames"}, {"n", 150}});
  for (auto* panel : std::initializer_list<eng::ui::PanelComponent*>{shop, rate, avatars, reroll, missions})
    EXPECT_FALSE(panel->IsOpen());

  PanelConfirm* again = FrameShow::ShowConfirm("Again", "Asked after the canvas went", nullptr, nullptr);
  EXPECT_EQ(again, confirm) << "the pooled popup, built again on a new canvas";
  EXPECT_TRUE(again->IsShown());
  PanelConfirm* notice = FrameShow::ShowNotice("Later", "A popup of another kind", nullptr);
  EXPECT_TRUE(notice->IsShown());
  EXPECT_NE(w().ui().FindCanvas("CanvasFrame"), nullptr);
  Frames(3);
}
