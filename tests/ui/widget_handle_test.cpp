// Panels keep their widgets by handle: a handle reads as null once its widget is destroyed or
// freed with its canvas, so a panel that outlives its widgets never reaches freed memory (the
// sanitizer suite runs these too).
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/player/MinimapView.h"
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
