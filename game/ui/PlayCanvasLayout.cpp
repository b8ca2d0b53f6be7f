#include "game/ui/PlayCanvasLayout.h"
#include "game/ui/WorldLabelGuard.h"

#include <string>
#include <tuple>

#include "engine/ui/PanelKit.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/core/ContentCatalogues.h"
#include "game/ui/HudPanelQueue.h"
#include "game/ui/PlayCanvas.h"
#include "game/ui/panels/NavigationPanelsLayout.h"
#include "game/ui/panels/RerollPanelLayout.h"
#include "game/ui/panels/ShopFrameLayout.h"
#include "game/ui/ToolShopUI.h"

namespace {
using eng::Vec2;
using eng::ui::Button;
using eng::ui::Image;
using eng::ui::Text;
using eng::ui::Widget;

const Vec2 kTopLeft{0, 0}, kTopRight{1, 0}, kBottomLeft{0, 1}, kBottomRight{1, 1}, kCenter{0.5f, 0.5f};

}  // namespace

PlayCanvas* BuildPlayCanvas(eng::World& world, eng::GameObject& owner) {
  auto* hud = owner.AddComponent<PlayCanvas>();
  auto* panels = owner.AddComponent<HudPanelQueue>();
  hud->panelQueue.Reset(panels);
  auto* shopUi = owner.AddComponent<ToolShopUI>();
  owner.AddComponent<WorldLabelGuard>()->hud.Reset(hud);
  hud->toolShopUI.Reset(shopUi);
  shopUi->playCanvas.Reset(hud);
  eng::ui::Canvas* c = world.ui().CreateCanvas("PlayCanvas", &owner);
  hud->canvas = c;

  // Portrait phones: the width decides the scale, so the counter row is the same in layout units
  // on every phone and taller screens only add room between the top and the bottom.
  c->scaleMode = eng::ui::Canvas::ScaleMode::ScaleWithScreenSize;
  c->referenceResolution = {1080, 1920};
  c->matchWidthOrHeight = 0;
  // Portrait phones still match the width; a tablet or a desktop window fits the height.
  c->shrinkToFit = true;

  // Counters. Each number starts right of its icon and has room for six characters ("123.5k")
  // at its font size, so a long count never runs into the next icon.
  const float kMargin = 40, kRowY = 50, kRowH = 110, kIcon = 84, kCountW = 230;
  const float iconY = (kRowH - kIcon) / 2, textX = kIcon + 12;
  auto counter = [&](Widget& group, float x, const std::string& image, const std::string& sprite, const std::string& text) {
    Image* icon = eng::ui::AddImage(group, image, kTopLeft, {x, iconY}, {kIcon, kIcon}, sprite);
    Text* count = eng::ui::AddText(group, text, kTopLeft, {x + textX, iconY}, {kCountW, kIcon}, "0", 48);
    count->alignment = eng::ui::TextAnchor::MiddleLeft;
    return std::pair<Image*, Text*>{icon, count};
  };
  const float groupW = textX + kCountW;
  // The avatar's portrait leads the row (built with the avatar panel).
  const float kAvatar = 120;
  hud->topLeft = c->CreateChild<Widget>("topLeft");
  hud->topLeft->Place(kTopLeft, {kMargin, kRowY}, {kAvatar + 110 + groupW, kRowH});
  eng::ui::AddImage(*hud->topLeft, "levelImage", kTopLeft, {kAvatar, 5}, {100, 100}, "level_star");
  hud->levelText = eng::ui::AddText(*hud->topLeft, "levelText", kTopLeft, {kAvatar, 5}, {100, 100}, "1", 44);
  hud->coinText = counter(*hud->topLeft, kAvatar + 110, "coinImage", "coin_icon", "coinText").second;
  // Gems and the event's bricks stack at the right edge, the shop button below them.
  hud->topRight = c->CreateChild<Widget>("topRight");
  hud->topRight->Place(kTopRight, {-kMargin, kRowY}, {groupW, kRowH});
  std::tie(hud->rockImage, hud->rockText) = counter(*hud->topRight, 0, "rockImage", "gem_icon", "rockText");
  hud->topRightEvent = c->CreateChild<Widget>("topRightEvent");
  hud->topRightEvent->Place(kTopRight, {-kMargin, kRowY + kRowH + 10}, {groupW, kRowH});
  std::tie(hud->brickImage, hud->brickText) = counter(*hud->topRightEvent, 0, "brickImage", "brick_icon", "brickText");
  hud->topRightEvent->SetActive(false);
  hud->shopButton = c->CreateChild<Button>("shopButton");
  hud->shopButton->Place(kTopRight, {-kMargin, kRowY + 2 * (kRowH + 10) + 20}, {140, 140});

  // Held plorts down the left edge, below the level and coins and above the stick: one slot per
  // kind in id order (only kinds held are shown), 16 slots fit over a 1920-high screen.
  auto* plorts = c->CreateChild<Widget>("plorts");
  plorts->Place(kTopLeft, {kMargin, 220}, {220, 62.f * kSlimeKinds});
  const auto& kinds = game::SlimeData::Instance().slimeInfos;
  for (int i = 0; i < kSlimeKinds; ++i) {
    std::string sprite = size_t(i) < kinds.size() ? kinds[size_t(i)].plortSprite : "plort";
    auto* icon = eng::ui::AddImage(*plorts, "plortImage" + std::to_string(i), kTopLeft, {0, 62.f * i}, {58, 58}, sprite);
    hud->plortImage[size_t(i)] = icon;
    auto* count = eng::ui::AddText(*icon, "plortText" + std::to_string(i), kTopLeft, {68, 0}, {140, 58}, "0", 36);
    count->alignment = eng::ui::TextAnchor::MiddleLeft;
    hud->plortText[size_t(i)] = count;
    icon->SetActive(false);
  }

  // Corral actions at the bottom right under the right thumb, the stick at the bottom left; the
  // two keep a gap of a third of the width between them on any portrait screen.
  // Above the ad banner's strip (140 units), so no thumb control sits under it.
  const float kBottom = 150, kMain = 270;
  hud->playButtons = c->CreateChild<Widget>("playButtons");
  hud->playButtons->Place(kBottomRight, {-kMargin, -kBottom}, {kMain, kMain + 170});
  Widget& pb = *hud->playButtons;
  const Vec2 slot{0, 170}, size{kMain, kMain}, slot2{25, 0};
  hud->shotButton = eng::ui::AddButton(pb, "shotButton", kTopLeft, slot, size, "Feed", [hud] { hud->Shot(); });
  hud->stopFeedButton = eng::ui::AddButton(pb, "stopFeedButton", kTopLeft, slot, size, "Stop", [hud] { hud->StopFeed(); });
  hud->vacuumButton = eng::ui::AddButton(pb, "vacuumButton", kTopLeft, slot, size, "Vacuum", [hud] { hud->Vacuum(); });
  hud->placeEggButton = eng::ui::AddButton(pb, "placeEggButton", kTopLeft, slot, size, "Egg", [hud] { hud->PlaceEgg(); });
  hud->rerollEggButton = eng::ui::AddButton(pb, "rerollEggButton", kTopLeft, slot2, {220, 130}, "Reroll", [hud] { hud->ShowConfirmReroll(); });
  // The ribbon sits over the button's corner, above the label it would otherwise hide.
  hud->ribbonRerollEgg = eng::ui::AddImage(*hud->rerollEggButton, "ribbonRerollEgg", kTopRight, {34, -34}, {100, 50}, "ribbon_deal");
  hud->hatchEggButton = eng::ui::AddButton(pb, "hatchEggButton", kTopLeft, slot, size, "Hatch", [hud] { hud->Hatch(); });
  const char* events[] = {"Air", "Earth", "Fire", "Ice"};
  PlayCanvas::W* hatchEvent[] = {&hud->hatchAirEggButton, &hud->hatchEarthEggButton, &hud->hatchFireEggButton, &hud->hatchIceEggButton};
  PlayCanvas::W* placeEvent[] = {&hud->placeAirEggButton, &hud->placeEarthEggButton, &hud->placeFireEggButton, &hud->placeIceEggButton};
  for (int i = 0; i < 4; ++i) {
    int kind = 11 + i;
    *hatchEvent[i] = eng::ui::AddButton(pb, std::string("hatch") + events[i] + "EggButton", kTopLeft, slot, size, "Hatch", [hud, kind] { hud->HatchEventEgg(kind); });
    *placeEvent[i] = eng::ui::AddButton(pb, std::string("place") + events[i] + "EggButton", kTopLeft, slot, size, "Egg", [hud, kind] { hud->PlaceEventEgg(kind); });
  }

  // The stick; it writes the input's stick so every reader sees one value.
  auto* stick = c->CreateChild<eng::ui::Joystick>("joystick");
  stick->Place(kBottomLeft, {kMargin + 20, -kBottom}, {380, 380});
  stick->bindToInput = true;
  stick->handle = eng::ui::AddImage(*stick, "handle", kCenter, {0, 0}, {150, 150}, "joystick_handle");
  hud->joystickWidget = stick;

  // Panels.
  hud->hatchPanel = eng::ui::AddBackdrop(*c, "hatchPanel");
  // Prompts stand above the stick and the corral buttons on the shortest phone.
  eng::ui::AddText(*hud->hatchPanel, "hint", kCenter, {0, 300}, {900, 120}, "Hold to hatch!", 64);
  hud->rerollPanel = eng::ui::AddBackdrop(*c, "rerollPanel");
  hud->closeRerollButton = eng::ui::AddButton(*c, "closeRerollButton", kTopRight, {-90, 500}, {120, 120}, "X", [hud] { hud->HideConfirmReroll(); });
  BuildRerollPanel(*hud);
  hud->tutorialRerollPanel = eng::ui::AddBackdrop(*c, "tutorialRerollPanel");
  // The tutorial's reroll is not refused: the panel's one button opens the offer.
  eng::ui::AddText(*hud->tutorialRerollPanel, "hint", kCenter, {0, 200}, {900, 120}, "Try for a better slime!", 60);
  eng::ui::AddButton(*hud->tutorialRerollPanel, "rerollButton", kCenter, {0, 420}, {520, 150}, "Reroll",
                     [hud] { hud->ShowConfirmRerollTutorial(); })
      ->SetActive(true);  // shown with its panel
  hud->avatarSelectionPanel = eng::ui::AddBackdrop(*c, "avatarSelectionPanel");
  hud->toolShopPanel = eng::ui::AddBackdrop(*c, "toolShopPanel");
  Widget& ts = *hud->toolShopPanel;
  // A card with a title and a picture of the gun; each number has its caption, dark on the card.
  Image* card = eng::ui::AddImage(ts, "card", kCenter, {0, 0}, {920, 1060}, "panel_wood");
  card->color = eng::ui::Color::White();
  const auto ink = eng::ui::Color::Hex(0x4a2f1b);
  auto words = [&](const std::string& name, Vec2 at, Vec2 size, const std::string& text, float font) {
    Text* t = eng::ui::AddText(ts, name, kCenter, at, size, text, font);
    t->color = ink;
    return t;
  };
  words("title", {0, -430}, {800, 100}, "Tool Shop", 72);
  eng::ui::AddImage(ts, "toolPicture", kCenter, {0, -270}, {200, 200}, "tool_icon");
  shopUi->levelText = words("levelText", {0, -120}, {600, 90}, "Level 0", 60);
  words("efficiencyCaption", {-130, 0}, {560, 80}, "Extra plorts a cycle", 44)->alignment = eng::ui::TextAnchor::MiddleLeft;
  shopUi->efficiencyText = words("efficiencyText", {300, 0}, {200, 80}, "0", 52);
  words("luckCaption", {-130, 100}, {560, 80}, "Luck", 44)->alignment = eng::ui::TextAnchor::MiddleLeft;
  shopUi->luckText = words("luckText", {300, 100}, {200, 80}, "0%", 52);
  auto* upgrade = eng::ui::AddButton(ts, "upgradeButton", kCenter, {0, 320}, {420, 160}, "", [shopUi] { shopUi->UpgradeTool(); });
  upgrade->SetActive(true);
  shopUi->upgradeBtnImage = upgrade;
  shopUi->upgradeText = eng::ui::AddText(*upgrade, "upgradeText", kCenter, {0, -30}, {400, 70}, "Upgrade", 48);
  shopUi->coinImgUpgradeBtn = eng::ui::AddImage(*upgrade, "coinImgUpgradeBtn", kCenter, {-90, 40}, {60, 60}, "coin_icon");
  shopUi->priceText = eng::ui::AddText(*upgrade, "priceText", kCenter, {40, 40}, {220, 60}, "300", 48);
  shopUi->missingText = words("missingText", {0, 450}, {820, 60}, "", 40);
  shopUi->missingText->SetActive(false);
  eng::ui::AddButton(ts, "closeButton", kCenter, {400, -470}, {120, 120}, "X", [shopUi] { shopUi->CloseToolShopUI(); })->SetActive(true);
  hud->congraz = eng::ui::AddImage(*c, "congraz", kCenter, {0, -300}, {800, 300}, "reroll_congratulations");
  hud->fail = eng::ui::AddImage(*c, "fail", kCenter, {0, -300}, {800, 300}, "reroll_fail");
  hud->notEnoughEgg = eng::ui::AddImage(*c, "notEnoughEgg", kCenter, {0, 0}, {800, 200}, "popup");
  hud->notEnoughEggText = eng::ui::AddText(*c, "notEnoughEggText", kCenter, {0, 0}, {760, 120}, "Not enough eggs!", 48);
  hud->notEnoughGems = eng::ui::AddImage(*c, "notEnoughGems", kCenter, {0, 0}, {800, 200}, "popup");
  hud->notEnoughGemsText = eng::ui::AddText(*c, "notEnoughGemsText", kCenter, {0, 0}, {760, 120}, "Not enough gems!", 48);
  for (Widget* w : {hud->congraz.get(), hud->fail.get(), hud->notEnoughEgg.get(), hud->notEnoughEggText.get(), hud->notEnoughGems.get(), hud->notEnoughGemsText.get()})
    w->SetActive(false);
  // Under the counters, left of the shop button, clear of the corral buttons and the stick: what just happened.
  hud->noticeCard = eng::ui::AddImage(*c, "noticeCard", {0.5f, 0}, {-80, 330}, {820, 150}, "popup");
  hud->noticeText = eng::ui::AddText(*hud->noticeCard, "noticeText", kCenter, {0, 0}, {800, 130}, "", 50);
  static_cast<Text*>(hud->noticeText.get())->color = eng::ui::Color::Hex(0x4a2f1b);  // dark on the cream card
  hud->noticeCard->SetActive(false);
  // Fills while the screen is held to hatch: how long is left.
  Image* ring = eng::ui::AddImage(*c, "hatchRing", kCenter, {0, 280}, {260, 260}, "hatch_ring");
  ring->fillMethod = Image::FillMethod::Radial360;
  ring->fillAmount = 0;
  ring->SetActive(false);
  hud->hatchRing = ring;
  BuildNavigationPanels(*hud);
  BuildShopFrame(*hud);
  BuildAvatarPanel(*hud);
  // Last, so the first tap lands on it and nothing under it.
  hud->touchPanel = eng::ui::AddBackdrop(*c, "touchPanel");
  // Above the thumbs, in the avatar panel's gap under its portraits (the confirm button there shows
  // only after the first tap, which hides this).
  eng::ui::AddText(*hud->touchPanel, "hint", kCenter, {0, 300}, {900, 120}, "Tap to play", 64);
  panels->KeepOnTop(hud->touchPanel);
  for (eng::ui::Widget* p : {hud->rerollPanel.get(), hud->tutorialRerollPanel.get(), hud->toolShopPanel.get()})
    panels->Register(p);
  panels->RegisterGate(hud->avatarSelectionPanel);
  return hud;
}
