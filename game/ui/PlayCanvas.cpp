#include "game/ui/PlayCanvas.h"
#include "engine/ui/PanelKit.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/format/Format.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Widgets.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameManager.h"
#include "game/core/CheckRockInDay.h"
#include "game/services/AdvertismentSynthetic.h"
#include "game/seams/TrackingEvent.h"
#include "game/player/CameraController.h"
#include "game/player/CharacterBoy.h"
#include "game/player/PlayerCollision.h"
#include "game/player/PlayerController.h"
#include "game/seams/TutorialGuide.h"
#include "game/core/GameController.h"
#include "game/ranch/Farm.h"
#include "game/ranch/HatchableEgg.h"
#include "game/seams/Hatching.h"
#include "game/seams/HudPanels.h"
#include "game/seams/MinigamePanels.h"
#include "game/seams/NavigationPanels.h"
#include "game/ui/HudPanelQueue.h"
#include "game/ui/RewardPanels.h"
#include "game/ui/ToolShopUI.h"

namespace {
// StopFeed() casts farm->state() to int and passes it to ShowButton(), so these values have to
// stay equal to the farm's own state numbers.
enum FarmStateValue { kReadyHatch = 0, kNoEgg = 1, kEgg = 2, kOneSlime = 3, kFourSlimes = 4, kPlort = 5, kTutorialReroll = 6 };
// Kinds 11 to 14 are the event eggs. ShowButton() subtracts 11 to index its four-entry button
// arrays, so widening this range means extending those arrays too.
bool IsEventKind(int kind) { return kind >= 11 && kind <= 14; }
}  // namespace

// ---------------------------------------------------------------- widget helpers

std::string PlayCanvas::TextOf(const eng::ui::Widget* w) {
  // The cast gives null both for a null widget and for one that is not a Text, so either case
  // returns an empty string.
  if (auto* t = dynamic_cast<const eng::ui::Text*>(w)) return t->text;
  return {};
}
std::vector<std::string> PlayCanvas::VisibleButtons() const {
  std::vector<std::string> out;
  // Null entries are skipped, so a HUD with only some of its widgets bound still gives a valid
  // list. Names come out in the order written here, not in screen order.
  for (W w : {shotButton, stopFeedButton, vacuumButton, placeEggButton, rerollEggButton, ribbonRerollEgg, hatchEggButton, closeRerollButton,
              hatchAirEggButton, hatchEarthEggButton, hatchFireEggButton, hatchIceEggButton, placeAirEggButton,
              placeEarthEggButton, placeFireEggButton, placeIceEggButton, shopButton})
    if (w && w->IsVisible()) out.push_back(w->name);
  return out;
}

// The prompts and pop-ups of the HUD's own flows, then the panels that take turns.
template <typename F>
void PlayCanvas::ForEachShownPanel(F&& f) const {
  for (W w : {touchPanel, hatchPanel, congraz, fail, notEnoughEgg, notEnoughGems})
    if (w && w->IsVisible()) f(*w);
  if (panelQueue) panelQueue->ForEachShown([&](eng::ui::Widget& w) {
      if (w.IsVisible()) f(w);
    });
}

std::vector<std::string> PlayCanvas::VisiblePanels() const {
  std::vector<std::string> out;
  ForEachShownPanel([&](const eng::ui::Widget& w) { out.push_back(w.name); });
  return out;
}

bool PlayCanvas::AnyPanelShown() const {
  bool any = eng::Service<PanelQueue>().AnyOpen();
  ForEachShownPanel([&](const eng::ui::Widget&) { any = true; });
  return any;
}

std::vector<std::string> PlayCanvas::WaitingPanels() const {
  return panelQueue ? panelQueue->Waiting() : std::vector<std::string>{};
}

// ---------------------------------------------------------------- start and frame

void PlayCanvas::RegisterListeners() {
  if (listening_) return;
  listening_ = true;
  Events::RegisterListener(EventID::OnCoinChange, this, [this](const std::any&) { OnCoinChange(); });
  Events::RegisterListener(EventID::OnPlayerLevelChange, this, [this](const std::any&) { OnPlayerLevelChange(); });
  Events::RegisterListener(EventID::OnSlimeCountChange, this, [this](const std::any&) { OnSlimeCountChange(); });
  Events::RegisterListener(EventID::OnRockChange, this, [this](const std::any&) { OnRockChange(); });
  Events::RegisterListener(EventID::OnBrickChange, this, [this](const std::any&) { OnBrickChange(); });
}

