#include "game/ui/RewardPanels.h"
#include "game/ui/BrickShopUI.h"
#include "game/seams/NavigationPanels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Pace.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Prefab.h"
#include "engine/format/Format.h"
#include "engine/platform/Preferences.h"
#include "engine/random/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/core/PoolManager.h"
#include "game/seams/PreferenceKeys.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerCollision.h"
#include "game/player/PlayerController.h"
#include "game/ranch/BarnUpgradeUI.h"
#include "game/ranch/Farm.h"
#include "game/ranch/CoinShowers.h"
#include "game/ranch/GiftSlime.h"
#include "game/services/RemoteConfigManager.h"
#include "game/seams/TrackingEvent.h"
#include "game/seams/PanelQueue.h"
#include "game/ui/PlayCanvas.h"

using eng::ui::IsShown;
using eng::ui::SetShown;
using eng::ui::SetText;

namespace {
constexpr float kSuppressSeconds = 3;
// Long enough that a gift slime never times out under its own panel.
constexpr double kHeldGiftLife = 1e9;

eng::Vec3 AbovePlayer() {
  GameController* gc = GameController::Existing();
  if (!gc || !gc->player) return {};
  return gc->player->transform.position() + eng::Vec3{0, 1, 0};
}
}  // namespace

// The remote values are in before the play scene loads; set here, before any Start reads them
// (the plots take the coin threshold when they start).
void RewardPanels::Awake() {
  gameObject().world().services().Provide<HudPanels>(*this);
  if (auto* rc = RemoteConfigManager::Existing()) {
    // A remote delay of 0 would put the offer up at every check.
    if (rc->rainDelayTime != 0) rainDelay = rc->rainDelayTime;
    if (playCanvas) playCanvas->allCoinToShowAds = rc->coinToShowAd;
  }
}

void RewardPanels::Start() { rainShowTime = gameObject().world().time.time + rainDelay; }

std::string RewardPanels::CoinText(float coins) { return "+" + eng::fmt::CounterText(coins); }

// ---------------------------------------------------------------- rain offer

// The HUD's own flag stays for screens that hold the offer while they are up (the shop frame).
bool RewardPanels::CanShowAds() const {
  return (!playCanvas || playCanvas->canShowAds) && gameObject().world().time.time >= holdUntil_;
}

// Overlapping holds extend one another instead of the first one's end cutting the later short.
void RewardPanels::HoldRainPrompt(float seconds) {
  holdUntil_ = std::max(holdUntil_, gameObject().world().time.time + double(seconds));
}

bool RewardPanels::IsRainPanelOpen() const { return IsShown(rainPanel); }
bool RewardPanels::IsGiftPanelOpen() const { return IsShown(giftPanel); }
bool RewardPanels::IsOpenLandPanelOpen() const { return IsShown(openLandPanel); }
// The barn's panel is its own; the HUD asks about it through this seam.
bool RewardPanels::IsBarnPanelOpen() const {
  auto* barn = eng::FindService<BarnUpgradeUI>();
  return barn && barn->IsOpen();
}

void RewardPanels::RainPromptCheck() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !playCanvas || !CanShowAds()) return;
  if (gm->playerAllCoin <= playCanvas->allCoinToShowAds || gm->gameState != GameState::Playing) return;
  if (gameObject().world().time.time <= rainShowTime || IsRainPanelOpen() || gm->shopFrameOpen) return;
  // Never over another panel (the rain panel is not open here): the offer waits for the next
  // check after it closes.
  if (playCanvas->AnyPanelShown() || IsBarnPanelOpen()) return;
  ShowRainPanel();
  if (PlayerController* p = eng::FindService<PlayerController>()) p->canMove = false;
}

void RewardPanels::ShowRainPanel() {
  if (playCanvas) {
    SetShown(playCanvas->playButtons, false);
    playCanvas->HideNumeral();
  }
  SetShown(rainPanel, true);
  if (carrotRain) {
    carrotRain->transform.SetPosition(AbovePlayer() + eng::Vec3{0, 7, 0});
    carrotRain->SetActive(true);
  }
  if (CameraController* cam = eng::FindService<CameraController>()) cam->RainCamera();
  Events::PostEvent(EventID::OnRainPanelShowed);
}

void RewardPanels::Rain() {
  if (!IsRainPanelOpen()) return;
  TakeRain();
  TrackingEvent::LogEventAdsRain();
}

void RewardPanels::TakeRain() {
  rainShowTime = gameObject().world().time.time + rainDelay;
  SetShown(rainPanel, false);
  if (carrotRain) carrotRain->SetActive(false);
  if (CameraController* cam = eng::FindService<CameraController>()) cam->NormalCamera();
  if (PlayerController* p = eng::FindService<PlayerController>()) p->canMove = true;
  if (playCanvas) playCanvas->ShowNumeral();
  ShowPlayButtons();
  Events::PostEvent(EventID::OnRain);
  if (eng::Preferences::GetInt(PreferenceKeys::EVENT_PANEL_SHOWED, 0) != 1)
    if (GameManager* gm = GameManager::Instance(); gm && playCanvas) playCanvas->coinAfterFirstInter = gm->playerAllCoin;
}

