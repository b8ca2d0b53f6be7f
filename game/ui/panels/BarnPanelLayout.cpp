/*
 * Builds the barn panel's widgets in code and binds them to a BarnUpgradeUI component. Two helpers
 * make the repeated texts and upgrade buttons; the main function lays a card on a backdrop, fills
 * it with the barn's row and the worker rows, and sets a close button over its corner. The
 * component receives the widgets through its fields, and clicks reach it through lambdas that hold
 * its pointer. The panel is handed over hidden.
 */
#include "game/ui/panels/BarnPanelLayout.h"

#include <string>

#include "engine/ui/UiSystem.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"
#include "game/ranch/BarnUpgradeUI.h"
#include "game/ui/HudPanelQueue.h"

namespace {
using eng::Vec2;
using eng::ui::Button;
using eng::ui::Image;
using eng::ui::Text;
using eng::ui::Widget;

const Vec2 kTopLeft{0, 0}, kTopRight{1, 0}, kCenter{0.5f, 0.5f}, kLeft{0, 0.5f}, kTop{0.5f, 0};

// Dark ink on the light card.
Text* Words(Widget& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& text, float font) {
  auto* t = eng::ui::AddText(parent, name, anchor, pos, size, text, font);
  t->color = eng::ui::Color::Hex(0x4a2f1b);
  return t;
}

// An upgrade button: caption above, coin and price below.
Button* UpgradeButton(Widget& parent, const std::string& name, Vec2 anchor, Vec2 pos, Widget*& caption, Widget*& coin,
                      Widget*& price) {
  // Only the button is returned; the caption, coin and price inside it go back through the
  // reference parameters, so the caller can bind each to its own field.
  auto* b = eng::ui::AddPlaced<Button>(parent, name, anchor, pos, {300, 150});
  b->sprite = "button_upgrade";
  caption = Words(*b, "upgradeText", kCenter, {0, -30}, {280, 60}, "Upgrade", 44);
  // Words gives dark ink, which is replaced by white here. The reference parameter is a plain
  // Widget, so a cast is needed to reach the colour; it holds because Words has just made a Text.
  dynamic_cast<Text*>(caption)->color = eng::ui::Color::White();
  coin = eng::ui::AddImage(*b, "coinImage", kCenter, {-70, 35}, {50, 50}, "coin_icon");
  price = Words(*b, "priceText", kCenter, {30, 35}, {170, 55}, "0", 40);
  dynamic_cast<Text*>(price)->color = eng::ui::Color::White();
  return b;
}
}  // namespace