void PlayCanvas::OnDestroy() {
  // The banner belongs to play; it does not stay up over the next scene.
  if (isBannerShowed) eng::Service<AdService>().RemoveBanner();
  for (EventID id : {EventID::OnCoinChange, EventID::OnPlayerLevelChange, EventID::OnSlimeCountChange, EventID::OnRockChange, EventID::OnBrickChange})
    Events::RemoveListener(id, this);
}

void PlayCanvas::Awake() {
  gameObject().world().services().Provide<PlayCanvas>(*this);
  gameObject().world().services().Provide<HudCounters>(*this);
  gameObject().world().services().Provide<HudActions>(*this);
  gameObject().world().services().Provide<RewardedRotation>(*this);
}

namespace {
std::optional<eng::Vec2> CenterOf(const eng::ui::Widget* w) {
  if (!w) return std::nullopt;
  return w->ScreenRect().Center();
}
}  // namespace

void PlayCanvas::SetHatchableEgg(HatchableEgg* egg) { hatchableEgg.Reset(egg); }

std::optional<eng::Vec2> PlayCanvas::CoinCounterAt() const { return CenterOf(coinText.get()); }
std::optional<eng::Vec2> PlayCanvas::RockCounterAt() const { return CenterOf(rockImage.get()); }
std::optional<eng::Vec2> PlayCanvas::PlortCounterAt(int kind) const {
  if (kind < 0 || kind >= kSlimeKinds) return std::nullopt;
  return CenterOf(plortImage[size_t(kind)].get());
}

void PlayCanvas::Start() {
  RegisterListeners();
  OnPlayerLevelChange();
  OnCoinChange();
  OnSlimeCountChange();
  OnRockChange();
  OnBrickChange();
  eng::Service<NavigationPanels>().FirstShowChecks();
  // An avatar panel with nothing to choose could never be closed and would cover the stick and
  // the buttons of a first game, so it opens only once it holds the avatar choices.
  const bool choosing = !eng::Preferences::HasKey("avatarId") && avatarSelectionPanel && !avatarSelectionPanel->children().empty();
  if (choosing) eng::Service<PanelQueue>().Open(avatarSelectionPanel, [this] { SetShown(avatarSelectionPanel, true); });
  SetShown(touchPanel, true);
  // Under the avatar panel the first tap both starts the game and reaches the portrait it lands on;
  // otherwise the start card takes it, so it presses nothing of the HUD.
  if (touchPanel) touchPanel->raycastTarget = !choosing;
}

void PlayCanvas::Update() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  auto& world = gameObject().world();
  auto& input = world.input;
  if (gm->gameState == GameState::ReadyPlay && input.GetMouseButtonDown()) {
    gm->gameState = GameState::Playing;
    SetShown(touchPanel, false);
  }
  if (gm->gameState == GameState::Hatch && hatchableEgg) {
    if (input.GetMouseButton()) {
      hatchableEgg->PlayAnimation();
      SetShown(hatchPanel, false);
    } else if (input.GetMouseButtonUp()) {
      hatchableEgg->PauseAnimation();
      SetShown(hatchPanel, true);
    }
  }
  // The stick only while it can walk the player: not under a panel or the hatch close-up.
  bool stick = gm->gameState == GameState::Playing && !eng::Service<PanelQueue>().AnyOpen();
  if (stick != stickShown_)
    if (PlayerController* p = eng::FindService<PlayerController>()) {
      p->ShowJoystick(stick);
      stickShown_ = stick;
    }
  // The hold's progress, from the first touch until the egg breaks.
  bool hatching = gm->gameState == GameState::Hatch && hatchableEgg && hatchableEgg->timeline.time > 0;
  SetShown(hatchRing, hatching);
  if (auto* ring = dynamic_cast<eng::ui::Image*>(hatchRing.get()); ring && hatching)
    ring->fillAmount = std::clamp(hatchableEgg->timeline.time / std::max(0.01f, hatchableEgg->timeline.broke), 0.f, 1.f);
  NextNotice();
  const bool checkNow = interval > 0 && world.time.frameCount % interval == 0;
  if (checkNow) eng::Service<HudPanels>().RainPromptCheck();
  // The strip comes up on the check's beat but goes the frame a panel it would cover opens.
  {
    HudPanels& panels = eng::Service<HudPanels>();
    bool bannerUp = gm->gameState == GameState::Playing && !panels.IsRainPanelOpen() && !panels.IsBarnPanelOpen() &&
                    !gm->shopFrameOpen;
    // Only a change of the wanted state calls the ad layer.
    if (bannerUp != isBannerShowed && (checkNow || !bannerUp)) {
      if (bannerUp) eng::Service<AdService>().ShowBanner();
      else eng::Service<AdService>().RemoveBanner();
      isBannerShowed = bannerUp;
    }
  }
}

