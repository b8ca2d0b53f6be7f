/*
 * Fills the HUD's event slot with a main card and two popups, and ties them to an EventPanelUI on
 * the HUD's object. The navigation layout makes the slot's backdrop and the event button, so it
 * has to run first: this code then reuses the one and captions the other. Presses call the
 * component, which holds the widgets whose text or visibility changes. Build it once per HUD, as a
 * second call would stack new cards on the same backdrop.
 */
#include "game/ui/panels/EventPanelLayout.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"
#include "game/event/EventPanelUI.h"
#include "game/ui/PlayCanvas.h"

namespace {
using eng::Vec2;
using eng::ui::AddButton;
using eng::ui::AddImage;
using eng::ui::AddShownButton;
using eng::ui::AddText;
using eng::ui::Widget;

const Vec2 kCenter{0.5f, 0.5f};
const eng::ui::Color kInk = eng::ui::Color::Hex(0x4a2f6b);
const eng::ui::Color kCard = eng::ui::Color::Hex(0xf4ecff);

// Returns its argument, so a text can be made, coloured and stored in one expression.
eng::ui::Text* Ink(eng::ui::Text* t) {
  t->color = kInk;
  return t;
}
eng::ui::Image* Card(Widget& parent, const std::string& name, Vec2 size) {
  auto* card = AddImage(parent, name, kCenter, {0, 0}, size, "event_card");
  card->color = kCard;
  return card;
}
}  // namespace

EventPanelUI* BuildEventPanel(PlayCanvas& hud) {
  if (!hud.canvas) return nullptr;
  Widget& c = *hud.canvas;
  // The slot wins, then a canvas child of that name; a new backdrop is the last resort. Reusing
  // the navigation layout's backdrop matters because that is the one it registered with the panel
  // queue.
  Widget* panel = hud.eventPanel ? hud.eventPanel.get() : c.Find("eventPanel");
  if (!panel) panel = hud.eventPanel = eng::ui::AddBackdrop(c, "eventPanel");
  auto* ui = hud.gameObject().AddComponent<EventPanelUI>();
  ui->root = panel;
  // The HUD's button carries an empty caption until the event names it.
  if (hud.eventButton) eng::ui::SetText(hud.eventButton->Find("label"), "Event");

  auto* card = Card(*panel, "currentEvent", {940, 1180});
  // Built at zero scale: the card and its children stay invisible until the scale is raised, even
  // while the backdrop is active.
  card->localScale = {0, 0};
  ui->currentEvent = card;
  ui->eventTitle = Ink(AddText(*card, "title", kCenter, {0, -480}, {820, 110}, "Slime Invasion", 72));
  // The boss itself, drawn by the page's model preview as the fight shows it.
  auto* boss = eng::ui::AddPlaced<eng::ui::ModelView>(*card, "picture", kCenter, {0, -230}, {560, 320});
  boss->Show("SlimeKing", "slimeBoss", "blob", 0x9c6bff, 4, 3.4f, 4, "glossy slime_king");
  Ink(AddText(*card, "endsIn", kCenter, {-190, -20}, {300, 70}, "Ends in", 42));
  ui->countDownText = Ink(AddText(*card, "countDownText", kCenter, {140, -20}, {380, 70}, "00:00:00:00", 46));
  AddImage(*card, "ticketIcon", kCenter, {-120, 110}, {90, 90}, "ticket_icon");
  Ink(AddText(*card, "ticketsLabel", kCenter, {40, 110}, {260, 70}, "Tickets", 42));
  ui->ticketText = Ink(AddText(*card, "ticketText", kCenter, {220, 110}, {120, 80}, "0", 56));
  AddShownButton(*card, "playButton", "button_green", kCenter, {0, 300}, {460, 160}, "Play", [ui] { ui->PlayEvent(); }, 60);
  AddShownButton(*card, "infoButton", "button_round", kCenter, {-390, -490}, {110, 110}, "?", [ui] { ui->ShowInfo(); }, 56);
  // Corner buttons stay inside the card: 390 + 55 = 445 against a half width of 470, and 490 + 55
  // = 545 against a half height of 590.
  AddShownButton(*card, "closeButton", "button_round", kCenter, {390, -490}, {110, 110}, "X", [ui] { ui->CloseEventPanel(); }, 56);

  auto* info = Card(*panel, "info", {860, 760});
  Ink(AddText(*info, "text", kCenter, {0, -60}, {780, 480},
              "Shoot the Slime King before it eats every little slime! A won fight drops three event eggs. "
              "Four free tickets every day.",
              40));
  AddShownButton(*info, "closeButton", "button_round", kCenter, {0, 280}, {300, 120}, "OK", [ui] { ui->CloseInfo(); }, 48);
  // Both popups are children of the backdrop, not of the main card, so its zero scale doesn't
  // touch them; they are hidden by being inactive.
  info->SetActive(false);
  ui->info = info;

  auto* more = Card(*panel, "getMoreTickets", {900, 820});
  Ink(AddText(*more, "title", kCenter, {0, -320}, {800, 100}, "More tickets", 64));
  Ink(AddText(*more, "text", kCenter, {0, -200}, {800, 90}, "No free ticket left today", 40));
  // The offers span -370 to -30 and 30 to 370, which leaves 60 between them.
  ui->adOffer = AddShownButton(*more, "adTicketButton", "offer_video", kCenter, {-200, 40}, {340, 300}, "Watch\n+1 ticket",
                               [ui] { ui->GetTicketByAd(); }, 40);
  ui->gemOffer = AddShownButton(*more, "gemTicketButton", "offer_gems", kCenter, {200, 40}, {340, 300}, "3 gems\n+1 ticket",
                                [ui] { ui->GetTicketByGem(); }, 40);
  AddShownButton(*more, "closeButton", "button_round", kCenter, {0, 300}, {300, 120}, "Close", [ui] { ui->CloseGetMoreTickets(); }, 48);
  more->SetActive(false);
  ui->getMoreTickets = more;
  return ui;
}
