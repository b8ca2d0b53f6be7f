/*
 * Builds the mission, login-reward and free-chest panels in code and hands their widgets to the
 * components that run them. A builder adds its component to the HUD's object first, so that the
 * click handlers can capture it, then creates the widgets and stores them in its fields. The
 * mission and login builders reuse a button or panel that the canvas already holds under the
 * expected name, so whoever makes those slots has to run earlier. Lists with one entry per mission
 * or rung are filled in catalogue order, so one index picks matching widgets from all of them.
 */
#include "game/ui/panels/RetentionPanelLayout.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/format/Format.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"
#include "game/core/ContentCatalogues.h"
#include "game/retention/FreeChest.h"
#include "game/retention/LoginReward.h"
#include "game/retention/MissionPanelUI.h"
#include "game/ui/HudPanelQueue.h"
#include "game/ui/PlayCanvas.h"

namespace {
using eng::Vec2;
using eng::ui::AddButton;
using eng::ui::AddImage;
using eng::ui::AddText;
using eng::ui::Image;
using eng::ui::Text;
using eng::ui::Widget;

// Anchors are fractions of the parent with y running down, so from kTopRight a negative x moves in
// from the right edge and a positive y moves down.
const Vec2 kCenter{0.5f, 0.5f}, kTopRight{1, 0};
const eng::ui::Color kInk = eng::ui::Color::Hex(0x5a3d2b);  // text on the light card
const eng::ui::Color kCard = eng::ui::Color::Hex(0xfff4e0);

// Returns its argument so a text can be created, coloured and stored in one expression; `t` must
// not be null.
Text* Ink(Text* t) {
  t->color = kInk;
  return t;
}

// A page at the middle of its panel, the size of its card: hidden until its panel shows it.
Widget* Page(Widget& panel, const std::string& name, Vec2 size) {
  auto* page = panel.CreateChild<Widget>(name);
  page->Place(kCenter, {0, 0}, size);
  page->SetActive(false);
  return page;
}


// The HUD may already hold a slot of that name (the navigation panels make the buttons and panel
// slots whose showing they rule); the content then goes into it.
Widget* Existing(Widget& canvas, const std::string& name) { return canvas.Find(name); }

// The right edge below the shop button, where the retention buttons line up.
constexpr float kSideX = -40, kSideY = 470, kSideStep = 160, kSideSize = 140;

}  // namespace