int PlayCanvas::ShowVideoReward(std::function<void(AdResult)> done, const std::string& placement) {
  const int n = countTypeAds++;
  // Every third request asks for Video and the two after it for Primary: counts 3, 4 and 5 give
  // Video, Primary, Primary.
  typeAds = n % 3 != 0 ? TypeAds::Primary : TypeAds::Video;
  // The caller's own panel says there is no video (it hears NotLoaded), so none is opened here.
  int used = AdvertismentSynthetic::ShowVideoReward(typeAds, std::move(done), nullptr);
  // Logged whether or not a video was there.
  TrackingEvent::LogEventAdsReward(TypeAdsName(typeAds));
  AttributionManager::onShowRewardVideo();
  (void)placement;
  return used;
}

// ---------------------------------------------------------------- counters

void PlayCanvas::OnCoinChange() {
  if (GameManager::Instance()) SetText(coinText, eng::fmt::CounterText(ShownCoins()));
}
void PlayCanvas::OnRockChange() {
  if (GameManager* gm = GameManager::Instance()) SetText(rockText, std::to_string(std::max(0, gm->playerRock - rockInFlight_)));
}
float PlayCanvas::ShownCoins() const {
  GameManager* gm = GameManager::Instance();
  return gm ? std::max(0.f, gm->playerCoin - float(coinsInFlight_)) : 0.f;
}
void PlayCanvas::OnBrickChange() {
  if (GameManager* gm = GameManager::Instance()) SetText(brickText, std::to_string(gm->playerBrick));
}
void PlayCanvas::OnPlayerLevelChange() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  SetText(levelText, std::to_string(gm->playerLevel));
  // A level gained in play, not the one the star is first set to.
  if (shownLevel_ > 0 && gm->playerLevel > shownLevel_) {
    // Levels gained while a panel is up are told once, as the level reached.
    notices_.erase(std::remove_if(notices_.begin(), notices_.end(), [](const Notice& n) { return n.text.rfind("Level ", 0) == 0; }),
                   notices_.end());
    ShowNotice("Level " + std::to_string(gm->playerLevel) + "!");
    gameObject().world().audio().PlayOneShot("upgrade_b");
  }
  shownLevel_ = gm->playerLevel;
}

// The shop frame's panel is not built yet; until it is, its button would do nothing.
void PlayCanvas::ShowShopButton(bool shown) { SetShown(shopButton, shown && shopFrameReady); }

void PlayCanvas::ShowNotice(const std::string& text, float seconds) {
  if (!noticeCard) return;
  for (const Notice& n : notices_)
    if (n.text == text) return;
  notices_.push_back({text, seconds});
  NextNotice();
}

void PlayCanvas::WithdrawNotice(const std::string& text) {
  notices_.erase(std::remove_if(notices_.begin(), notices_.end(), [&](const Notice& n) { return n.text == text; }), notices_.end());
  if (noticeShowing_ && TextOf(noticeText) == text) noticeWithdrawn_ = true;
}

std::vector<std::string> PlayCanvas::WaitingNotices() const {
  std::vector<std::string> out;
  for (const Notice& n : notices_) out.push_back(n.text);
  return out;
}

// One at a time, and only over free play: a notice never covers a panel's buttons.
void PlayCanvas::NextNotice() {
  if (noticeShowing_ || notices_.empty() || !noticeCard || AnyPanelShown()) return;
  Notice next = std::move(notices_.front());
  notices_.pop_front();
  SetText(noticeText, next.text);
  noticeShowing_ = true;
  StartSequence(NoticeSequence(next.seconds));
}

