/*
 * Puts the play scene's HUD into a known state and reads back which widgets are shown and what
 * they say. Some tests write a field of gm and post the matching event, some call the HUD
 * directly, and others send taps, clicks and held pointers through Exec. Hud is only another name
 * for PlayScene, so the tests share its gm, hud and collision members, and Frames moves the game
 * on where a result needs time.
 */
#include "engine/platform/Preferences.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/UiSystem.h"
#include "game/core/EventDispatcher.h"
#include "game/seams/HudPanels.h"
#include "tests/player/play_fixture.h"

namespace {

using Hud = PlayScene;

TEST_F(Hud, CoinCounterSwitchesToThousandsAtTenThousand) {
  // The switch happens at 10000 itself: 9999.5 is still printed in full, while 123456 / 1000 =
  // 123.456 becomes 123.5k with one decimal.
  for (auto [coins, text] : std::vector<std::pair<float, std::string>>{
           {9999.5f, "9999.5"}, {10000, "10.0k"}, {123456, "123.5k"}, {1234.56f, "1234.56"}}) {
    gm->playerCoin = coins;
    Events::PostEvent(EventID::OnCoinChange);
    EXPECT_EQ(PlayCanvas::TextOf(hud->coinText), text) << coins;
  }
}

TEST_F(Hud, PlortIconShowsOnlyWhileTheCountIsAboveZero) {
  gm->plortCount[3] = 2;
  Events::PostEvent(EventID::OnSlimeCountChange);
  EXPECT_TRUE(eng::ui::IsShown(hud->plortImage[3]));
  EXPECT_EQ(PlayCanvas::TextOf(hud->plortText[3]), "2");
  gm->plortCount[3] = 0;
  Events::PostEvent(EventID::OnSlimeCountChange);
  EXPECT_FALSE(eng::ui::IsShown(hud->plortImage[3]));
}

TEST_F(Hud, CorralStateChoosesTheOneActionButton) {
  ASSERT_TRUE(collision->farm);  // the player starts in the first corral
  // State 2 expects an empty list, so it also proves that the hatch button of state 0 before it
  // was taken away again.
  const std::vector<std::pair<int, std::vector<std::string>>> cases{
      {0, {"hatchEggButton"}}, {2, {}}, {3, {"shotButton"}}, {4, {"shotButton"}}, {5, {"vacuumButton"}}};
  for (auto& [state, buttons] : cases) {
    hud->ShowButton(state);
    std::vector<std::string> shown;
    for (auto& b : hud->VisibleButtons())
      if (b != "shopButton") shown.push_back(b);
    EXPECT_EQ(shown, buttons) << state;
  }
}

struct RainOpen : HudPanels {
  bool IsRainPanelOpen() const override { return true; }
};

TEST_F(Hud, NoButtonWhileTheRainPanelIsOpen) {
  // Without this, a vacuum button left over from earlier could fail the check below; state 5
  // normally shows that button.
  hud->HideAllButton();
  RainOpen rain;
  {
    // The override ends with the block, before rain is destroyed.
    auto served = eng::World::Current().services().ProvideScoped<HudPanels>(rain);
    hud->ShowButton(5);
  }
  EXPECT_FALSE(eng::ui::IsShown(hud->vacuumButton));
}

TEST_F(Hud, VacuumButtonPutsTheGunOutAndLeavingTheCorralEndsIt) {
  hud->ShowButton(5);
  auto r = Exec({{"cmd", "click"}, {"widget", "PlayCanvas/playButtons/vacuumButton"}});
  ASSERT_TRUE(r["ok"]) << r;
  EXPECT_EQ(Exec({{"cmd", "get"}, {"path", "player.state"}})["value"], "vacuum");
  EXPECT_FALSE(eng::ui::IsShown(hud->vacuumButton));
  Exec({{"cmd", "walk_to"}, {"x", 7}, {"z", 0}});
  EXPECT_EQ(Exec({{"cmd", "get"}, {"path", "player.state"}})["value"], "walk");
  EXPECT_EQ(Exec({{"cmd", "get"}, {"path", "player.farm"}})["value"], nullptr);
}

TEST_F(Hud, EventEggWithoutEggsShowsThePopUpAndChangesNothing) {
  gm->eggCount[12] = 0;
  hud->PlaceEventEgg(12);
  EXPECT_TRUE(eng::ui::IsShown(hud->notEnoughEgg));
  EXPECT_EQ(gm->eggCount[12], 0);
  // 150 frames are two and a half seconds at 60 frames a second, by which time the pop-up has
  // hidden itself.
  Frames(150);
  EXPECT_FALSE(eng::ui::IsShown(hud->notEnoughEgg));
}

// A first game played with two thumbs through the pointer only: the stick is reachable and
// steers while a second finger uses the corral's button.
TEST_F(Hud, FirstGameStickAndButtonTakeTwoFingers) {
  ASSERT_FALSE(eng::Preferences::HasKey("avatarId"));
  EXPECT_EQ(hud->VisiblePanels(), std::vector<std::string>{"avatarSelectionPanel"});
  ChooseAvatarByTaps(2);
  EXPECT_EQ(eng::Preferences::GetInt("avatarId", -1), 2);
  EXPECT_EQ(hud->VisiblePanels(), std::vector<std::string>{});
  auto centre = [&](const char* path) {
    auto* w = this->w().ui().Find(path);
    EXPECT_NE(w, nullptr) << path;
    return w ? w->ScreenRect().Center() : eng::Vec2{};
  };
  eng::Vec2 stick = centre("PlayCanvas/joystick");
  ASSERT_TRUE(collision->farm);
  hud->ShowButton(0);  // the corral the player starts in is ready to hatch
  eng::Vec2 hatch = centre("PlayCanvas/playButtons/hatchEggButton");
  eng::Vec3 start = Pos();
  auto pointer = [&](eng::Vec2 p, bool down, int id) {
    Exec({{"cmd", "pointer"}, {"x", p.x}, {"y", p.y}, {"down", down}, {"id", id}});
  };
  pointer(stick, true, 1);
  Frames(1);
  // Finger 1 stays down and only its position changes, 150 pixels lower, which makes this a drag
  // and not a second press.
  pointer(stick + eng::Vec2{0, 150}, true, 1);  // pulled down: walk toward -z, out of the corral
  Frames(2);
  // The other thumb taps the hatch button while the stick is held.
  Exec({{"cmd", "tap"}, {"x", hatch.x}, {"y", hatch.y}, {"id", 2}});
  EXPECT_EQ(gm->gameState, GameState::Hatch);
  pointer(stick + eng::Vec2{0, 150}, false, 1);
  Frames(1);
  EXPECT_LT(Pos().z, start.z - 0.05f);
}

}  // namespace
