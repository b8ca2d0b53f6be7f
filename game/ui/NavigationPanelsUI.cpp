#include "game/ui/NavigationPanelsUI.h"

#include <string>

#include "engine/core/World.h"
#include "engine/platform/Http.h"
#include "engine/platform/Preferences.h"
#include "engine/tween/WidgetTweens.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameController.h"
#include "game/core/GameEnums.h"
#include "game/core/GameManager.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerController.h"
#include "game/retention/LoginReward.h"
#include "game/retention/MissionPanelUI.h"
#include "game/seams/RemoteConfig.h"
#include "game/seams/TrackingEvent.h"
#include "game/ui/BrickShopUI.h"
#include "game/ui/FrameShow.h"
#include "game/seams/HudPanels.h"
#include "game/seams/PanelQueue.h"
#include "game/ui/PanelRate.h"
#include "game/ui/PlayCanvas.h"
#include "game/ui/ShopControlerUI.h"

using eng::ui::SetShown;

namespace {
bool Flag(const char* key) { return eng::Preferences::GetInt(key, 0) == 1; }
void Raise(const char* key) { eng::Preferences::SetInt(key, 1); }
// The tutorial's last step before its end; the retention buttons wait for it.
constexpr int kTutorialBarnStep = 8;
}  // namespace

void NavigationPanelsUI::Awake() { gameObject().world().services().Provide<NavigationPanels>(*this); }

PlayCanvas* NavigationPanelsUI::Hud() const { return playCanvas ? playCanvas.get() : eng::FindService<PlayCanvas>(); }

// The mission button's first check waits for the mission calendar: the mission panel runs it
// itself a frame after the scene starts.
void NavigationPanelsUI::FirstShowChecks() {
  CheckSlimeKingIsReady();
  // The network check: a game given its services that could not reach them plays offline, and
  // says so once; a game started without services is offline by choice.
  if (gameObject().world().services().Get<eng::ServiceAddress>().online() && !eng::Service<RemoteConfig>().IsLoaded())
    NoConection();
}

// The mission and login-reward rules live with their panels, which own those widgets.
void NavigationPanelsUI::CheckMissionPanelIsReady() {
  if (auto* missions = eng::FindService<MissionPanelUI>()) missions->CheckMissionPanelIsReady();
}

void NavigationPanelsUI::ShowMissionPanel() {
  if (auto* missions = eng::FindService<MissionPanelUI>()) missions->ShowMissionPanel();
}

void NavigationPanelsUI::CheckSlimeKingIsReady() {
  PlayCanvas* hud = Hud();
  GameManager* gm = GameManager::Instance();
  if (!hud || !gm) return;
  auto& remote = eng::Service<RemoteConfig>();
  const bool ready = remote.EventIsOpening() && remote.IsLoaded() && gm->tutorialState >= kTutorialBarnStep &&
                     !(hud->allCoinToShowAds > gm->playerAllCoin);
  SetShown(hud->eventButton, ready);
  SetShown(hud->leaderboardButton, ready);
  if (!ready || Flag("EventPanelShowed")) return;
  ShowEventPanel();
  if (auto* cams = eng::FindService<CameraController>()) cams->FocusPotalCamera();
  if (GameController* gc = GameController::Existing())
    if (gc->followEgg && gc->basePotal) gc->followEgg->transform.SetPosition(gc->basePotal->transform.position());
  Events::PostEvent(EventID::OnSlimeKingAvailable);
}

// The event's own panels come with the event; until their slot holds them, an honest notice.
void NavigationPanelsUI::ShowEventSlot(eng::ui::Widget* slot, const std::string& title, const std::string& what) {
  if (slot && !slot->children().empty()) eng::Service<PanelQueue>().Open(slot, [slot] { SetShown(slot, true); });
  else FrameShow::ShowNotice(title, what + " is not available yet. Come back after the next update!", nullptr);
}

