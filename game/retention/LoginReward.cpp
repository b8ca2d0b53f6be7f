/*
 * Pays out a ladder of login rewards; the claimable rung follows from currentReward and a cooldown
 * flag, both kept in GameManager. The panel opens through the PanelQueue or by being shown from
 * elsewhere, and both routes run Opened, which redraws it. Receive credits coins or gems at once,
 * starts a sequence that only animates the pieces, and moves on to the next rung. paying_ blocks a
 * second claim while pieces fly. LoginRewardButton follows the same state through Ready and two
 * events.
 */
#include "game/retention/LoginReward.h"

#include <string>

#include "engine/core/Pace.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Renderable.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/Widget.h"
#include "engine/ui/Widgets.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/core/PoolManager.h"
#include "game/seams/Cooldowns.h"
#include "game/seams/PanelQueue.h"
#include "game/seams/Pet.h"
#include "game/ranch/CoinShowers.h"
#include "game/seams/TrackingEvent.h"
#include "game/seams/LookKind.h"
#include "game/seams/HudCounters.h"

using eng::ui::SetShown;
using eng::ui::SetText;

namespace {
int Rungs() { return static_cast<int>(game::RewardData::Instance().rewardInfos.size()); }
bool OnCooldown() {
  GameManager* gm = GameManager::Instance();
  return gm && gm->isLoginRewardOnCooldown;
}
}  // namespace

void LoginReward::Awake() {
  gameObject().world().services().Provide<LoginReward>(*this);
  gameObject().world().services().Provide<LoginRewards>(*this);
}

void LoginReward::Start() {
  Events::RegisterListener(EventID::OnLoginRewardReady, this, [this](const std::any&) { LoadUI(); });
}

void LoginReward::OnDestroy() { Events::RemoveListener(EventID::OnLoginRewardReady, this); }

// The lower bound matters as much as the upper one, because Receive uses currentReward as an array
// index after this test.
bool LoginReward::Ready() {
  GameManager* gm = GameManager::Instance();
  return gm && gm->currentReward >= 0 && gm->currentReward < Rungs() && !OnCooldown();
}

bool LoginReward::IsOpen() const { return eng::ui::IsShown(loginRewardPanel); }

void LoginReward::CheckCanShowLoginReward() {
  GameManager* gm = GameManager::Instance();
  if (gm && gm->tutorialState > 7 && gm->currentReward < Rungs()) {
    SetShown(loginRewardButton, true);
    if (!gm->isLoginRewardOnCooldown) ShowLoginRewardPanel();
  } else {
    SetShown(loginRewardButton, false);
  }
}

// Has the same condition as CheckCanShowLoginReward, since above 7 and at least 8 agree for whole
// numbers, but it does not open the panel.
void LoginReward::CheckLoginRewardIsMax() {
  GameManager* gm = GameManager::Instance();
  SetShown(loginRewardButton, gm && gm->tutorialState >= 8 && gm->currentReward < Rungs());
}

void LoginReward::ShowLoginRewardPanel() {
  GameManager* gm = GameManager::Instance();
  // Every rung taken: the ladder is over and the panel never opens again.
  if (!gm || gm->currentReward >= Rungs()) return;
  eng::Preferences::SetInt(kPanelShowed, 1);
  // The queue may run the callback later, when this component is gone, so it holds a handle and
  // tests it.
  eng::Handle<LoginReward> self(this);
  eng::Service<PanelQueue>().Open(loginRewardPanel, [self] {
    if (!self) return;
    SetShown(self->loginRewardPanel, true);
    self->Opened();
  });
}

// The panel may be shown by the HUD's own rules too: its opening is noticed here.
void LoginReward::Update() {
  bool open = IsOpen();
  if (open && !wasOpen_) Opened();
  wasOpen_ = open;
}

void LoginReward::Opened() {
  // Set here because the queue's callback also runs this: otherwise the next Update would see the
  // panel as newly open and do it all again.
  wasOpen_ = true;
  SetShown(content, true);
  ShowPet();
  LoadUI();
}

// The view draws the pet as the world does; without a pet there is nothing to show.
void LoginReward::ShowPet() {
  auto* view = dynamic_cast<eng::ui::ModelView*>(petShowCam.get());
  const eng::Renderable* look = eng::Service<Pet>().Look();
  if (view && look) game::ShowInView(*view, *look);
  SetShown(petShowCam, view && look);
}

void LoginReward::LoadUI() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  bool cooldown = OnCooldown();
  // With currentReward at 2, taken marks 0 and 1 show, and mark 2 shows as claimable unless the
  // cooldown runs.
  for (int i = 0; i < static_cast<int>(takenImages.size()); ++i) SetShown(takenImages[size_t(i)], i < gm->currentReward);
  for (int i = 0; i < static_cast<int>(canTakeImages.size()); ++i)
    SetShown(canTakeImages[size_t(i)], i == gm->currentReward && !cooldown);
  // The two buttons take turns: receive off cooldown, close during it. A running payout also hides
  // receive.
  SetShown(receiveButton, !cooldown && !paying_);
  SetShown(closeButton, cooldown);
}

void LoginReward::FixedUpdate() {
  if (!IsOpen()) return;
  Cooldowns* clock = eng::FindService<Cooldowns>();
  SetText(statusText, OnCooldown() && clock ? "Ready in: " + clock->LoginRewardTimeLeft() : "");
}

