#include "game/ui/PlayCanvasLayout.h"

#include <string>

#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/core/ContentCatalogues.h"
#include "game/ui/PlayCanvas.h"
#include "game/ui/ToolShopUI.h"

namespace {
using eng::Vec2;
using eng::ui::Button;
using eng::ui::Image;
using eng::ui::Text;
using eng::ui::Widget;

const Vec2 kTopLeft{0, 0}, kTopRight{1, 0}, kBottomLeft{0, 1}, kBottomRight{1, 1}, kCenter{0.5f, 0.5f};

Text* Label(Widget& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& text, float font = 48) {
  auto* t = parent.CreateChild<Text>(name);
  t->Place(anchor, pos, size);
  t->text = text;
  t->fontSize = font;
  return t;
}

Image* Picture(Widget& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& sprite) {
  auto* i = parent.CreateChild<Image>(name);
  i->Place(anchor, pos, size);
  i->sprite = sprite;
  return i;
}

template <class F>
Button* Action(Widget& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& caption, F onClick) {
  auto* b = parent.CreateChild<Button>(name);
  b->Place(anchor, pos, size);
  b->sprite = name;
  Label(*b, "label", kCenter, {0, 0}, size, caption, 36);
  b->onClick.AddListener(onClick);
  b->SetActive(false);
  return b;
}

Widget* Panel(Widget& parent, const std::string& name) {
  auto* p = parent.CreateChild<Image>(name);
  p->Stretch();
  p->color = eng::ui::Color(0, 0, 0, 0.35f);
  p->SetActive(false);
  return p;
}
}  // namespace