// Stacks one page per mission at the same place in the panel, all hidden at first, and gives
// MissionPanelUI a list for each kind of widget. Without a canvas it returns null before the
// component is added. An empty catalogue still gives a panel, with no pages and empty lists.
MissionPanelUI* BuildMissionPanel(PlayCanvas& hud) {
  if (!hud.canvas) return nullptr;
  auto* ui = hud.gameObject().AddComponent<MissionPanelUI>();
  Widget& c = *hud.canvas;
  // A button found here keeps the icon, label and click its maker gave it; those below are added
  // only to a button made here.
  ui->missionButton = Existing(c, "missionButton");
  if (!ui->missionButton) {
    ui->missionButton = AddButton(c, "missionButton", kTopRight, {kSideX, kSideY}, {kSideSize, kSideSize}, "",
                                  [ui] { ui->ShowMissionPanel(); });
    AddImage(*ui->missionButton, "icon", kCenter, {0, -10}, {90, 90}, "mission_icon");
    AddText(*ui->missionButton, "label", kCenter, {0, 50}, {140, 40}, "Missions", 26);
  }

  Widget* panel = Existing(c, "missionPanel");
  if (!panel) panel = eng::ui::AddBackdrop(c, "missionPanel");
  ui->root = panel;
  // The pages are made once from the catalogue as it stands now, so the missions have to be loaded
  // before this runs.
  auto& infos = game::MissionData::Instance().missionInfos;
  for (size_t n = 0; n < infos.size(); ++n) {
    // The handlers below capture this copy by value, so the claim button on the page "mission2"
    // calls CompleteMission(2) long after the loop has ended.
    const int i = static_cast<int>(n);
    const auto& m = infos[n];
    Widget* page = Page(*panel, "mission" + std::to_string(i), {920, 1120});
    // Each pass pushes exactly once to every list. A page that skipped a push would shift that
    // list for all later missions.
    ui->images.push_back(page);
    AddImage(*page, "card", kCenter, {0, 0}, {920, 1120}, "mission_card")->color = kCard;
    Ink(AddText(*page, "title", kCenter, {0, -470}, {800, 100}, "Mission", 72));
    // Fixed at build time: a maxValue of 20 with the name "Pink" reads "Sell 20 Pink plorts".
    Ink(AddText(*page, "goal", kCenter, {0, -360}, {820, 90},
                "Sell " + std::to_string(m.maxValue) + " " + m.missionName + " plorts", 50));
    Ink(AddText(*page, "endsIn", kCenter, {-170, -260}, {300, 70}, "Ends in", 40));
    ui->countDownTexts.push_back(Ink(AddText(*page, "countDownText", kCenter, {130, -260}, {360, 70}, "00:00:00:00", 44)));

    ui->sliders.push_back(eng::ui::AddProgressBar(*page, "slider", kCenter, {0, -150}, {760, 60}));
    // Same centre as the progress bar and created after it, so the numbers are drawn on top of the
    // bar.
    ui->countTexts.push_back(Ink(AddText(*page, "countText", kCenter, {0, -150}, {300, 60}, "0/0", 40)));

    // The gift box pays out; tapped, it tells what is inside.
    auto* box = AddButton(*page, "giftBox", kCenter, {0, 40}, {220, 220}, "", [ui, i] { ui->ShowRewardInfo(i); });
    box->SetActive(true);
    AddImage(*box, "picture", kCenter, {0, 0}, {200, 200}, "gift_box");
    ui->giftBoxs.push_back(box);
    AddImage(*page, "coinIcon", kCenter, {-230, 230}, {70, 70}, "coin_icon");
    ui->coinsTexts.push_back(Ink(AddText(*page, "coinsText", kCenter, {-100, 230}, {200, 70}, "0", 48)));
    AddImage(*page, "gemIcon", kCenter, {90, 230}, {70, 70}, "gem_icon");
    ui->gemsTexts.push_back(Ink(AddText(*page, "gemsText", kCenter, {200, 230}, {160, 70}, "0", 48)));

    // The claim button and the "Received!" text below share one rectangle, 420 by 150 at {0, 390},
    // so only one of them should show at a time; the text starts hidden.
    auto* claim = AddButton(*page, "claimButton", kCenter, {0, 390}, {420, 150}, "Claim", [ui, i] { ui->CompleteMission(i); }, 52);
    ui->buttonImages.push_back(claim);
    auto* left = Ink(AddText(*page, "leftText", kCenter, {0, 505}, {700, 60}, "", 38));
    left->SetActive(false);
    ui->leftTexts.push_back(left);
    auto* received = Ink(AddText(*page, "receivedText", kCenter, {0, 390}, {420, 150}, "Received!", 56));
    received->SetActive(false);
    ui->receivedText.push_back(received);

    // Created after the slider and the gift box because it overlaps both: it spans y from -135 to
    // 15, and has to be drawn over them.
    auto* info = AddImage(*page, "rewardInfo", kCenter, {0, -60}, {640, 150}, "popup");
    Ink(AddText(*info, "text", kCenter, {0, 0}, {600, 130},
                "Coins for your level and " + std::to_string(m.gems) + " gems", 38));
    info->SetActive(false);
    ui->rewardInfo.push_back(info);

    auto* close = AddButton(*page, "closeButton", kCenter, {400, -510}, {120, 120}, "X", [ui] { ui->CloseMissionPanel(); });
    close->SetActive(true);
    ui->closePanelButtons.push_back(close);
  }
  return ui;
}

