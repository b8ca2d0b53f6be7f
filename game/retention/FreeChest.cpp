#include "game/retention/FreeChest.h"

#include "engine/core/Pace.h"
#include "engine/core/World.h"
#include "engine/format/Format.h"
#include "engine/platform/Log.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameManager.h"
#include "game/seams/Cooldowns.h"
#include "game/ranch/CoinShowers.h"
#include "game/seams/AdService.h"
#include "game/seams/TrackingEvent.h"
#include "game/seams/NavigationPanels.h"
#include "game/seams/HudCounters.h"

using eng::ui::SetShown;
using eng::ui::SetSprite;
using eng::ui::SetText;

namespace {
bool ChestOnCooldown() { return eng::Service<Cooldowns>().IsFreeChestOnCooldown(); }
// As the HUD counter shows them: a reward still flying is not counted yet.
void ShowPlayerCoins(eng::ui::Widget* text, const HudCounters* hud) {
  GameManager* gm = GameManager::Instance();
  if (gm) SetText(text, eng::fmt::ThousandsText(hud ? hud->CounterCoins() : gm->playerCoin, 10000));
}
void SetColor(eng::ui::Widget* w, eng::ui::Color c) {
  if (auto* img = dynamic_cast<eng::ui::Image*>(w)) img->color = c;
}
}  // namespace

void FreeChest::Awake() { gameObject().world().services().Provide<FreeChest>(*this); }

void FreeChest::Start() {
  if (auto* img = dynamic_cast<eng::ui::Image*>(shopBackground.get())) backgroundNormalColor = img->color;
  Events::RegisterListener(EventID::OnFreeChestAvailable, this, [this](const std::any&) {
    if (IsOpen() && unlocked) ShowAvailable();
  });
  Events::RegisterListener(EventID::OnCoinChange, this, [this](const std::any&) {
    ShowPlayerCoins(playerCoinText, eng::FindService<HudCounters>());
  });
  ShowPlayerCoins(playerCoinText, eng::FindService<HudCounters>());
}

// The listeners hold a raw pointer to this chest, so they have to go before it does.
void FreeChest::OnDestroy() {
  Events::RemoveListener(EventID::OnFreeChestAvailable, this);
  Events::RemoveListener(EventID::OnCoinChange, this);
}

void FreeChest::UnlockFreeChest() {
  unlocked = true;
  SetShown(lockedText, false);
  // Lets the shop button bring its icon up to date; the flag is already set when listeners ask for
  // it.
  Events::PostEvent(EventID::OnFreeChestUnlock);
}

void FreeChest::LockFreeChest() {
  unlocked = false;
  SetShown(lockedText, true);
}

// The page is shown by whatever frame hosts it; its showing is noticed here, once per showing.
void FreeChest::Update() {
  if (TurnedOpen()) ShowChest();
}

void FreeChest::ShowChest() {
  if (!unlocked) {
    SetShown(lockedText, true);
    SetShown(claimButton, false);
    SetShown(claimedButton, false);
    SetShown(rewardText, false);  // no reward to promise before the chest opens
    eng::Log::Info("enabled shop, free chest locked");
    return;
  }
  SetShown(rewardText, true);
  if (ChestOnCooldown()) {
    // The chest was claimed and still cools down: the opened picture and the claimed button
    // replace the offer, and FixedUpdate fills in the time left.
    SetShown(claimButton, false);
    SetShown(lockedText, false);
    SetShown(claimedButton, true);
    SetSprite(chestImage, emptyOpenedChestSprite);
  } else {
    ShowAvailable();
  }
  eng::Log::Info("enabled shop, free chest unlocked");
}

void FreeChest::ShowAvailable() {
  GameManager* gm = GameManager::Instance();
  // The amount is fixed here, and the later payout uses this same value. At level 3 it is 500 +
  // 250 * 3 = 1250; without a GameManager, level 1 gives 750.
  rewardCoinsCount = rewardBaseCoin + rewardlevelCoin * float(gm ? gm->playerLevel : 1);
  SetShown(claimButton, true);
  SetShown(claimedButton, false);
  SetShown(lockedText, false);
  SetText(rewardText, "+" + eng::fmt::ThousandsText(rewardCoinsCount, 10000));
  SetSprite(chestImage, fullUnopenedChestSprite);
  // Clears what FixedUpdate last wrote, since that stops writing once the cooldown is over.
  SetText(countDownText, "");
}

void FreeChest::FixedUpdate() {
  if (!IsOpen() || !ChestOnCooldown()) return;
  SetText(countDownText, eng::Service<Cooldowns>().FreeChestTimeLeft());
}