PlayCanvas* BuildPlayCanvas(eng::World& world, eng::GameObject& owner) {
  auto* hud = owner.AddComponent<PlayCanvas>();
  auto* shopUi = owner.AddComponent<ToolShopUI>();
  hud->toolShopUI.Reset(shopUi);
  shopUi->playCanvas.Reset(hud);
  eng::ui::Canvas* c = world.ui().CreateCanvas("PlayCanvas", &owner);
  hud->canvas = c;

  // Counters.
  hud->topLeft = c->CreateChild<Widget>("topLeft");
  hud->topLeft->Place(kTopLeft, {260, 90}, {480, 140});
  Picture(*hud->topLeft, "levelImage", kTopLeft, {50, 70}, {90, 90}, "level_star");
  hud->levelText = Label(*hud->topLeft, "levelText", kTopLeft, {50, 70}, {90, 90}, "1");
  Picture(*hud->topLeft, "coinImage", kTopLeft, {150, 70}, {80, 80}, "coin_icon");
  hud->coinText = Label(*hud->topLeft, "coinText", kTopLeft, {320, 70}, {240, 80}, "0");
  hud->topRight = c->CreateChild<Widget>("topRight");
  hud->topRight->Place(kTopRight, {-200, 90}, {360, 140});
  hud->rockImage = Picture(*hud->topRight, "rockImage", kTopLeft, {60, 70}, {80, 80}, "gem_icon");
  hud->rockText = Label(*hud->topRight, "rockText", kTopLeft, {220, 70}, {200, 80}, "0");
  hud->topRightEvent = c->CreateChild<Widget>("topRightEvent");
  hud->topRightEvent->Place(kTopRight, {-200, 200}, {360, 120});
  hud->brickImage = Picture(*hud->topRightEvent, "brickImage", kTopLeft, {60, 60}, {80, 80}, "brick_icon");
  hud->brickText = Label(*hud->topRightEvent, "brickText", kTopLeft, {220, 60}, {200, 80}, "0");
  hud->topRightEvent->SetActive(false);
  auto* plorts = c->CreateChild<Widget>("plorts");
  plorts->Place(kTopLeft, {110, 560}, {200, 700});
  const auto& kinds = game::SlimeData::Instance().slimeInfos;
  for (int i = 0; i < kSlimeKinds; ++i) {
    std::string sprite = size_t(i) < kinds.size() ? kinds[size_t(i)].plortSprite : "plort";
    // Icons stack down the left edge; only kinds held are shown, in id order.
    auto* icon = Picture(*plorts, "plortImage" + std::to_string(i), kTopLeft, {50, 40.f + 44.f * i}, {64, 64}, sprite);
    hud->plortImage[size_t(i)] = icon;
    hud->plortText[size_t(i)] = Label(*icon, "plortText" + std::to_string(i), kCenter, {90, 0}, {110, 60}, "0", 36);
    icon->SetActive(false);
  }
  hud->shopButton = c->CreateChild<Button>("shopButton");
  hud->shopButton->Place(kTopRight, {-90, 330}, {140, 140});

  // Corral actions, bottom right above the thumb.
  hud->playButtons = c->CreateChild<Widget>("playButtons");
  hud->playButtons->Place(kBottomRight, {-260, -300}, {480, 520});
  Widget& pb = *hud->playButtons;
  const Vec2 slot{240, 260}, size{260, 260}, slot2{240, 60};
  hud->shotButton = Action(pb, "shotButton", kTopLeft, slot, size, "Feed", [hud] { hud->Shot(); });
  hud->vacuumButton = Action(pb, "vacuumButton", kTopLeft, slot, size, "Vacuum", [hud] { hud->Vacuum(); });
  hud->placeEggButton = Action(pb, "placeEggButton", kTopLeft, slot, size, "Egg", [hud] { hud->PlaceEgg(); });
  hud->rerollEggButton = Action(pb, "rerollEggButton", kTopLeft, slot2, {220, 120}, "Reroll", [hud] { hud->ShowConfirmReroll(); });
  hud->ribbonRerollEgg = Picture(*hud->rerollEggButton, "ribbonRerollEgg", kTopRight, {0, 0}, {100, 50}, "ribbon_deal");
  hud->hatchEggButton = Action(pb, "hatchEggButton", kTopLeft, slot, size, "Hatch", [hud] { hud->Hatch(); });
  const char* events[] = {"Air", "Earth", "Fire", "Ice"};
  PlayCanvas::W* hatchEvent[] = {&hud->hatchAirEggButton, &hud->hatchEarthEggButton, &hud->hatchFireEggButton, &hud->hatchIceEggButton};
  PlayCanvas::W* placeEvent[] = {&hud->placeAirEggButton, &hud->placeEarthEggButton, &hud->placeFireEggButton, &hud->placeIceEggButton};
  for (int i = 0; i < 4; ++i) {
    int kind = 11 + i;
    *hatchEvent[i] = Action(pb, std::string("hatch") + events[i] + "EggButton", kTopLeft, slot, size, "Hatch",
                            [hud, kind] { hud->HatchEventEgg(kind); });
    *placeEvent[i] = Action(pb, std::string("place") + events[i] + "EggButton", kTopLeft, slot, size, "Egg",
                            [hud, kind] { hud->PlaceEventEgg(kind); });
  }

  // The stick, bottom left; it writes the input's stick so every reader sees one value.
  auto* stick = c->CreateChild<eng::ui::Joystick>("joystick");
  stick->Place(kBottomLeft, {260, -320}, {380, 380});
  stick->bindToInput = true;
  stick->handle = Picture(*stick, "handle", kCenter, {0, 0}, {150, 150}, "joystick_handle");
  hud->joystickWidget = stick;

  // Panels.
  hud->hatchPanel = Panel(*c, "hatchPanel");
  Label(*hud->hatchPanel, "hint", kCenter, {0, 500}, {900, 120}, "Hold to hatch!", 64);
  hud->rerollPanel = Panel(*c, "rerollPanel");
  hud->closeRerollButton = Action(*c, "closeRerollButton", kTopRight, {-90, 500}, {120, 120}, "X", [hud] { hud->HideConfirmReroll(); });
  hud->tutorialRerollPanel = Panel(*c, "tutorialRerollPanel");
  hud->avatarSelectionPanel = Panel(*c, "avatarSelectionPanel");
  hud->toolShopPanel = Panel(*c, "toolShopPanel");
  Widget& ts = *hud->toolShopPanel;
  shopUi->levelText = Label(ts, "levelText", kCenter, {0, -360}, {600, 100}, "Level 0", 64);
  shopUi->efficiencyText = Label(ts, "efficiencyText", kCenter, {0, -200}, {600, 80}, "0");
  shopUi->luckText = Label(ts, "luckText", kCenter, {0, -100}, {600, 80}, "0%");
  auto* upgrade = Action(ts, "upgradeButton", kCenter, {0, 120}, {420, 160}, "", [shopUi] { shopUi->UpgradeTool(); });
  upgrade->SetActive(true);
  shopUi->upgradeBtnImage = upgrade;
  shopUi->upgradeText = Label(*upgrade, "upgradeText", kCenter, {0, -30}, {400, 70}, "Upgrade");
  shopUi->coinImgUpgradeBtn = Picture(*upgrade, "coinImgUpgradeBtn", kCenter, {-90, 40}, {60, 60}, "coin_icon");
  shopUi->priceText = Label(*upgrade, "priceText", kCenter, {40, 40}, {220, 60}, "3.0k");
  Action(ts, "closeButton", kTopRight, {-90, 300}, {120, 120}, "X", [shopUi] { shopUi->CloseToolShopUI(); })->SetActive(true);
  hud->congraz = Picture(*c, "congraz", kCenter, {0, -300}, {800, 300}, "reroll_congratulations");
  hud->fail = Picture(*c, "fail", kCenter, {0, -300}, {800, 300}, "reroll_fail");
  hud->notEnoughEgg = Picture(*c, "notEnoughEgg", kCenter, {0, 0}, {800, 200}, "popup");
  hud->notEnoughEggText = Label(*c, "notEnoughEggText", kCenter, {0, 0}, {760, 120}, "Not enough eggs!");
  hud->notEnoughGems = Picture(*c, "notEnoughGems", kCenter, {0, 0}, {800, 200}, "popup");
  hud->notEnoughGemsText = Label(*c, "notEnoughGemsText", kCenter, {0, 0}, {760, 120}, "Not enough gems!");
  for (Widget* w : {(Widget*)hud->congraz, hud->fail, hud->notEnoughEgg, hud->notEnoughEggText, hud->notEnoughGems, hud->notEnoughGemsText})
    w->SetActive(false);
  // Last, so the first tap lands on it and nothing under it.
  hud->touchPanel = Panel(*c, "touchPanel");
  Label(*hud->touchPanel, "hint", kCenter, {0, 600}, {900, 120}, "Tap to play", 64);
  return hud;
}