void NavigationPanelsUI::ShowEventPanel() {
  if (PlayCanvas* hud = Hud()) ShowEventSlot(hud->eventPanel, "Slime King event", "The Slime King event");
  Raise("EventPanelShowed");
}

void NavigationPanelsUI::ShowLeaderboardPanel() {
  if (PlayCanvas* hud = Hud()) ShowEventSlot(hud->leaderboardPanel, "Leaderboard", "The leaderboard");
}

void NavigationPanelsUI::CheckShowEventAndMission() {
  PlayCanvas* hud = Hud();
  GameManager* gm = GameManager::Instance();
  if (!hud || !gm) return;
  const bool ready = gm->playerAllCoin > hud->coinAfterFirstInter + 1000;
  if (!ready) return;
  if (eng::Service<RemoteConfig>().EventIsOpening()) {
    if (!Flag("EventPanelShowed")) {
      CheckSlimeKingIsReady();
      return;
    }
  } else {
    Raise("EventPanelShowed");
  }
  if (!Flag("EventMissionShowed")) CheckMissionPanelIsReady();
}

void NavigationPanelsUI::CheckCanShowLoginReward() {
  if (auto* login = eng::FindService<LoginReward>()) login->CheckCanShowLoginReward();
}

void NavigationPanelsUI::ShowLoginRewardPanel() {
  if (auto* login = eng::FindService<LoginReward>()) login->ShowLoginRewardPanel();
}

void NavigationPanelsUI::CheckLoginRewardIsMax() {
  if (auto* login = eng::FindService<LoginReward>()) login->CheckLoginRewardIsMax();
}

void NavigationPanelsUI::Slide(eng::ui::Widget* group, float toX, bool hideAtEnd) {
  if (!group) return;
  group->SetActive(true);
  eng::DOKill(group);
  eng::ui::WidgetHandle<eng::ui::Widget> slid = group;
  eng::DOAnchorPos(*group, {toX, group->anchoredPosition.y}, slideSeconds)
      .SetLink(&gameObject())
      .OnComplete([slid, hideAtEnd] {
        if (hideAtEnd) eng::ui::SetShown(slid, false);
      });
}

void NavigationPanelsUI::ChangeIsland(bool eventIsland) {
  PlayCanvas* hud = Hud();
  if (!hud) return;
  SetShown(hud->rockImage, !eventIsland);
  SetShown(hud->brickImage, eventIsland);
  Slide(eventIsland ? hud->topRight : hud->topRightEvent, topRightHidePos, true);
  Slide(eventIsland ? hud->topRightEvent : hud->topRight, topRightShowPos, false);
}

// Shows `panel` when its turn comes.
void NavigationPanelsUI::ShowInTurn(eng::ui::Widget* panel) {
  if (panel) eng::Service<PanelQueue>().Open(panel, [panel] { SetShown(panel, true); });
}

void NavigationPanelsUI::NoConection() {
  if (PlayCanvas* hud = Hud()) ShowInTurn(hud->noWifiPanel);
}

// The answer of the offer that asked for a video: over it, and back to it on OK.
void NavigationPanelsUI::NoVideo() {
  PlayCanvas* hud = Hud();
  if (!hud || !hud->noVideoPanel) return;
  eng::ui::Widget* panel = hud->noVideoPanel;
  eng::Service<PanelQueue>().OpenOver(panel, [panel] { SetShown(panel, true); });
}

void NavigationPanelsUI::ShowReloadGame(int index) {
  PlayCanvas* hud = Hud();
  if (!hud || !hud->reloadPanel) return;
  eng::ui::WidgetHandle<eng::ui::Widget> panel = hud->reloadPanel;
  eng::Service<PanelQueue>().Open(panel, [panel, index] {
    if (!panel) return;
    SetShown(panel, true);
    // One child per message; the others stay hidden so one message shows.
    int i = 0;
    for (auto& child : panel->children())
      if (child->name.rfind("message", 0) == 0) child->SetActive(i++ == index);
  });
}