// ---------------------------------------------------------------- videos

// Only a finished video pays. Closing it early leaves the offer up; no video at all says so and
// leaves it up too, so the player can still refuse.
void RewardPanels::AskVideo(const char* placement, void (RewardPanels::*onReward)()) {
  if (videoShowing) return;
  videoShowing = true;
  eng::Handle<RewardPanels> self(this);
  eng::Service<AdService>().ShowRewarded(placement, [self, onReward](AdResult result) {
    RewardPanels* panels = self.get();
    if (!panels) return;
    panels->videoShowing = false;
    if (result == AdResult::Rewarded) {
      (panels->*onReward)();
      return;
    }
    if (result != AdResult::Closed) panels->NoVideo();
  });
}

void RewardPanels::NoVideo() { eng::Service<NavigationPanels>().NoVideo(); }

// ---------------------------------------------------------------- gift

// A gift touched while another panel is up waits its turn, if it is still there then.
void RewardPanels::ShowGiftPanel(GiftSlime& gift) {
  eng::Handle<RewardPanels> self(this);
  eng::Handle<GiftSlime> touched(&gift);
  eng::Service<PanelQueue>().Open(giftPanel, [self, touched] {
    if (self && touched && touched->gameObject().activeInHierarchy()) self->OpenGiftPanel(*touched);
  });
}

// Only over free play: a hatch or a minigame holds its own state, and the rain offer is up in
// play but keeps the player still.
void RewardPanels::OpenGiftPanel(GiftSlime& gift) {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->gameState != GameState::Playing || IsGiftPanelOpen() || IsOpenLandPanelOpen() || IsRainPanelOpen())
    return;
  gm->gameState = GameState::Gift;
  if (playCanvas) SetShown(playCanvas->playButtons, false);
  giftObj.Reset(&gift);
  gift.timeToDie = kHeldGiftLife;
  if (giftCamera) {
    if (auto* cam = giftCamera->GetComponent<eng::VirtualCamera>()) {
      cam->Follow(&gift.gameObject());
      cam->LookAt(&gift.gameObject());
    }
    giftCamera->SetActive(true);
  }
  float r = eng::GlobalRandom().Range(0.8f, 1.0f);
  float coins = eng::fmt::RoundHalfEvenF(r * (baseCoin + coinPerLevel * float(gm->playerLevel)));
  if (playCanvas) playCanvas->giftCoins = coins;
  SetText(giftCoinsText, CoinText(coins));
  SetShown(giftPanel, true);
  SetShown(getGiftButton, true);
  StartSequence(ShowLater(loseItBtn, 2));
  TrackingEvent::LogEventGift();
  TrackingEvent::LogEventAdRewardOffer("GoldSlime");
}

eng::Sequence RewardPanels::ShowLater(W button, float seconds) {
  SetShown(button, false);
  co_await eng::Wait(seconds);
  SetShown(button, true);
}

void RewardPanels::GetCoinFromGift() {
  if (IsGiftPanelOpen()) AskVideo("GoldSlime", &RewardPanels::GiftRewarded);
}

void RewardPanels::GiftRewarded() {
  if (!IsGiftPanelOpen()) return;
  HideGiftPanel();
  PayCoins();
}

void RewardPanels::LoseIt() {
  if (!IsGiftPanelOpen() || videoShowing) return;
  HideGiftPanel();
  TrackingEvent::LogEventGiftLoseIt();
}

void RewardPanels::HideGiftPanel() {
  SetShown(giftPanel, false);
  BackToPlay();
  RemoveGiftSlime();
}

void RewardPanels::BackToPlay() {
  if (GameManager* gm = GameManager::Instance()) gm->gameState = GameState::Playing;
  ShowPlayButtons();
  HoldRainPrompt(kSuppressSeconds);
}

// The corral the player stands in may have moved on under the panel, which held its button back.
void RewardPanels::ShowPlayButtons() {
  if (!playCanvas) return;
  SetShown(playCanvas->playButtons, true);
  PlayerCollision* pc = eng::FindService<PlayerCollision>();
  if (pc && pc->farm) playCanvas->ShowButton(static_cast<int>(pc->farm->state()));
}

void RewardPanels::RemoveGiftSlime() {
  if (giftCamera) giftCamera->SetActive(false);
  eng::Handle<GiftSlime> gift = giftObj;
  giftObj.Reset();
  if (gift) StartSequence(ShrinkAndRecycle(gift));
}