void LoginReward::Receive() {
  GameManager* gm = GameManager::Instance();
  // One claim per ready rung: a second press while the cooldown runs, or past the last rung,
  // grants nothing.
  if (!Ready() || paying_) return;
  const game::RewardInfo rung = game::RewardData::Instance().rewardInfos[size_t(gm->currentReward)];
  switch (rung.rewardType) {
    // Paid with the rung's claim: a game ended while the pieces fly keeps the rung's reward.
    case game::RewardType::Coin:
      coinRewards = rung.coinCount;
      CreditReward(eng::FindService<HudCounters>(), coinRewards, 0);
      StartSequence(CoinPayout());
      break;
    case game::RewardType::Gem:
      gemRewards = rung.gemCount;
      CreditReward(eng::FindService<HudCounters>(), 0, gemRewards);
      StartSequence(GemPayout());
      break;
    case game::RewardType::Costume: {
      auto& outfits = game::OutfitData::Instance().outfitInfos;
      for (size_t k : {size_t(1), size_t(2)})
        if (k < outfits.size()) outfits[k].isBought = true;
      Events::PostEvent(EventID::OnPlayerChooseOutfit, 1);
      CloseLoginReward();
      break;
    }
    case game::RewardType::Pet:
      CloseLoginReward();
      break;
  }
  // Raised before LoadUI and CheckLoginRewardIsMax, which read it to draw the claimed rung as
  // taken and to hide the button after the last one.
  gm->currentReward += 1;
  Events::PostEvent(EventID::OnLoginRewardReceived);
  eng::Service<Cooldowns>().SetReceiveLoginRewardTime();
  LoadUI();
  CheckLoginRewardIsMax();
  // currentReward has already moved on, so minus one names the rung just claimed: the first claim
  // logs 0.
  TrackingEvent::LogEventReceiveLoginReward(gm->currentReward - 1);
  PublisherAnalytics::Event("DailyReward", {{"Day", std::to_string(gm->currentReward - 1)}});
}

void LoginReward::CloseLoginReward() {
  SetShown(loginRewardPanel, false);
  SetShown(petShowCam, false);
}

// Worked out again for each piece, so the shower follows a player who moves. With no player the
// pieces start at (0, 1, 0).
eng::Vec3 LoginReward::PayoutPoint() const {
  eng::Vec3 at{};
  if (gameController && gameController->player) at = gameController->player->transform.position();
  return at + eng::Vec3{0, 1, 0};
}

// Animates coins that Receive has already credited. The content is hidden but the root stays
// shown, so IsOpen holds until the panel is closed; Opened brings the content back next time.
eng::Sequence LoginReward::CoinPayout() {
  paying_ = true;
  SetShown(content, false);
  const int n = flyingCoin3DCount;
  // At the default count of 25 the arguments are 20 and 25. The split's last part flies as a
  // separate piece after the loop.
  ShowerSplit split = SplitShower(coinRewards, n - 5, n);
  // A piece each 0.05 s of play, several in a long frame.
  const eng::Time& time = gameObject().world().time;
  eng::Pace pace(0.05, time.time, true);
  // The outer step only waits; k grows in the inner loop, where Take is given the number of pieces
  // left. The HUD is looked up per piece because it may go away between waits; k still grows
  // without it, so the sequence ends.
  for (int k = 0; k < split.pieces; co_await eng::Wait(pace.UntilNext()))
    for (int n = pace.Take(time.time, split.pieces - k); n > 0; --n, ++k)
      if (auto* hud = eng::FindService<HudCounters>()) SpawnCoin3D(flyingCoin3D, *hud, *this, PayoutPoint(), split.unit, false, true);
  if (auto* hud = eng::FindService<HudCounters>()) SpawnCoin3D(flyingCoin3D, *hud, *this, PayoutPoint(), split.last, true, true);
  co_await eng::Wait(0.05);
  paying_ = false;
  CloseLoginReward();
}

eng::Sequence LoginReward::GemPayout() {
  paying_ = true;
  SetShown(content, false);
  const eng::Prefab* gem = gameController ? gameController->rockPlortOpenLand : nullptr;
  const eng::Time& time = gameObject().world().time;
  eng::Pace pace(0.05, time.time, true);
  // gemRewards is itself the counter and ends at 0, unlike coinRewards, which keeps its value
  // because ShowerTotal returns it.
  for (; gemRewards > 0; co_await eng::Wait(pace.UntilNext())) {
    for (int n = pace.Take(time.time, gemRewards); n > 0; --n) {
      SpawnCreditedRock(gem, eng::FindService<HudCounters>(), PayoutPoint());
      gemRewards -= 1;
    }
  }
  co_await eng::Wait(0.05);
  paying_ = false;
  CloseLoginReward();
}

void LoginRewardButton::Start() {
  // The ready event may have been posted before this listener existed, so the first state comes
  // from Ready.
  SetShown(dot, LoginReward::Ready());
  Events::RegisterListener(EventID::OnLoginRewardReady, this, [this](const std::any&) { SetShown(dot, true); });
  Events::RegisterListener(EventID::OnLoginRewardReceived, this, [this](const std::any&) { SetShown(dot, false); });
}

void LoginRewardButton::OnDestroy() {
  Events::RemoveListener(EventID::OnLoginRewardReady, this);
  Events::RemoveListener(EventID::OnLoginRewardReceived, this);
}