void FreeChest::ClaimFreeChest() {
  // One video at a time, and only for a chest that can be claimed.
  if (!unlocked || ChestOnCooldown() || videoShowing_ || paying_) return;
  auto& ads = eng::Service<AdService>();
  TrackingEvent::LogEventAdRewardOffer(kPlacement);
  // Set before the call, so a result delivered straight away still finds the flag to clear.
  videoShowing_ = true;
  // The chest can be destroyed while the video plays; the handle then yields null and the result
  // is ignored.
  eng::Handle<FreeChest> self(this);
  ads.ShowRewarded(kPlacement, [self](AdResult result) {
    FreeChest* chest = self.get();
    if (!chest) return;
    // Cleared for each outcome, so a failed or closed video can be tried again.
    chest->videoShowing_ = false;
    switch (result) {
      case AdResult::Rewarded: chest->GiveCoinRewards(); break;
      case AdResult::NotLoaded:
      case AdResult::Failed: eng::Service<NavigationPanels>().NoVideo(); break;
      case AdResult::Closed: break;  // closed early: no reward, the chest stays available
    }
  });
}

// The ad network may call from its own thread: the work runs on the main loop.
void FreeChest::GiveCoinRewards() {
  // A second handle, because the chest can also go away between the posting and the run on the
  // main loop.
  eng::Handle<FreeChest> self(this);
  gameObject().world().mainThread().Post([self] {
    if (FreeChest* chest = self.get()) chest->Reward();
  });
}

void FreeChest::Reward() {
  // A second completion for the same video finds the cooldown running and pays nothing.
  if (ChestOnCooldown() || paying_) return;
  eng::Service<Cooldowns>().SetClaimFreeChestTime();
  SetShown(claimButton, false);
  SetShown(claimedButton, true);
  SetSprite(chestImage, emptyOpenedChestSprite);
  // Paid with the cooldown's start: a game ended during the shower keeps both.
  CreditReward(eng::FindService<HudCounters>(), rewardCoinsCount, 0);
  Events::PostEvent(EventID::OnCoinChange);
  Events::PostEvent(EventID::OnFreeChestClaim);
  StartSequence(Payout());
}

eng::Sequence FreeChest::Payout() {
  paying_ = true;
  SetShown(closeButton, false);
  SetColor(shopBackground, eng::ui::Color(backgroundNormalColor.r, backgroundNormalColor.g, backgroundNormalColor.b, 0));
  auto from = [this] {
    eng::ui::Widget* p = coinStartPoint ? coinStartPoint : chestImage;
    return p ? p->ScreenRect().Center() : eng::Vec2{};
  };
  ShowerSplit split = SplitShower(rewardCoinsCount, kCoinPieces, CoinShowerDivisor(CoinType::DailyReward));
  // A piece each 0.05 s of play, several in a long frame.
  const eng::Time& time = gameObject().world().time;
  eng::Pace pace(0.05, time.time, true);
  for (int k = 0; k < split.pieces; co_await eng::Wait(pace.UntilNext()))
    for (int n = pace.Take(time.time, split.pieces - k); n > 0; --n, ++k)
      if (auto* hud = eng::FindService<HudCounters>()) SpawnUiCoin(flyingCoin, *hud, *this, CoinType::DailyReward, from(), split.unit, false, true);
  if (auto* hud = eng::FindService<HudCounters>()) SpawnUiCoin(flyingCoin, *hud, *this, CoinType::DailyReward, from(), split.last, true, true);
  co_await eng::Wait(1);
  SetShown(closeButton, true);
  SetColor(shopBackground, backgroundNormalColor);
  paying_ = false;
  if (!fishShop || !fishShop->activeInHierarchy()) {
    if (closeShop) closeShop();
    if (fishShopIndicator) fishShopIndicator->SetActive(true);
  }
}

// Follows the object's activity, so the chest's lock needs no separate switch.
void UnlockFreeChestOnUnlock::OnEnable() {
  if (freeChest) freeChest->UnlockFreeChest();
}
void UnlockFreeChestOnUnlock::OnDisable() {
  if (freeChest) freeChest->LockFreeChest();
}

void ShopButtonUI::Start() {
  // Draws the current state first, since events posted before the listeners existed are not
  // repeated.
  Refresh();
  for (EventID id : {EventID::OnFreeChestAvailable, EventID::OnFreeChestUnlock, EventID::OnFreeChestClaim})
    Events::RegisterListener(id, this, [this](const std::any&) { Refresh(); });
}

void ShopButtonUI::OnDestroy() {
  // Must name the same three events as Start, or a listener would outlive the button.
  for (EventID id : {EventID::OnFreeChestAvailable, EventID::OnFreeChestUnlock, EventID::OnFreeChestClaim})
    Events::RemoveListener(id, this);
}

// Unlocking at each start must not show the icon while the cooldown still runs.
void ShopButtonUI::Refresh() { SetShown(chestIcon, freeChest && freeChest->Unlocked() && !ChestOnCooldown()); }