// Fills the panel with a ladder of rungs inside `content` and a pet view beside it. Two components
// are added: LoginReward runs the panel, LoginRewardButton holds the red dot on the button, so the
// button has to exist before the dot.
LoginReward* BuildLoginRewardPanel(PlayCanvas& hud) {
  if (!hud.canvas) return nullptr;
  auto* login = hud.gameObject().AddComponent<LoginReward>();
  Widget& c = *hud.canvas;
  login->loginRewardButton = Existing(c, "loginRewardButton");
  if (!login->loginRewardButton) {
    login->loginRewardButton = AddButton(c, "loginRewardButton", kTopRight, {kSideX, kSideY + kSideStep},
                                         {kSideSize, kSideSize}, "", [login] { login->ShowLoginRewardPanel(); });
    AddImage(*login->loginRewardButton, "icon", kCenter, {0, -10}, {90, 90}, "calendar_icon");
    AddText(*login->loginRewardButton, "label", kCenter, {0, 50}, {140, 40}, "Daily", 26);
  }
  auto* dotHolder = hud.gameObject().AddComponent<LoginRewardButton>();
  // Added to the button whether it was found or made here, so a reused button gets its dot too.
  dotHolder->dot = AddImage(*login->loginRewardButton, "dot", kTopRight, {0, 0}, {44, 44}, "red_dot");
  // The cast holds because the line above has just stored an Image in `dot`.
  static_cast<Image*>(dotHolder->dot.get())->color = eng::ui::Color::Hex(0xe5484d);

  Widget* panel = Existing(c, "loginRewardPanel");
  if (!panel) panel = eng::ui::AddBackdrop(c, "loginRewardPanel");
  login->loginRewardPanel = panel;
  // Everything but the pet hangs under this widget, so hiding it clears the ladder and leaves the
  // panel's backdrop up.
  Widget* content = panel->CreateChild<Widget>("content");
  content->Place(kCenter, {0, 0}, {940, 1180});
  login->content = content;
  AddImage(*content, "card", kCenter, {0, 0}, {940, 1180}, "login_card")->color = kCard;
  Ink(AddText(*content, "title", kCenter, {0, -500}, {800, 100}, "Daily reward", 72));

  // The rungs in rows of four, each a tile with its day, what it pays, a taken mark and the
  // highlight of the rung that can be claimed now.
  const auto& rungs = game::RewardData::Instance().rewardInfos;
  constexpr float kTile = 200, kGap = 16;
  for (size_t n = 0; n < rungs.size(); ++n) {
    const auto& r = rungs[n];
    // Columns step by 216 around the middle: x is -324, -108, 108, 324. `n / 4` is an integer
    // division, giving the row, and rows step by 290. Rung index 5 is column 1, row 1, at {-108,
    // -10}. Two rows fit above the status text at y 300.
    float x = (float(n % 4) - 1.5f) * (kTile + kGap), y = -300 + float(n / 4) * (kTile + 90);
    // A sibling made before its tile and 20 larger, so it is drawn beneath and shows as a rim 10
    // wide on each side.
    auto* glow = AddImage(*content, "canTake" + std::to_string(n), kCenter, {x, y}, {kTile + 20, kTile + 20}, "tile_glow");
    glow->color = eng::ui::Color::Hex(0xffd23f);
    glow->SetActive(false);
    login->canTakeImages.push_back(glow);
    auto* tile = AddImage(*content, "tile" + std::to_string(n), kCenter, {x, y}, {kTile, kTile}, "reward_tile");
    tile->color = eng::ui::Color::Hex(0xf6e3c0);
    Ink(AddText(*tile, "day", kCenter, {0, -75}, {kTile, 44}, "Day " + std::to_string(n + 1), 32));
    // A reward that is not a coin, gem or costume falls through to the pet. The amount below tests
    // the types in the same order; a new type needs a case in both.
    const char* sprite = r.rewardType == game::RewardType::Coin  ? "coin_icon"
                         : r.rewardType == game::RewardType::Gem ? "gem_icon"
                         : r.rewardType == game::RewardType::Costume ? "outfit_icon"
                                                                     : "pet_icon";
    AddImage(*tile, "picture", kCenter, {0, 0}, {90, 90}, sprite);
    std::string amount = r.rewardType == game::RewardType::Coin  ? eng::fmt::CounterText(r.coinCount)
                         : r.rewardType == game::RewardType::Gem ? std::to_string(r.gemCount)
                         : r.rewardType == game::RewardType::Costume ? "Outfit"
                                                                     : "Pet";
    Ink(AddText(*tile, "amount", kCenter, {0, 72}, {kTile, 48}, amount, 36));
    // The tile's last child, so it covers the day, picture and amount; the 0.8 alpha lets them
    // show through.
    auto* taken = AddImage(*tile, "taken", kCenter, {0, 0}, {kTile, kTile}, "taken_check");
    taken->color = eng::ui::Color::Hex(0x5bc85b, 0.8f);
    AddText(*taken, "mark", kCenter, {0, 0}, {kTile, kTile}, "OK", 64);
    taken->SetActive(false);
    login->takenImages.push_back(taken);
  }
  login->statusText = Ink(AddText(*content, "statusText", kCenter, {0, 300}, {800, 80}, "", 48));
  // The handler passes no rung: which one is paid is up to Receive.
  login->receiveButton = AddButton(*content, "receiveButton", kCenter, {0, 440}, {440, 150}, "Receive",
                                   [login] { login->Receive(); }, 52);
  login->closeButton = AddButton(*content, "closeButton", kCenter, {410, -540}, {120, 120}, "X",
                                 [login] { login->CloseLoginReward(); });
  // The pet beside the title; outside `content`, so it stays while a payout hides the ladder.
  auto* pet = panel->CreateChild<eng::ui::ModelView>("petShowCam");
  pet->Place(kCenter, {-340, -500}, {220, 220});
  pet->SetActive(false);
  login->petShowCam = pet;
  return login;
}

