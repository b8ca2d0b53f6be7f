/*
 * Creates the HUD's navigation: four buttons down the right edge, the backdrops they lead to, and
 * the notice, reload and rating cards. Most results are stored in the PlayCanvas slots, where
 * other layouts look for them, so this has to run before the event and leaderboard layouts.
 * NavigationPanelsUI answers the navigation and reload buttons and PanelRate the stars, while
 * plain close buttons just hide their card. At the end the eight backdrops are registered with the
 * panel queue, if the HUD has one.
 */
#include "game/ui/panels/NavigationPanelsLayout.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"
#include "game/ui/HudPanelQueue.h"
#include "game/ui/NavigationPanelsUI.h"
#include "game/ui/PanelRate.h"
#include "game/ui/PlayCanvas.h"

namespace {
using eng::Vec2;
using eng::ui::Widget;

const Vec2 kCenter{0.5f, 0.5f}, kTopRight{1, 0};
const eng::ui::Color kInk = eng::ui::Color::Hex(0x4a2f1b);  // dark words on the cream cards

// A cream card with a title on a dimmed backdrop; returns the backdrop.
Widget* Card(Widget& canvas, const std::string& name, const std::string& title, Vec2 size) {
  // Title and later pieces are children of the backdrop, not of the card image. Their offsets
  // still work as card offsets because both share one centre, and hiding the backdrop hides
  // everything.
  Widget* panel = eng::ui::AddBackdrop(canvas, name);
  auto* card = eng::ui::AddImage(*panel, "card", kCenter, {0, 0}, size, "panel_card");
  card->color = eng::ui::Color::Hex(0xfff4e0);
  // Narrower than the card: a close button may sit in its corner.
  eng::ui::AddText(*panel, "title", kCenter, {0, -size.y / 2 + 110}, {size.x - 260, 100}, title, 60)->color = kInk;
  return panel;
}

eng::ui::Text* Words(Widget& panel, const std::string& name, Vec2 at, const std::string& text) {
  auto* t = eng::ui::AddText(panel, name, kCenter, at, {720, 200}, text, 46);
  t->color = kInk;
  return t;
}

// A shown button on a card that hides the card.
void CloseOn(Widget& panel, const std::string& name, Vec2 at, const std::string& caption) {
  // The lambda copies this pointer. It stays good for as long as the button can be pressed, since
  // the button is the panel's own child.
  Widget* p = &panel;
  // AddButton makes a hidden button, so it has to be switched on here.
  eng::ui::AddButton(panel, name, kCenter, at, {360, 140}, caption, [p] { p->SetActive(false); })->SetActive(true);
}

}  // namespace