eng::Sequence PlayCanvas::NoticeSequence(float seconds) {
  noticeCard->alpha = 1;
  noticeCard->SetActive(true);
  noticeWithdrawn_ = false;
  const double shown = gameObject().world().time.time;
  while (noticeCard && !noticeWithdrawn_ && gameObject().world().time.time - shown < seconds) co_await eng::NextFrame();
  const double start = gameObject().world().time.time;
  while (noticeCard) {
    double t = (gameObject().world().time.time - start) / 0.4;
    if (t >= 1) break;
    noticeCard->alpha = float(1 - t);
    co_await eng::NextFrame();
  }
  if (noticeCard) {
    noticeCard->SetActive(false);
    noticeCard->alpha = 1;
  }
  noticeShowing_ = false;
  NextNotice();
}
void PlayCanvas::OnSlimeCountChange() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  for (size_t i = 0; i < size_t(kSlimeKinds); ++i) {
    SetText(plortText[i], std::to_string(gm->plortCount[i]));
    SetShown(plortImage[i], gm->plortCount[i] > 0);
  }
}
void PlayCanvas::ShowNumeral() {
  for (W w : {topLeft, topRight, topRightEvent}) SetShown(w, true);
  ShowShopButton(true);
}
void PlayCanvas::HideNumeral() {
  for (W w : {topLeft, topRight, topRightEvent}) SetShown(w, false);
  ShowShopButton(false);
}

// ---------------------------------------------------------------- action buttons

Farm* PlayCanvas::CurrentFarm() const { return eng::Service<PlayerView>().Corral(); }

void PlayCanvas::HideAllButton() {
  // shopButton and closeRerollButton are left out on purpose of this list's use: ShowShopButton()
  // and the reroll panel methods switch those.
  for (W w : {shotButton, stopFeedButton, vacuumButton, placeEggButton, hatchEggButton, rerollEggButton, hatchAirEggButton,
              hatchEarthEggButton, hatchFireEggButton, hatchIceEggButton, placeAirEggButton, placeEarthEggButton,
              placeFireEggButton, placeIceEggButton})
    SetShown(w, false);
}

void PlayCanvas::ShowAddEggButtons(Farm& farm) {
  // When this check holds, placing is the only choice offered and the reroll button stays hidden.
  if (farm.CheckSlimeIsMax()) {
    SetShown(placeEggButton, true);
    return;
  }
  // While a tutorial guide exists, neither button is offered from here; the reroll step has its
  // own state, kTutorialReroll.
  if (eng::FindService<TutorialGuide>()) return;
  SetShown(placeEggButton, true);
  SetShown(rerollEggButton, true);
  GameManager* gm = GameManager::Instance();
  // The ribbon stays on the button until the day's first reroll is paid.
  SetShown(ribbonRerollEgg, gm && gm->firstRerollGems == 1 && CheckRockInDay::CheckFirstReroll());
}

void PlayCanvas::ShowButton(int farmState) {
  HudPanels& panels = eng::Service<HudPanels>();
  if (panels.IsGiftPanelOpen() || panels.IsRainPanelOpen() || eng::Service<MinigamePanels>().IsOpen()) return;
  HideAllButton();
  Farm* farm = CurrentFarm();
  int kind = farm ? farm->CurrentSlimeType() : 0;
  W hatchEvent[] = {hatchAirEggButton, hatchEarthEggButton, hatchFireEggButton, hatchIceEggButton};
  W placeEvent[] = {placeAirEggButton, placeEarthEggButton, placeFireEggButton, placeIceEggButton};
  switch (farmState) {
    case kReadyHatch:
      SetShown(IsEventKind(kind) ? hatchEvent[kind - 11] : hatchEggButton, true);
      break;
    case kNoEgg:
      if (IsEventKind(kind)) SetShown(placeEvent[kind - 11], true);
      else if (farm) ShowAddEggButtons(*farm);
      break;
    case kEgg:
      break;
    case kOneSlime:
    case kFourSlimes:
      SetShown(shotButton, true);
      break;
    case kPlort:
      SetShown(vacuumButton, true);
      break;
    case kTutorialReroll:
      ShowConfirmRerollTutorial();
      break;
    default:
      break;
  }
}

void PlayCanvas::Shot() {
  if (PlayerController* p = eng::FindService<PlayerController>()) p->Shot();
  SetShown(shotButton, false);
  // Carrots stream until the slimes are done or the player leaves; this ends it sooner.
  SetShown(stopFeedButton, true);
  TrackingEvent::LogEventFeed();
}