// Fills a page supplied by the host, which also has to set `closeShop` and, if it wants one,
// `closeButton`. The claim button, the "Claimed" button and the locked text are all centred at {0,
// 330}, as they stand for different states of the chest.
FreeChest* BuildFreeChestPage(PlayCanvas& hud, Widget& page, Widget* shopBackground) {
  auto* chest = hud.gameObject().AddComponent<FreeChest>();
  chest->root = &page;
  chest->shopBackground = shopBackground;
  Ink(AddText(page, "title", kCenter, {0, -420}, {800, 100}, "Free chest", 68));
  // The player's own balance, said to be theirs, not what the chest gives.
  Ink(AddText(page, "balanceCaption", kCenter, {-290, -320}, {280, 60}, "You have", 40))->alignment = eng::ui::TextAnchor::MiddleRight;
  AddImage(page, "coinIcon", kCenter, {-120, -320}, {60, 60}, "coin_icon");
  chest->playerCoinText = Ink(AddText(page, "playerCoinText", kCenter, {40, -320}, {260, 60}, "0", 44));
  // The sprite name comes from the component's own field, so the component has to be added before
  // this image.
  chest->chestImage = AddImage(page, "chestImage", kCenter, {0, -110}, {320, 320}, chest->fullUnopenedChestSprite);
  chest->coinStartPoint = AddImage(page, "coinStartPoint", kCenter, {0, -110}, {10, 10}, "");
  // A marker at the chest's centre, made invisible through its alpha, so it stays an active widget
  // with a place on screen.
  chest->coinStartPoint->alpha = 0;
  // Left-aligned, its box starts at 150 - 180 = -30. The caption, placed relative to it, ends at
  // 150 - 350 + 150 = -50, so the two read as one line with a gap of 20.
  Text* reward = Ink(AddText(page, "rewardText", kCenter, {150, 90}, {360, 80}, "+0", 56));
  reward->alignment = eng::ui::TextAnchor::MiddleLeft;
  chest->rewardText = reward;
  // A child, so it hides with the number while the chest is locked.
  Ink(AddText(*reward, "rewardCaption", kCenter, {-350, 0}, {300, 80}, "The chest gives", 40))->alignment = eng::ui::TextAnchor::MiddleRight;
  chest->countDownText = Ink(AddText(page, "countDownText", kCenter, {0, 200}, {500, 70}, "", 48));
  chest->claimButton = AddButton(page, "claimButton", kCenter, {0, 330}, {460, 150}, "Watch video",
                                 [chest] { chest->ClaimFreeChest(); }, 46);
  // A label in the shape of a button: its handler is empty and it takes no presses.
  chest->claimedButton = AddButton(page, "claimedButton", kCenter, {0, 330}, {460, 150}, "Claimed", [] {}, 46);
  chest->claimedButton->interactable = false;
  chest->lockedText = Ink(AddText(page, "lockedText", kCenter, {0, 330}, {800, 120}, "Open the tool shop plot to unlock", 44));
  chest->lockedText->SetActive(!chest->unlocked);
  return chest;
}

// Hosts the chest page in a panel of its own. The card is made before the page, so it lies behind
// it, and it is also passed as the shop background.
FreeChest* BuildFreeChestPanel(PlayCanvas& hud) {
  if (!hud.canvas) return nullptr;
  Widget* panel = eng::ui::AddBackdrop(*hud.canvas, "freeChestPanel");
  if (hud.panelQueue) hud.panelQueue->Register(panel);
  auto* card = AddImage(*panel, "card", kCenter, {0, 0}, {900, 1040}, "chest_card");
  card->color = kCard;
  Widget* page = Page(*panel, "chestPage", {900, 1040});
  // Page() returns a hidden widget; here the page stays on and the panel around it decides what is
  // seen.
  page->SetActive(true);
  FreeChest* chest = BuildFreeChestPage(hud, *page, card);
  // Closing from the chest and from the X button do the same thing: they hide the panel, which is
  // kept and shown again by the shop button.
  chest->closeShop = [panel] { panel->SetActive(false); };
  chest->closeButton = AddButton(*panel, "closeButton", kCenter, {390, -460}, {120, 120}, "X", [panel] { panel->SetActive(false); });
  chest->closeButton->SetActive(true);
  // With no shop button, or one that is not a Button, the cast gives null: nothing opens the panel
  // from here and shopFrameReady is left as it was.
  if (auto* shop = dynamic_cast<eng::ui::Button*>(hud.shopButton.get())) {
    shop->onClick.AddListener([panel] { panel->SetActive(true); });
    hud.shopFrameReady = true;
  }
  return chest;
}
