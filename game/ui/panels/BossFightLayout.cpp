/*
 * Builds the boss fight's whole canvas in code: the bars, skill badge, joystick, countdown,
 * get-ready card and end-of-fight panels. Parts with behaviour get a component on the owner, which
 * holds their widgets and answers their buttons. The widgets that the fight switches are also
 * stored in the EventGameController, so both sides refer to the same objects. Nothing is returned;
 * the result is reached through the controller and those components.
 */
#include "game/ui/panels/BossFightLayout.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/event/bossfight/BossFightHud.h"
#include "game/event/bossfight/CompletedFightUI.h"
#include "game/event/bossfight/EventGameController.h"
#include "game/event/bossfight/GunBossEvent.h"
#include "game/event/bossfight/SlimeBossEvent.h"

namespace {
using eng::Vec2;
using eng::ui::AddImage;
using eng::ui::AddShownButton;
using eng::ui::AddText;
using eng::ui::Image;
using eng::ui::Widget;

const Vec2 kTop{0.5f, 0}, kCenter{0.5f, 0.5f}, kBottom{0.5f, 1};
const eng::ui::Color kInk = eng::ui::Color::Hex(0x4a2f6b);

// A bar that fills from the left: its back and the fill, whose amount the HUD piece sets.
Image* Bar(Widget& parent, const std::string& name, Vec2 pos, Vec2 size, uint32_t fill) {
  // The caller receives the fill and not this back, and gets to the back through the fill's
  // parent().
  auto* back = AddImage(parent, name, kTop, pos, size, "bar_back");
  back->color = eng::ui::Color::Hex(0x3b2a4f, 0.8f);
  // Centred and 12 smaller each way, so a rim of 6 shows all round: a bar of 760 by 70 gets a fill
  // of 748 by 58.
  auto* f = AddImage(*back, "fill", kCenter, {0, 0}, {size.x - 12, size.y - 12}, "bar_fill");
  f->color = eng::ui::Color::Hex(fill);
  f->fillMethod = Image::FillMethod::Horizontal;
  return f;
}

// A centred card with its title; it is returned active, so callers that want it hidden switch it
// off themselves.
Widget* Card(Widget& parent, const std::string& name, Vec2 size, const std::string& title) {
  auto* card = AddImage(parent, name, kCenter, {0, 0}, size, "event_card");
  card->color = eng::ui::Color::Hex(0xf4ecff);
  // Positions count from the card's centre, so the title lies 90 below the top edge at any height:
  // a card 760 high puts it at -290.
  AddText(*card, "title", kCenter, {0, -size.y / 2 + 90}, {size.x - 80, 110}, title, 68)->color = kInk;
  return card;
}

// The countdown's texts share one place and size and start hidden; two shown at once would print
// over each other.
eng::ui::Text* Big(Widget& parent, const std::string& name, const std::string& text) {
  auto* t = AddText(parent, name, kCenter, {0, -200}, {700, 360}, text, 300);
  t->color = eng::ui::Color::Hex(0xffe14d);
  t->SetActive(false);
  return t;
}
}  // namespace