void PlayCanvas::StopFeed() {
  // Walk() comes first, then the farm's state is read afresh, so the button shown fits what the
  // feeding has left behind.
  if (PlayerController* p = eng::FindService<PlayerController>()) p->Walk();
  SetShown(stopFeedButton, false);
  if (Farm* farm = CurrentFarm()) ShowButton(static_cast<int>(farm->state()));
}

void PlayCanvas::Vacuum() {
  if (PlayerController* p = eng::FindService<PlayerController>()) p->Vacuum();
  SetShown(vacuumButton, false);
  TrackingEvent::LogEventVacuum();
}

void PlayCanvas::PlaceEgg() {
  eng::Service<Hatching>().PlaceEgg();
  SetShown(placeEggButton, false);
  TrackingEvent::LogEventEgg();
}

void PlayCanvas::PlaceEventEgg(int slimeType) { eng::Service<Hatching>().PlaceEventEgg(slimeType); }

void PlayCanvas::Hatch() {
  SetShown(hatchEggButton, false);
  eng::Service<Hatching>().Hatch();
}

void PlayCanvas::HatchEventEgg(int slimeType) { eng::Service<Hatching>().HatchEventEgg(slimeType); }

void PlayCanvas::ShowHatchPanel(bool shown) {
  SetShown(hatchPanel, shown);
  if (shown) HideNumeral();
}

void PlayCanvas::ShowConfirmReroll() {
  eng::Service<PanelQueue>().Open(rerollPanel, [this] {
    SetShown(placeEggButton, false);
    SetShown(rerollEggButton, false);
    SetShown(rerollPanel, true);
    SetShown(closeRerollButton, true);
    if (Farm* farm = CurrentFarm()) farm->CalculateReroll();
  });
}

// From the tutorial's own prompt the offer follows at once, in the prompt's place.
void PlayCanvas::ShowConfirmRerollTutorial() {
  auto open = [this] {
    SetShown(placeEggButton, false);
    SetShown(rerollEggButton, false);
    SetShown(rerollPanel, true);
    if (Farm* farm = CurrentFarm()) farm->CalculateReroll();
    SetShown(tutorialRerollPanel, false);
    SetShown(closeRerollButton, false);
    if (TutorialGuide* guide = eng::FindService<TutorialGuide>()) guide->Reroll();
  };
  if (eng::ui::IsShown(tutorialRerollPanel)) eng::Service<PanelQueue>().OpenOver(rerollPanel, open);
  else eng::Service<PanelQueue>().Open(rerollPanel, open);
}

void PlayCanvas::HideConfirmReroll() {
  SetShown(rerollPanel, false);
  // Opening the panel hid the place and reroll buttons; asking for the no-egg state brings back
  // whichever of them the farm allows now.
  ShowButton(kNoEgg);
}

void PlayCanvas::Reroll() {
  SetShown(rerollPanel, false);
  eng::Service<Hatching>().HatchRerolled();
}

void PlayCanvas::ShowTutorialRerollPanel() {
  eng::Service<PanelQueue>().Open(tutorialRerollPanel, [this] {
    SetShown(tutorialRerollPanel, true);
    if (PlayerController* p = eng::FindService<PlayerController>()) p->ShowJoystick(false);
  });
}

// ---------------------------------------------------------------- after a hatch

void PlayCanvas::ShowRerollOutcome(bool success) { StartSequence(PopUp(success ? congraz : fail, nullptr, 3, 1)); }

void PlayCanvas::ShowAfterHatch(bool eventEgg) {
  if (eventEgg) {
    SetShown(topLeft, true);
    SetShown(topRightEvent, true);
    ShowShopButton(true);
  } else {
    ShowNumeral();
  }
}

// ---------------------------------------------------------------- pop-ups

// The pop-ups answer what the player just did, often on a panel (not enough gems for its price):
// drawn over whatever is up.
eng::Sequence PlayCanvas::PopUp(W image, W text, float showTime, float fadeTime) {
  for (W w : {image, text})
    if (w) {
      w->SetAsLastSibling();
      w->alpha = 1;
      w->SetActive(true);
    }
  co_await eng::Wait(showTime);
  const double start = gameObject().world().time.time;
  while (true) {
    double t = fadeTime > 0 ? (gameObject().world().time.time - start) / fadeTime : 1;
    if (t >= 1) break;
    for (W w : {text, image})
      if (w) w->alpha = float(1 - t);
    co_await eng::NextFrame();
  }
  for (W w : {text, image})
    if (w) {
      w->SetActive(false);
      w->alpha = 1;
    }
}

