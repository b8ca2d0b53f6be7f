#include "game/ui/panels/MinigamePanelsLayout.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameController.h"
#include "game/minigames/MinigamePanelsUI.h"
#include "game/ui/HudPanelQueue.h"
#include "game/ui/PlayCanvas.h"

namespace {
using eng::Vec2;
using eng::ui::Widget;
using Game = MinigamePanelsUI::Game;

const Vec2 kCenter{0.5f, 0.5f}, kTop{0.5f, 0}, kBottom{0.5f, 1}, kBottomRight{1, 1};

// Moves a button's caption into a box of `width` at its left edge, so an icon fits on its right.
void LabelLeft(eng::ui::Widget& button, float width) {
  if (Widget* label = button.Find("label")) {
    label->anchorMin = label->anchorMax = {0, 0.5f};
    label->anchoredPosition = {30 + width / 2, 0};
    label->sizeDelta = {width, button.sizeDelta.y};
  }
}

// One minigame's panel: a clear layer over the play (the world stays in view and takes the
// taps), its hint near the bottom, and the offer's three buttons.
MinigamePanelsUI::Panel& Frame(eng::ui::Canvas& c, MinigamePanelsUI& ui, Game g, const std::string& name,
                               const std::string& title, const std::string& hint) {
  MinigamePanelsUI::Panel& p = ui.panels[size_t(g)];
  Widget& panel = *eng::ui::AddPlaced(c, name, kCenter, {0, 0}, {0, 0});
  panel.anchorMin = {0, 0}, panel.anchorMax = {1, 1}, panel.sizeDelta = {0, 0};
  eng::ui::SetShown(&panel, false);
  p.panel = &panel;
  eng::ui::AddText(panel, "title", kTop, {0, 170}, {900, 110}, title, 68);
  p.hint = eng::ui::AddText(panel, "hint", kBottom, {0, -560}, {900, 110}, hint, 56);
  // The offer, on a card low on the screen.
  MinigamePanelsUI* self = &ui;
  p.againBtn = eng::ui::AddButton(panel, "againButton", kBottom, {-230, -420}, {420, 170}, "Again",
                                  [self, g] { g == Game::Rock ? self->TapRockAgainUseRock()
                                              : g == Game::Firefly ? self->FeedFireflyAgainUseRock()
                                                                   : self->FeedBunnyAgainUseRock(); }, 48);
  // The word on the left half, the price (gem and count) on the right, clear of each other.
  LabelLeft(*p.againBtn, 240);
  eng::ui::AddImage(*p.againBtn, "gemIcon", {1, 0.5f}, {-135, 0}, {60, 60}, "gem_icon");
  p.priceText = eng::ui::AddText(*p.againBtn, "gemsText", {1, 0.5f}, {-65, 0}, {80, 80}, "1", 48);
  p.againVideoBtn = eng::ui::AddButton(panel, "againVideoButton", kBottom, {230, -420}, {420, 170}, "Again",
                                       [self, g] { g == Game::Rock ? self->TapRockAgain()
                                                   : g == Game::Firefly ? self->FeedFireflyAgain()
                                                                        : self->FeedBunnyAgain(); }, 48);
  LabelLeft(*p.againVideoBtn, 260);
  eng::ui::AddImage(*p.againVideoBtn, "videoIcon", {1, 0.5f}, {-85, 0}, {84, 84}, "video_icon");
  p.closeBtn = eng::ui::AddButton(panel, "closeButton", kBottom, {0, -230}, {360, 120}, "Close",
                                  [self, g] { g == Game::Rock ? self->CloseRockPanel()
                                              : g == Game::Firefly ? self->CloseFireflyPanel()
                                                                   : self->CloseBunnyPanel(); }, 44);
  return p;
}
}  // namespace

MinigamePanelsUI* BuildMinigamePanels(eng::World& world, PlayCanvas& hud, GameController& gc) {
  (void)world;
  auto* ui = hud.gameObject().AddComponent<MinigamePanelsUI>();
  ui->gameController.Reset(&gc);
  eng::ui::Canvas* c = hud.canvas;
  if (!c) return ui;

  Frame(*c, *ui, Game::Rock, "rockPanel", "Rock slime!", "Tap to knock the plorts out!");
  ui->panels[Game::Rock].hint->name = "rockTapImage";

  MinigamePanelsUI::Panel& firefly = Frame(*c, *ui, Game::Firefly, "fireflyPanel", "Feed the firefly!", "");
  Widget& fp = *firefly.panel;
  ui->shotFireflyButton = eng::ui::AddButton(fp, "shotFireflyButton", kBottom, {0, -420}, {420, 170}, "Shoot!",
                                             [ui] { ui->ShotCarrotToFirefly(); }, 56);
  auto* stick = fp.CreateChild<eng::ui::Joystick>("fireflyJoystick");
  stick->Place(kBottomRight, {-260, -700}, {380, 380});
  eng::ui::AddImage(*stick, "background", kCenter, {0, 0}, {380, 380}, "joystick_back");
  stick->handle = eng::ui::AddImage(*stick, "handle", kCenter, {0, 0}, {150, 150}, "joystick_handle");
  ui->fireflyJoystick = stick;

  MinigamePanelsUI::Panel& bunny = Frame(*c, *ui, Game::Bunny, "bunnyPanel", "Catch the carrots!", "Swipe left and right");
  bunny.hint->name = "bunnySwipeImage";
  Widget* meter = eng::ui::AddPlaced(*bunny.panel, "sliderImage", kTop, {0, 280}, {700, 70});
  ui->sliderImage = meter;
  ui->carrotSlider = eng::ui::AddProgressBar(*meter, "carrotSlider", kCenter, {0, 0}, {700, 50});
  // Panels of the HUD: over its widgets while a minigame runs, and what else asks waits for it.
  if (hud.panelQueue)
    for (auto& p : ui->panels) hud.panelQueue->Register(p.panel);
  return ui;
}