eng::Sequence RewardPanels::ShrinkAndRecycle(eng::Handle<GiftSlime> gift) {
  if (!gift) co_return;
  eng::DOKill(&gift->transform());
  eng::DOScale(gift->transform(), 0.f, 1.f);
  co_await eng::Wait(1.0);
  if (GiftSlime* g = gift.get(); g && g->gameObject().activeSelf()) g->PreRecycle();
}

// ---------------------------------------------------------------- coin shower

// Paid with the watched video: a game ended while the coins fly keeps the offer. The pieces only
// show it, and add up to it exactly (the last one carries the rest).
void RewardPanels::PayCoins() {
  const float total = playCanvas ? playCanvas->giftCoins : 0.f;
  CreditReward(playCanvas.get(), total, 0);
  if (!flyCoinModel) {
    if (playCanvas) playCanvas->ReleaseInFlight(total, 0);
    return;
  }
  StartSequence(CoinShower(total));
}

eng::Sequence RewardPanels::CoinShower(float total) {
  const int count = std::max(1, flyingCoin3DCount);
  const ShowerSplit split = SplitShower(total, std::max(0, count - 5), count);
  // A piece each 0.05 s of play, several in a long frame.
  const eng::Time& time = gameObject().world().time;
  eng::Pace pace(0.05, time.time, true);
  for (int k = 0; k < split.pieces; co_await eng::Wait(pace.UntilNext())) {
    if (!playCanvas) co_return;
    for (int n = pace.Take(time.time, split.pieces - k); n > 0; --n, ++k)
      SpawnCoin3D(flyCoinModel, *playCanvas, *this, AbovePlayer(), split.unit, false, true);
  }
  co_await eng::NextFrame();
  if (playCanvas) SpawnCoin3D(flyCoinModel, *playCanvas, *this, AbovePlayer(), split.last, true, true);
  co_await eng::Wait(1.0);
  co_await eng::Wait(0.5);
}

// ---------------------------------------------------------------- open land

void RewardPanels::ShowOpenNewLandPanel() {
  eng::Handle<RewardPanels> self(this);
  eng::Service<PanelQueue>().Open(openLandPanel, [self] {
    if (self) self->OpenOpenLandPanel();
  });
}

void RewardPanels::OpenOpenLandPanel() {
  GameManager* gm = GameManager::Instance();
  if (!gm || IsGiftPanelOpen() || IsOpenLandPanelOpen()) return;
  gm->gameState = GameState::Gift;
  if (playCanvas) SetShown(playCanvas->playButtons, false);
  auto& rng = eng::GlobalRandom();
  openLandRand = rng.Range(0.f, 1.f);
  const bool rock = openLandRand < 0.3f;
  SetShown(openLandGemImage, rock);
  SetShown(openLandCoinImage, !rock);
  if (rock) {
    SetText(openLandCoinText, "+ 1");
  } else {
    float r = rng.Range(0.8f, 1.2f);
    float coins = eng::fmt::RoundHalfEvenF(r * (openLandBaseCoins + openLandCoinsPerLevel * float(gm->playerLevel)));
    if (playCanvas) playCanvas->giftCoins = coins;
    SetText(openLandCoinText, CoinText(coins));
  }
  SetShown(openLandPanel, true);
  SetShown(openLandTakeBtn, true);
  StartSequence(ShowLater(openLandLoseItBtn, 2));
  TrackingEvent::LogEventOpenLandReward();
  TrackingEvent::LogEventAdRewardOffer("OpenLand");
}

void RewardPanels::ShowRewardOpenLand() {
  if (IsOpenLandPanelOpen()) AskVideo("OpenLand", &RewardPanels::OpenLandRewarded);
}

void RewardPanels::OpenLandRewarded() {
  if (!IsOpenLandPanelOpen()) return;
  if (openLandRand < 0.3f) {
    GameController* gc = GameController::Existing();
    CreditReward(playCanvas.get(), 0, 1);
    SpawnCreditedRock(gc ? gc->rockPlortOpenLand : nullptr, playCanvas.get(), AbovePlayer());
  } else {
    PayCoins();
  }
  CloseOpenLandPanel();
}

void RewardPanels::LoseRewardOpenLand() {
  if (!IsOpenLandPanelOpen() || videoShowing) return;
  CloseOpenLandPanel();
  TrackingEvent::LogEventOpenLandRewardLoseIt();
}

void RewardPanels::CloseOpenLandPanel() {
  SetShown(openLandPanel, false);
  BackToPlay();
}

void RewardPanels::ShowSlimeKingCoin() {
  if (auto* shop = eng::FindService<BrickShopUI>()) shop->ShowSlimeKingCoin();
}

void RewardPanels::ShowChristmasCoin() {
  if (auto* shop = eng::FindService<BrickShopUI>()) shop->ShowChristmasCoin();
}