void NavigationPanelsUI::ReloadGame() {
  StopAllSequences();
  StartSequence(ReloadSequence());
}

eng::Sequence NavigationPanelsUI::ReloadSequence() {
  PlayCanvas* hud = Hud();
  if (!hud) co_return;
  SetShown(hud->reloadGameButton, false);
  for (const char* text : {"Reload in 3 seconds", "Reload in 2 seconds", "Reload in 1 second"}) {
    eng::ui::SetText(hud->reloadText, text);
    co_await eng::Wait(1);
  }
  gameObject().world().LoadScene(static_cast<int>(SceneIndex::Intro));
}

void NavigationPanelsUI::ShowRatePanel(bool directToStore) {
  PlayCanvas* hud = Hud();
  if (!hud || !hud->ratePanel) return;
  eng::ui::WidgetHandle<eng::ui::Widget> panel = hud->ratePanel;
  eng::Handle<PanelRate> rate = panelRate;
  auto open = [panel, rate, directToStore] {
    SetShown(panel, true);
    if (rate) rate->Show(directToStore);
  };
  // From the settings' rate button the prompt stands over the settings; at a level it waits.
  if (directToStore) eng::Service<PanelQueue>().OpenOver(panel, open);
  else eng::Service<PanelQueue>().Open(panel, open);
}

void NavigationPanelsUI::ShowShopPanel() {
  PlayCanvas* hud = Hud();
  ShopControlerUI* shop = Shop();
  if (!shop || !hud) return;
  eng::Handle<ShopControlerUI> frame(shop);
  eng::Service<PanelQueue>().Open(shop->root, [frame] {
    if (!frame) return;
    // The rain offer stays away while the frame is open (GameManager::shopFrameOpen) and for 3 s after.
    frame->OpenNormalShop();
    if (PlayerController* p = eng::FindService<PlayerController>()) {
      p->canMove = false;
      // The character turns to face the shop's camera.
      eng::DORotate(p->transform(), {0, 180, 0}, 0.1f).SetLink(&p->gameObject());
    }
  });
  TrackingEvent::LogEventShopClick();
}

void NavigationPanelsUI::CloseNormalShop() {
  if (PlayerController* p = eng::FindService<PlayerController>()) p->canMove = true;
  eng::Service<HudPanels>().HoldRainPrompt(3);
}

ShopControlerUI* NavigationPanelsUI::Shop() const {
  return shopControler ? shopControler.get() : eng::FindService<ShopControlerUI>();
}

bool NavigationPanelsUI::IsShopOpen() const {
  ShopControlerUI* shop = Shop();
  return shop && shop->IsOpen();
}

void NavigationPanelsUI::ShowBrickShopPanel() {
  PlayCanvas* hud = Hud();
  auto* shop = eng::FindService<BrickShopUI>();
  if (!hud || !shop) return;
  eng::Service<PanelQueue>().Open(shop->root, [shop, hud] {
    if (CameraController* cam = eng::FindService<CameraController>()) cam->BarnCamera();
    shop->SetOpen(true);
    hud->ShowShopButton(false);
    hud->canShowAds = false;
  });
}

void NavigationPanelsUI::WithdrawBrickShopPanel() {
  if (auto* shop = eng::FindService<BrickShopUI>()) eng::Service<PanelQueue>().Withdraw(shop->root);
}

void NavigationPanelsUI::CloseBrickShopPanel() {
  PlayCanvas* hud = Hud();
  if (CameraController* cam = eng::FindService<CameraController>()) cam->NormalCamera();
  if (auto* shop = eng::FindService<BrickShopUI>()) shop->SetOpen(false);
  if (hud) {
    hud->ShowShopButton(true);
    // Offers were held back while the panel was open, not for the rest of the game.
    hud->canShowAds = true;
  }
  eng::Service<HudPanels>().HoldRainPrompt(3);
}