NavigationPanelsUI* BuildNavigationPanels(PlayCanvas& hud) {
  // Leaves before any component is added, so a null result means the HUD was not touched.
  if (!hud.canvas) return nullptr;
  Widget& c = *hud.canvas;
  eng::GameObject& owner = hud.gameObject();
  auto* nav = owner.AddComponent<NavigationPanelsUI>();
  nav->playCanvas.Reset(&hud);
  auto* rate = owner.AddComponent<PanelRate>();
  // The two components sit on the same object, and the navigation one reaches the rating through
  // this handle.
  nav->panelRate.Reset(rate);

  // Down the right edge under the shop and map buttons, each hidden until its rule shows it.
  const float kX = -40, kTop = 650, kStep = 160, kSize = 140;
  // Tops run 650, 810, 970, 1130: a step of 160 leaves 20 between buttons 140 high. The slots stay
  // fixed, so a hidden button leaves its gap.
  hud.missionButton = eng::ui::AddButton(c, "missionButton", kTopRight, {kX, kTop}, {kSize, kSize}, "",
                                         [nav] { nav->ShowMissionPanel(); });
  hud.loginRewardButton = eng::ui::AddButton(c, "loginRewardButton", kTopRight, {kX, kTop + kStep}, {kSize, kSize}, "",
                                             [nav] { nav->ShowLoginRewardPanel(); });
  hud.eventButton = eng::ui::AddButton(c, "eventButton", kTopRight, {kX, kTop + 2 * kStep}, {kSize, kSize}, "",
                                       [nav] { nav->ShowEventPanel(); });
  hud.leaderboardButton = eng::ui::AddButton(c, "leaderboardButton", kTopRight, {kX, kTop + 3 * kStep}, {kSize, kSize}, "",
                                             [nav] { nav->ShowLeaderboardPanel(); });

  // Slots the mission and login-reward screens fill; hidden backdrops until they open.
  hud.missionPanel = eng::ui::AddBackdrop(c, "missionPanel");
  hud.loginRewardPanel = eng::ui::AddBackdrop(c, "loginRewardPanel");
  // The event's panels come with the event; empty, their buttons show a notice instead.
  hud.eventPanel = eng::ui::AddBackdrop(c, "eventPanel");
  // The leaderboard layout finds this backdrop through the slot and builds on it, so its panel is
  // already in the queue.
  hud.leaderboardPanel = eng::ui::AddBackdrop(c, "leaderboardPanel");

  hud.noWifiPanel = Card(c, "noWifiPanel", "No connection", {900, 700});
  Words(*hud.noWifiPanel, "message", {0, -20}, "Check your internet connection and try again.");
  CloseOn(*hud.noWifiPanel, "closeButton", {0, 200}, "OK");
  hud.noVideoPanel = Card(c, "noVideoPanel", "No video", {900, 700});
  Words(*hud.noVideoPanel, "message", {0, -20}, "No video is available right now. Please try again later.");
  CloseOn(*hud.noVideoPanel, "closeButton", {0, 200}, "OK");

  hud.reloadPanel = Card(c, "reloadPanel", "Reload", {900, 760});
  const char* messages[] = {"A new mission is ready! Reload the game to start it.",
                            "The event has changed! Reload the game to join the new one.",
                            "Your backup was restored. Reload the game to play it."};
  // The three reasons lie on one spot, all hidden. The array's order gives the names, so
  // "message1" is the changed event; keep it when adding texts.
  for (int i = 0; i < 3; ++i) Words(*hud.reloadPanel, "message" + std::to_string(i), {0, -60}, messages[i])->SetActive(false);
  hud.reloadText = Words(*hud.reloadPanel, "reloadText", {0, 110}, "");
  hud.reloadGameButton = eng::ui::AddButton(*hud.reloadPanel, "reloadGameButton", kCenter, {0, 240}, {400, 140}, "Reload",
                                            [nav] { nav->ReloadGame(); });
  hud.reloadGameButton->SetActive(true);

  hud.ratePanel = Card(c, "ratePanel", "Enjoying Mirelot?", {940, 760});
  // The rating component gets the backdrop as its root, the same widget the HUD slot holds.
  rate->root = hud.ratePanel;
  Words(*hud.ratePanel, "message", {0, -130}, "Tap the stars to rate us!");
  for (int i = 0; i < 5; ++i) {
    // A copy for each star: the listener runs after the loop and must keep its own number, from 1
    // to 5.
    const int stars = i + 1;
    auto* star = hud.ratePanel->CreateChild<eng::ui::Button>("star" + std::to_string(stars));
    // Centred on the third star: i = 0 gives -320 and i = 4 gives 320, so the row spans -390 to
    // 390 on a card 940 wide.
    star->Place(kCenter, {(i - 2) * 160.f, 40}, {140, 140});
    // Read at build time, which is why the rating component is created before its card.
    star->sprite = rate->greyStar;
    star->color = eng::ui::Color::Hex(0xfff4e0);  // the card's own colour: only the star shows
    star->onClick.AddListener([rate, stars] { rate->ChooseStar(stars); });
    // Index i holds the star worth i + 1.
    rate->starImages[size_t(i)] = star;
  }
  rate->okButton = eng::ui::AddButton(*hud.ratePanel, "okButton", kCenter, {0, 250}, {360, 140}, "OK", [rate] { rate->OK(); });
  // A plain pointer for the lambda to copy, so the button hides this very card whatever the HUD
  // slot holds later.
  Widget* ratePanel = hud.ratePanel;
  eng::ui::AddButton(*hud.ratePanel, "closeButton", kCenter, {410, -320}, {100, 100}, "X", [ratePanel] { ratePanel->SetActive(false); })
      ->SetActive(true);
  // Done last, once the eight slots are filled. The queue is given the widgets, not the slots, so
  // a panel put into a slot afterwards would have to be registered separately.
  if (HudPanelQueue* queue = hud.panelQueue.get())
    for (Widget* p : {hud.missionPanel.get(), hud.loginRewardPanel.get(), hud.eventPanel.get(), hud.leaderboardPanel.get(),
                      hud.noWifiPanel.get(), hud.noVideoPanel.get(), hud.reloadPanel.get(), hud.ratePanel.get()})
      queue->Register(p);
  return nav;
}
