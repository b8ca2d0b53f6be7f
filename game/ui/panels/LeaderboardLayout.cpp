/*
 * Builds two separate panels that share one LeaderboardManager: the board itself and the result
 * shown after an event. The board goes into the HUD's leaderboard slot, so the navigation layout
 * should have made that slot and its button beforehand; the result panel makes its own backdrop on
 * each call. Each gets a component on the HUD's object that keeps a handle to the manager and to
 * the widgets it fills in. Names, places and amounts set here are starting values.
 */
#include "game/ui/panels/LeaderboardLayout.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"
#include "game/event/leaderboard/LeaderboardManager.h"
#include "game/ui/LeaderboardUI.h"
#include "game/ui/PlayCanvas.h"

namespace {
using eng::Vec2;
using eng::ui::AddImage;
using eng::ui::AddShownButton;
using eng::ui::AddText;
using eng::ui::Widget;

const Vec2 kCenter{0.5f, 0.5f}, kLeft{0, 0.5f};
const eng::ui::Color kInk = eng::ui::Color::Hex(0x4a2f6b);

eng::ui::Text* Ink(eng::ui::Text* t) {
  t->color = kInk;
  return t;
}
}  // namespace

LeaderboardUI* BuildLeaderboardPanel(PlayCanvas& hud, LeaderboardManager& manager) {
  if (!hud.canvas) return nullptr;
  Widget& c = *hud.canvas;
  // Takes the existing backdrop when there is one, so a second call would put another board on top
  // of the first.
  Widget* panel = hud.leaderboardPanel ? hud.leaderboardPanel.get() : c.Find("leaderboardPanel");
  if (!panel) panel = hud.leaderboardPanel = eng::ui::AddBackdrop(c, "leaderboardPanel");
  auto* ui = hud.gameObject().AddComponent<LeaderboardUI>();
  ui->manager.Reset(&manager);
  ui->root = panel;
  if (hud.leaderboardButton) eng::ui::SetText(hud.leaderboardButton->Find("label"), "Top");

  auto* card = AddImage(*panel, "board", kCenter, {0, 0}, {960, 1400}, "event_card");
  card->color = eng::ui::Color::Hex(0xf4ecff);
  Ink(AddText(*card, "title", kCenter, {0, -620}, {800, 110}, "Leaderboard", 72));
  AddShownButton(*card, "closeButton", "button_round", kCenter, {410, -620}, {110, 110}, "X", [ui] { ui->OnCloseButtonClick(); }, 56);
  auto* body = card->CreateChild<Widget>("body");
  // Spans -555 to 635 on the card, which keeps the rows clear of the title's lower edge at -565.
  body->Place(kCenter, {0, 40}, {900, 1190});
  constexpr float kRowH = 160;
  for (size_t i = 0; i < kLeaderboardRows; ++i) {
    LeaderBoardRow row;
    // The 3 is the middle index of seven rows: row 0 sits at -510, row 3 at 0, row 6 at 510. With
    // their height they take 1180 of the body's 1190, so another row count needs a new middle and
    // a new height.
    auto* r = AddImage(*body, "row" + std::to_string(i), kCenter, {0, (float(i) - 3) * (kRowH + 10)}, {880, kRowH}, "board_row");
    r->color = eng::ui::Color::Hex(0xffffff, 0.85f);
    row.root = r;
    row.images[LeaderBoardRow::medalImage] = AddImage(*r, "medal", kLeft, {20, 0}, {90, 90}, "medal_gold");
    // Same box as the medal, so the place is written over it.
    row.texts[0] = Ink(AddText(*r, "place", kLeft, {20, 0}, {90, 90}, "1st", 34));
    row.images[LeaderBoardRow::avatarImage] = AddImage(*r, "avatar", kLeft, {130, 0}, {110, 110}, "avatar_0");
    row.texts[1] = Ink(AddText(*r, "name", kLeft, {255, 0}, {335, 80}, "", 28));
    // The row keeps its texts under a more general type, hence the cast back to set the alignment.
    // It can't give null here, as AddText has just made the widget.
    dynamic_cast<eng::ui::Text*>(row.texts[1].get())->alignment = eng::ui::TextAnchor::MiddleLeft;
    row.images[LeaderBoardRow::brickScoreImage] = AddImage(*r, "brickIcon", kLeft, {600, 0}, {60, 60}, "brick_icon");
    row.texts[2] = Ink(AddText(*r, "score", kLeft, {665, 0}, {100, 80}, "0", 40));
    // The first three places have a reward row each and the rest share the fourth: i = 1 gives 1,
    // i = 5 gives 3.
    const int rewardRow = i < 3 ? int(i) : 3;
    // Made with an empty action, because the real one needs the button itself, which exists only
    // after this call returns.
    auto* gift = AddShownButton(*r, "giftButton", "button_round", kLeft, {770, 0}, {100, 100}, "", [] {}, 30);
    // The listener holds a handle, not a bare pointer, and passes the pressed button along with
    // the reward row.
    eng::ui::WidgetHandle<eng::ui::Widget> giftHandle = gift;
    gift->onClick.AddListener([ui, rewardRow, giftHandle] { ui->ShowReward(rewardRow, giftHandle.get()); });
    row.giftButton = gift;
    row.images[LeaderBoardRow::giftImage] = AddImage(*gift, "gift", kCenter, {0, 0}, {80, 80}, "gift_plain");
    // The local row is copied into the list, so its handles must all be set before this point.
    ui->rows.push_back(row);
  }
  // A child of the backdrop, made after the board and shared by the gift buttons of all rows.
  auto* popup = AddImage(*panel, "rewardPopup", kCenter, {0, 0}, {520, 160}, "popup");
  popup->color = eng::ui::Color::Hex(0xfff4e0);
  AddImage(*popup, "coinIcon", kLeft, {30, 0}, {70, 70}, "coin_icon");
  ui->rewardCoinText = Ink(AddText(*popup, "coinText", kLeft, {110, 0}, {160, 70}, "0", 44));
  AddImage(*popup, "gemIcon", kLeft, {290, 0}, {70, 70}, "gem_icon");
  ui->rewardGemText = Ink(AddText(*popup, "gemText", kLeft, {370, 0}, {120, 70}, "0", 44));
  popup->SetActive(false);
  ui->rewardPopup = popup;
  return ui;
}