void PlayCanvas::ShowNumeral(bool shown) {
  if (shown) ShowNumeral();
  else HideNumeral();
}
void PlayCanvas::ShowPlayButtons(bool shown) {
  SetShown(playButtons, shown);
  if (shown) {
    for (W& w : hiddenForPlay_) SetShown(w, true);
    hiddenForPlay_.clear();
    return;
  }
  // A hidden stick must not keep steering.
  if (auto* stick = dynamic_cast<eng::ui::Joystick*>(joystickWidget.get())) stick->Recenter();
  std::vector<W> hud = {joystickWidget, missionButton, eventButton, leaderboardButton, loginRewardButton};
  // the map's and the settings' buttons belong to their screens; found by name
  if (canvas)
    for (const char* name : {"minimapButton", "settingButton"}) hud.push_back(W(canvas->Find(name)));
  for (W& w : hud)
    if (IsShown(w)) {
      SetShown(w, false);
      hiddenForPlay_.push_back(w);
    }
}
void PlayCanvas::ShowPopUpNotEnough() { StartSequence(PopUp(notEnoughGems, notEnoughGemsText, 1, 1)); }
void PlayCanvas::ShowPopUpNotEnoughEgg() { StartSequence(PopUp(notEnoughEgg, notEnoughEggText, 1, 1)); }

// ---------------------------------------------------------------- flying currency, panels

void PlayCanvas::OnFlyCoinTouchCoinContainer(float coin, bool credited) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (credited) {
    ReleaseInFlight(coin, 0);
  } else {
    gm->wallet.Earn(Currency::Coin, coin);
  }
  gameObject().world().audio().PlayOneShot("coin");
}

void PlayCanvas::OnFlyRockTouchRockContainer(bool credited) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (credited) {
    ReleaseInFlight(0, 1);
  } else {
    gm->wallet.Earn(Currency::Rock, 1);
  }
  gameObject().world().audio().PlayOneShot("collectPop");
}

void PlayCanvas::HoldBackInFlight(double coins, int rock) {
  coinsInFlight_ += std::max(0.0, coins);
  rockInFlight_ += std::max(0, rock);
  Events::PostEvent(EventID::OnCoinChange);
  Events::PostEvent(EventID::OnRockChange);
}

void PlayCanvas::ReleaseInFlight(double coins, int rock) {
  coinsInFlight_ -= coins;
  // The pieces of a reward add up to it exactly; what float sums leave over is not a coin.
  if (coinsInFlight_ < 0.01) coinsInFlight_ = 0;
  rockInFlight_ = std::max(0, rockInFlight_ - rock);
  Events::PostEvent(EventID::OnCoinChange);
  Events::PostEvent(EventID::OnRockChange);
}

// Goes through the service, so callers need only the canvas; without a provider the
// NavigationPanels default does nothing.
void PlayCanvas::CheckShowEventAndMission() { eng::Service<NavigationPanels>().CheckShowEventAndMission(); }
void PlayCanvas::ShowOpenNewLandPanel() { eng::Service<HudPanels>().ShowOpenNewLandPanel(); }

// Walking onto the shop's door while another panel is up: the shop waits its turn, and a
// player who walks off again before it comes no longer wants it.
void PlayCanvas::ShowToolShopPanel() {
  eng::Service<PanelQueue>().Open(toolShopPanel, [this] {
    if (CameraController* cam = eng::FindService<CameraController>()) cam->BarnCamera();
    SetShown(toolShopPanel, true);
    ShowShopButton(false);
    if (toolShopUI) toolShopUI->LoadUI();
  });
}

void PlayCanvas::WithdrawToolShopPanel() { eng::Service<PanelQueue>().Withdraw(toolShopPanel); }

void PlayCanvas::CloseToolShopPanel() {
  // Undoes ShowToolShopPanel(): the camera and shop button have to be restored here, as Update()
  // looks after neither.
  if (CameraController* cam = eng::FindService<CameraController>()) cam->NormalCamera();
  SetShown(toolShopPanel, false);
  ShowShopButton(true);
}