BarnUpgradeUI* BuildBarnPanel(eng::World& world, eng::GameObject& owner) {
  // Added before the canvas is looked up, so the caller gets a component even when there is no
  // "PlayCanvas"; its widget fields are then left as they were constructed.
  auto* ui = owner.AddComponent<BarnUpgradeUI>();
  eng::ui::Canvas* c = world.ui().FindCanvas("PlayCanvas");
  if (!c) return ui;
  auto* panel = eng::ui::AddBackdrop(*c, "barnPanel", 0.45f);
  ui->barnPanel = panel;
  // Registering is optional: an owner without a queue still gets a working panel.
  if (HudPanelQueue* queue = HudPanelQueue::Of(owner)) queue->Register(panel);

  auto* card = eng::ui::AddImage(*panel, "card", kCenter, {0, 60}, {1000, 1440}, "panel_wood");
  card->color = eng::ui::Color::Hex(0xf6e7c8);
  Words(*card, "title", kTop, {0, 30}, {900, 100}, "Barn", 72);

  // The barn's own row: level, capacity upgrade.
  auto* barnRow = eng::ui::AddPlaced<Image>(*card, "barnRow", kTop, {0, 150}, {920, 190});
  barnRow->color = eng::ui::Color::Hex(0xe9d3a8);
  eng::ui::AddImage(*barnRow, "barnIcon", kLeft, {20, 0}, {130, 130}, "barn_icon");
  ui->barnLevel = Words(*barnRow, "barnLevel", kLeft, {170, 0}, {360, 90}, "Level 1", 56);
  // Filled in by UpgradeButton below, then copied into the component's fields.
  Widget *caption = nullptr, *coin = nullptr, *price = nullptr;
  auto* upgradeBarn = UpgradeButton(*barnRow, "upgradeBarnButton", kTopRight, {-20, 20}, caption, coin, price);
  // The lambda keeps a plain pointer, so the component has to live as long as the button can be
  // clicked.
  upgradeBarn->onClick.AddListener([ui] { ui->UpgradeBarn(); });
  ui->upgradeBarnBtnImage = upgradeBarn;
  ui->barnUpgradeText = caption;
  ui->barnCoinImage = coin;
  ui->barnPriceText = price;

  // One row per worker: the kind stored with its capacity, the worker with its level and speed.
  for (int i = 0; i < BarnUpgradeUI::kRows; ++i) {
    size_t k = size_t(i);
    // Rows sit 300 apart and are 280 high, which leaves a gap of 20: the first three are placed at
    // y 370, 670 and 970. A taller row needs a larger step, and the free-hire button at 1290 has
    // to move with it.
    auto* row = eng::ui::AddPlaced<Image>(*card, "workerRow" + std::to_string(i), kTop, {0, 370 + 300.f * i}, {920, 280});
    row->color = eng::ui::Color::Hex(0xefdcb6);
    ui->plortImages[k] = eng::ui::AddImage(*row, "plortImage", kTopLeft, {20, 20}, {90, 90}, "plort");
    // Each number with its caption: what the barn holds of the kind, how fast its worker goes.
    Words(*row, "capacityCaption", kTopLeft, {120, 20}, {230, 90}, "Barn holds", 40)->alignment = eng::ui::TextAnchor::MiddleLeft;
    ui->maxPlortsInBarns[k] = Words(*row, "maxPlortsInBarn", kTopLeft, {360, 20}, {200, 90}, "0", 44);
    // The field holds a general widget, so the alignment is reached by a cast; static_cast is
    // enough because the line before stored a Text.
    static_cast<Text*>(ui->maxPlortsInBarns[k].get())->alignment = eng::ui::TextAnchor::MiddleLeft;
    ui->workerAvatar[k] = eng::ui::AddImage(*row, "workerAvatar", kTopLeft, {20, 140}, {120, 120}, "worker");
    ui->workerPlortImage[k] = eng::ui::AddImage(*row, "workerPlortImage", kTopLeft, {110, 200}, {60, 60}, "plort");
    ui->workersLevel[k] = Words(*row, "workersLevel", kTopLeft, {180, 140}, {300, 60}, "", 44);
    Words(*row, "speedCaption", kTopLeft, {180, 200}, {140, 60}, "Speed", 40)->alignment = eng::ui::TextAnchor::MiddleLeft;
    ui->workersSpeed[k] = Words(*row, "workersSpeed", kTopLeft, {320, 200}, {200, 60}, "90%", 40);
    static_cast<Text*>(ui->workersSpeed[k].get())->alignment = eng::ui::TextAnchor::MiddleLeft;
    // Declared inside the loop, so each row binds its own three widgets.
    Widget *wc = nullptr, *wcoin = nullptr, *wprice = nullptr;
    auto* up = UpgradeButton(*row, "upgradeWorkerButton", kTopRight, {-20, 65}, wc, wcoin, wprice);
    // The row number is captured by value; a reference would point at the loop counter, which is
    // gone by the time of a click.
    up->onClick.AddListener([ui, i] { ui->UpgradeWorker(i); });
    ui->upgradeWorkerBtnImage[k] = up;
    ui->workersUpdateText[k] = wc;
    ui->workerCoinImages[k] = wcoin;
    ui->workersPriceText[k] = wprice;
    // Covers the row of a kind never hatched.
    auto* lock = eng::ui::AddPlaced<Image>(*row, "blockContainer", kTopLeft, {0, 0}, {0, 0});
    // The zero size given above is only a start: stretching makes the cover take the size of its
    // row.
    lock->Stretch();
    lock->color = eng::ui::Color(0.25f, 0.2f, 0.15f, 0.85f);
    lock->sprite = "lock_cover";
    eng::ui::AddImage(*lock, "lock", kCenter, {0, -20}, {110, 110}, "lock_icon");
    auto* hint = Words(*lock, "hint", kCenter, {0, 75}, {800, 60}, "Hatch this slime to unlock", 40);
    hint->color = eng::ui::Color::White();
    // Kept per row, so the component can uncover one kind while the others stay locked.
    ui->blockContainers[k] = lock;
  }

  // The tutorial's free hire, shown by the panel while the guide runs and worker 0 is free.
  auto* free = eng::ui::AddPlaced<Button>(*card, "freePanel", kTop, {0, 1290}, {600, 120});
  free->sprite = "button_free";
  Words(*free, "label", kCenter, {0, 0}, {580, 100}, "Hire for free!", 48)->color = eng::ui::Color::White();
  free->onClick.AddListener([ui] { ui->UpgradeFreeWorker(); });
  free->SetActive(false);
  ui->freePanel = free;

  // Has the card's place and size but hangs on the panel, so the component can show or hide the
  // close button apart from the card. The two sets of numbers must be changed together.
  auto* strip = eng::ui::AddPlaced<Widget>(*panel, "barnUI", kCenter, {0, 60}, {1000, 1440});
  // Offset 30 to the right and 30 up, so the button sticks out over the card's corner.
  auto* close = eng::ui::AddPlaced<Button>(*strip, "closeButton", kTopRight, {30, -30}, {130, 130});
  close->sprite = "button_close";
  Words(*close, "label", kCenter, {0, 0}, {120, 120}, "X", 64)->color = eng::ui::Color::White();
  close->onClick.AddListener([ui] { ui->CloseBarnPanel(); });
  ui->barnUI = strip;
  panel->SetActive(false);
  return ui;
}
