/*
 * Puts the brick shop together on the HUD's canvas. A BrickShopUI component goes on the HUD's
 * object, and the widgets it has to change later are handed to it as they are made. Presses go
 * back to it through lambdas that hold its bare pointer, so it must outlive the buttons. Offsets
 * run from the parent's centre, with y growing downward.
 */
#include "game/ui/panels/BrickShopLayout.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"
#include "game/ui/BrickShopUI.h"
#include "game/ui/HudPanelQueue.h"
#include "game/ui/PlayCanvas.h"

namespace {
using eng::Vec2;
using eng::ui::AddImage;
using eng::ui::AddShownButton;
using eng::ui::AddText;
using eng::ui::Widget;

const Vec2 kCenter{0.5f, 0.5f};
const eng::ui::Color kInk = eng::ui::Color::Hex(0x5a3d2b);
}  // namespace

BrickShopUI* BuildBrickShopPanel(PlayCanvas& hud) {
  // Checked before the component is added, so a HUD with no canvas gets null and stays unchanged.
  if (!hud.canvas) return nullptr;
  Widget& c = *hud.canvas;
  auto* ui = hud.gameObject().AddComponent<BrickShopUI>();
  ui->playCanvas.Reset(&hud);
  auto* panel = eng::ui::AddBackdrop(c, "brickShopPanel");
  ui->root = panel;
  auto* card = AddImage(*panel, "card", kCenter, {0, 0}, {960, 1320}, "brick_card");
  card->color = eng::ui::Color::Hex(0xfff4e0);
  AddText(*card, "title", kCenter, {0, -570}, {800, 110}, "Brick Shop", 72)->color = kInk;
  AddShownButton(*card, "closeButton", "button_round", kCenter, {410, -570}, {110, 110}, "X", [ui] { ui->CloseBrickShop(); }, 56);
  auto* picture = AddImage(*card, "shopImage", kCenter, {0, -300}, {520, 360}, "monument");
  picture->color = eng::ui::Color::Clear();
  ui->shopImage = picture;
  auto* shine = AddImage(*picture, "shine", kCenter, {0, 0}, {420, 420}, "radial_shine");
  shine->color = eng::ui::Color::Hex(0xffe082, 0.35f);
  ui->shine = shine;
  AddText(*picture, "monument", kCenter, {0, 0}, {480, 200}, "Build the Slime King!", 48)->color = kInk;

  auto* bar = card->CreateChild<eng::ui::Slider>("brickSlider");
  bar->Place(kCenter, {0, -60}, {760, 64});
  bar->interactable = false;
  bar->raycastTarget = false;
  auto* fill = AddImage(*bar, "fill", {0, 0}, {0, 0}, {0, 0}, "bar_fill");
  // Pinned to the left edge at full height with no width of its own; the slider sizes it through
  // fillRect, and the left pivot keeps that edge still.
  fill->anchorMin = {0, 0}, fill->anchorMax = {0, 1}, fill->sizeDelta = {0, 0};
  fill->pivot = {0, 0.5f};
  fill->color = eng::ui::Color::Hex(0xc0603a);
  bar->fillRect = fill;
  ui->brickSlider = bar;
  ui->brickText = AddText(*card, "brickText", kCenter, {0, -60}, {400, 60}, "0/210", 40);

  const char* kinds[] = {"Air", "Earth", "Fire", "Ice"};
  for (int i = 0; i < 4; ++i) {
    // Kinds count from 11 in the order of the names: i = 2 is Fire, kind 13. The lambda copies the
    // number, since the loop is long over when a press comes.
    const int kind = 11 + i;
    // Two by two: i = 3 gives x = 0.5 * 420 = 210 and y = 140 + 220 = 360.
    const float x = (float(i % 2) - 0.5f) * 420, y = 140 + float(i / 2) * 220;
    auto* b = AddShownButton(*card, std::string("exchange") + kinds[i] + "Button", "trade_plort", kCenter, {x, y}, {380, 190},
                             std::string("16 ") + kinds[i] + " plorts", [ui, kind] { ui->ExchangeKind(kind); }, 36);
    ui->exchangeButtons[size_t(i)] = b;
  }
  // The three texts lie on one spot, hidden; index b holds "+(b + 1)".
  for (int b = 0; b < 3; ++b) {
    auto* plus = AddText(*card, "plus" + std::to_string(b + 1) + "Particle", kCenter, {0, -160}, {300, 100}, "+" + std::to_string(b + 1), 72);
    plus->color = eng::ui::Color::Hex(0xc0603a);
    plus->SetActive(false);
    ui->plusParticles[size_t(b)] = plus;
  }
  // AddButton leaves it hidden, unlike the trades. Its box overlaps theirs, so showing both would
  // lay one over the other.
  ui->buildBtn = eng::ui::AddButton(*card, "buildButton", kCenter, {0, 250}, {460, 170}, "Build!", [ui] { ui->Build(); }, 60);
  ui->buildedText = AddText(*card, "buildedText", kCenter, {0, 100}, {800, 140}, "The monument stands! Every sale pays more.", 44);
  ui->buildedText->SetActive(false);
  ui->coinsImage = AddImage(*card, "coinsImage", kCenter, {0, -300}, {400, 300}, "coin_pile");
  ui->giftCoinsText = AddText(*ui->coinsImage, "giftCoinsText", kCenter, {0, 120}, {380, 90}, "+0", 64);
  ui->coinsImage->SetActive(false);
  ui->coinStartPos = AddImage(*card, "coinStartPos", kCenter, {0, -300}, {10, 10}, "");
  if (hud.panelQueue) hud.panelQueue->Register(panel);
  return ui;
}
