#include "game/ui/panels/RerollPanelLayout.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"
#include "game/ranch/RerollPanel.h"
#include "game/ui/PlayCanvas.h"

namespace {
using eng::Vec2;
using eng::ui::Image;
using eng::ui::Text;
using eng::ui::Widget;

const Vec2 kCenter{0.5f, 0.5f};
const eng::ui::Color kInk = eng::ui::Color::Hex(0x5a3d2b);  // text on the light card

}  // namespace

RerollPanel* BuildRerollPanel(PlayCanvas& hud) {
  if (!hud.rerollPanel) return nullptr;
  return BuildRerollPanel(hud.gameObject(), *hud.rerollPanel, &hud);
}

RerollPanel* BuildRerollPanel(eng::GameObject& owner, Widget& panel, PlayCanvas* hud) {
  auto* reroll = owner.AddComponent<RerollPanel>();
  reroll->root = &panel;

  // Drawn in this order: the card, then everything on it.
  auto* card = eng::ui::AddImage(panel, "card", kCenter, {0, -40}, {880, 900}, "reroll_card");
  card->color = eng::ui::Color::Hex(0xfff4e0);
  eng::ui::AddText(panel, "title", kCenter, {0, -410}, {700, 100}, "Reroll", 72)->color = kInk;

  // The two kinds, the arrow between them at the panel's middle.
  reroll->currentSlime = eng::ui::AddImage(panel, "currentSlime", kCenter, {-240, -190}, {200, 200}, "plort");
  reroll->arrow = eng::ui::AddImage(panel, "arrow", kCenter, {0, -190}, {120, 90}, "reroll_arrow");
  reroll->nextSlime = eng::ui::AddImage(panel, "nextSlime", kCenter, {240, -190}, {200, 200}, "plort");
  reroll->percentSuccess = eng::ui::AddText(panel, "percentSuccess", kCenter, {0, 10}, {400, 100}, "0%", 72);
  reroll->percentSuccess->color = kInk;

  // The glow sits under the pay button; the price and the rock icon ride on it.
  reroll->underButton = eng::ui::AddImage(panel, "underButton", kCenter, {0, 240}, {460, 200}, "reroll_glow");
  reroll->underButton->SetActive(false);
  auto* pay = panel.CreateChild<eng::ui::Button>("rerollButtonImage");
  pay->Place(kCenter, {0, 240}, {420, 160});
  pay->sprite = reroll->enoughSprite;
  pay->onClick.AddListener([reroll] { reroll->Reroll(); });
  reroll->rerollButtonImage = pay;
  eng::ui::AddImage(*pay, "rockImage", kCenter, {-70, 0}, {80, 80}, "gem_icon");
  reroll->priceRock = eng::ui::AddText(*pay, "priceRock", kCenter, {50, 0}, {160, 90}, "0", 64);

  // The day's first reroll is cheaper; the ribbon says so across the card's top corner, clear of
  // the title. A plain ribbon: its words are the label's alone.
  reroll->greatDeal = eng::ui::AddImage(panel, "greatDeal", kCenter, {280, -520}, {340, 110}, "ribbon_plain");
  eng::ui::AddText(*reroll->greatDeal, "label", kCenter, {-10, 0}, {300, 90}, "Great deal!", 38);
  reroll->greatDeal->SetActive(false);

  // The HUD's close button belongs to the panel: it goes with it when the reroll is paid or
  // refused (the tutorial's reroll hides it, as that one cannot be refused), and it closes
  // through the panel so the arrow and the glow stop too. The panel fills the canvas, so the
  // button keeps its place on screen.
  if (hud && hud->closeRerollButton) {
    hud->closeRerollButton->SetParent(&panel);
    if (auto* close = dynamic_cast<eng::ui::Button*>(hud->closeRerollButton.get())) {
      close->onClick.RemoveAllListeners();
      close->onClick.AddListener([reroll] { reroll->Close(); });
    }
  }
  return reroll;
}