EventRankingRewardUI* BuildRankingPanel(PlayCanvas& hud, LeaderboardManager& manager) {
  if (!hud.canvas) return nullptr;
  Widget& c = *hud.canvas;
  auto* ui = hud.gameObject().AddComponent<EventRankingRewardUI>();
  ui->manager.Reset(&manager);
  ui->playCanvas.Reset(&hud);
  // No HUD slot is looked up or filled here; the component's root is what refers to this backdrop.
  auto* panel = eng::ui::AddBackdrop(c, "rankingPanel", 0.45f);
  ui->root = panel;
  auto* content = AddImage(*panel, "content", kCenter, {0, 0}, {900, 1000}, "event_card");
  content->color = eng::ui::Color::Hex(0xf4ecff);
  ui->content = content;
  Ink(AddText(*content, "title", kCenter, {0, -400}, {800, 110}, "The event is over!", 64));
  Ink(AddText(*content, "youFinished", kCenter, {0, -270}, {800, 80}, "You finished", 44));
  ui->placeText = Ink(AddText(*content, "placeText", kCenter, {0, -170}, {400, 120}, "1st", 96));
  ui->medalImage = AddImage(*content, "medal", kCenter, {0, 0}, {200, 200}, "medal_gold");
  AddImage(*content, "coinIcon", kCenter, {-250, 170}, {80, 80}, "coin_icon");
  // Each amount starts where its icon ends: the coin's at -100 - 110 = -210, the gem's at 220 - 90
  // = 130.
  ui->coinText = Ink(AddText(*content, "coinText", kCenter, {-100, 170}, {220, 80}, "+0", 52));
  AddImage(*content, "gemIcon", kCenter, {90, 170}, {80, 80}, "gem_icon");
  ui->gemText = Ink(AddText(*content, "gemText", kCenter, {220, 170}, {180, 80}, "+0", 52));
  AddShownButton(*content, "takeButton", "button_green", kCenter, {0, 370}, {420, 150}, "Take", [ui] { ui->TakeReward(); }, 56);
  return ui;
}