void BuildBossFightCanvas(eng::World& world, eng::GameObject& owner, EventGameController& gc, GunBossEvent& gun,
                          SlimeBossEvent& boss) {
  eng::ui::Canvas* c = world.ui().CreateCanvas("BossCanvas", &owner);
  c->scaleMode = eng::ui::Canvas::ScaleMode::ScaleWithScreenSize;
  // The sizes and positions below are in units of this reference. The widest card is 940, which
  // leaves 70 free on either side of the 1080.
  c->referenceResolution = {1080, 1920};
  c->matchWidthOrHeight = 0;
  c->shrinkToFit = true;

  // The boss's hit points and the herd at the top.
  auto* health = owner.AddComponent<HealthBarBossEvent>();
  health->boss.Reset(&boss);
  health->bar = Bar(*c, "healthBar", {0, 70}, {760, 70}, 0xe53935);
  // The parent is the bar's back, so switching root hides the back, the fill and the text
  // together.
  health->root = health->bar->parent();
  // Hung on the back and not on the fill, so the text does not depend on the part whose amount
  // changes.
  health->text = AddText(*health->root, "text", kCenter, {0, 0}, {700, 60}, "100/100", 44);
  health->root->SetActive(false);
  gc.healthBar = health->root;

  auto* herd = owner.AddComponent<FriendlySlimeCountBarUI>();
  herd->bar = Bar(*c, "friendlySlimeBar", {0, 170}, {600, 60}, 0x66bb6a);
  herd->root = herd->bar->parent();
  herd->text = AddText(*herd->root, "text", kCenter, {0, 0}, {560, 50}, "0/0", 38);
  herd->root->SetActive(false);
  gc.friendlySlimeBar = herd->root;

  auto* skill = owner.AddComponent<GunSkillUI>();
  skill->gun.Reset(&gun);
  skill->root = AddImage(*c, "gunSkillUI", kBottom, {300, -420}, {340, 120}, "skill_badge");
  // This text and the next have the same place in the badge, so they can be read only when one
  // shows at a time.
  skill->rechargingText = AddText(*skill->root, "rechargingText", kCenter, {0, 0}, {320, 100}, "Recharging...", 36);
  skill->doubleDamageText = AddText(*skill->root, "doubleDamageText", kCenter, {0, 0}, {320, 100}, "Double damage!", 36);
  skill->root->SetActive(false);
  gc.gunSkillUI = skill->root;

  auto* stick = c->CreateChild<eng::ui::Joystick>("joystick");
  stick->Place(kBottom, {0, -260}, {380, 380});
  stick->bindToInput = true;
  stick->handle = AddImage(*stick, "handle", kCenter, {0, 0}, {150, 150}, "joystick_handle");

  gc.ready3UI = Big(*c, "ready3UI", "3");
  gc.ready2UI = Big(*c, "ready2UI", "2");
  gc.ready1UI = Big(*c, "ready1UI", "1");
  gc.goUI = Big(*c, "goUI", "GO!");

  auto* ready = owner.AddComponent<GetReadyUI>();
  ready->root = eng::ui::AddBackdrop(*c, "getReadyPanel", 0.45f);
  // Set here explicitly, so the get-ready card is up as soon as the canvas is built, unlike the
  // bars and the badge, which start hidden.
  ready->root->SetActive(true);
  // Needs the herd's bar from above, so that part has to be built first.
  ready->friendlySlimeBar = herd->root;
  Widget* readyCard = Card(*ready->root, "card", {900, 760}, "Protect the slimes!");
  AddText(*readyCard, "text", kCenter, {0, -60}, {800, 260},
          "The Slime King is hungry. Aim with the stick: your gun fires by itself.", 42)->color = kInk;
  AddShownButton(*readyCard, "readyButton", "button_green", kCenter, {0, 230}, {440, 150}, "Ready!", [ready] { ready->Ready(); }, 58);
  gc.getReadyPanel = ready->root;

  // The end of the fight: the win or the loss, then play again or go home.
  auto* results = owner.AddComponent<CompletedFightUI>();
  // Parent of the win and loss cards, the two buttons below them, the ticket offer and the
  // no-video notice, so hiding it takes them all away.
  results->root = eng::ui::AddBackdrop(*c, "endFightPanel", 0.5f);
  gc.endFightPanel = results->root;
  Widget* win = Card(*results->root, "winPanel", {940, 1000}, "You won!");
  auto* shine = owner.AddComponent<RadialShine>();
  shine->root = AddImage(*win, "radialShine", kCenter, {0, -40}, {620, 620}, "radial_shine");
  // root is a general widget, so the cast is needed to tint the image.
  dynamic_cast<eng::ui::Image*>(shine->root.get())->color = eng::ui::Color::Hex(0xffe082, 0.35f);
  // The eggs stand at x -260, 0 and 260; at 200 wide they are 60 apart.
  for (size_t i = 0; i < 3; ++i)
    results->eggImages[i] = AddImage(*win, "egg" + std::to_string(i), kCenter, {float(i) * 260 - 260, -40}, {200, 240}, "egg_icon");
  // Both result cards start hidden and fill the same place, so whoever opens the end panel has to
  // show just one of them.
  win->SetActive(false);
  gc.winPanel = win;
  Widget* lose = Card(*results->root, "losePanel", {940, 1000}, "The slimes were eaten!");
  AddText(*lose, "text", kCenter, {0, -40}, {800, 200}, "Try again to win event eggs.", 44)->color = kInk;
  lose->SetActive(false);
  gc.losePanel = lose;
  // The two buttons hang on the panel and not on a card, so they serve a win and a loss alike. The
  // cards reach 500 below the centre and the buttons begin at 545, which keeps them clear of each
  // other.
  AddShownButton(*results->root, "playAgainButton", "button_green", kCenter, {-220, 620}, {400, 150}, "Play again",
                 [results] { results->PlayAgain(); }, 50);
  AddShownButton(*results->root, "goToFarmButton", "button_blue", kCenter, {220, 620}, {400, 150}, "Back",
                 [results] { results->GoToFarm(); }, 50);

  Widget* more = Card(*results->root, "getMoreTickets", {900, 820}, "More tickets");
  // Both offers are kept in the component, while the close button needs only its click.
  results->adOffer = AddShownButton(*more, "adTicketButton", "offer_video", kCenter, {-200, 40}, {340, 300}, "Watch\n+1 ticket",
                                    [results] { results->GetTicketByAd(); }, 40);
  results->gemOffer = AddShownButton(*more, "gemTicketButton", "offer_gems", kCenter, {200, 40}, {340, 300}, "3 gems\n+1 ticket",
                                     [results] { results->GetTicketByGem(); }, 40);
  AddShownButton(*more, "closeButton", "button_round", kCenter, {0, 300}, {300, 120}, "Close",
                 [results] { results->CloseGetMoreTicketsPanel(); }, 48);
  more->SetActive(false);
  results->getMoreTickets = more;
  Widget* noVideo = Card(*results->root, "noVideo", {860, 600}, "No video");
  AddText(*noVideo, "text", kCenter, {0, 0}, {780, 160}, "No video is available right now.", 42)->color = kInk;
  AddShownButton(*noVideo, "closeButton", "button_round", kCenter, {0, 190}, {300, 120}, "OK", [results] { results->HideNoVideo(); }, 48);
  noVideo->SetActive(false);
  results->noVideo = noVideo;
  // A child of the canvas and not of the end panel, so it can show while that panel is hidden.
  auto* loading = eng::ui::AddBackdrop(*c, "loading", 1);
  AddText(*loading, "text", kCenter, {0, 0}, {800, 120}, "Loading...", 64);
  results->loading = loading;
}
