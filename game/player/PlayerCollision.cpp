#include "game/player/PlayerCollision.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/format/Format.h"
#include "engine/physics/Collider.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameManager.h"
#include "game/player/CharacterBoy.h"
#include "game/player/PlayerController.h"
#include "game/core/GameController.h"
#include "game/player/CameraController.h"
#include "game/seams/TutorialGuide.h"
#include "game/ranch/Farm.h"
#include "game/ranch/Land.h"
#include "game/seams/HudCounters.h"

namespace {
// Each frame of the drain raises the loop's pitch a little, up to this.
constexpr float kPitchStep = 0.02f;
constexpr float kMaxPitch = 2.0f;
}  // namespace

bool PlayerCollision::LandAcceptsPayment(const Land& l) const {
  TutorialGuide* guide = eng::FindService<TutorialGuide>();
  if (!guide) return true;
  return (guide->tutState == TutorialState::OpenShop && l.tutorialLandIndex == 0) ||
         (guide->tutState == TutorialState::OpenLand && l.tutorialLandIndex == 1) ||
         (guide->tutState == TutorialState::OpenUpLand && l.tutorialLandIndex == 2);
}

void PlayerCollision::Awake() {
  gameObject().world().services().Provide<PlayerCollision>(*this);
  gameObject().world().services().Provide<PlayerView>(*this);
}

void PlayerCollision::Walk() {
  if (playerController) playerController->Walk();
}
void PlayerCollision::ShowJoystick(bool shown) {
  if (auto* p = gameObject().GetComponent<PlayerController>()) p->ShowJoystick(shown);
}

void PlayerCollision::OnTriggerEnter(eng::Collider& other) { EnterVolume(other.gameObject()); }
void PlayerCollision::OnTriggerExit(eng::Collider& other) { ExitVolume(other.gameObject()); }

void PlayerCollision::EnterVolume(eng::GameObject& other) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (other.layer == landLayer) {
    Land* l = other.GetComponentInParent<Land>();
    if (!l || !l->landInfo || !LandAcceptsPayment(*l)) return;
    land.Reset(l);
    if (gm->playerCoin > 0 || gm->playerRock >= 1) {
      bool signShown = l->textObj && l->textObj->activeSelf();
      if (signShown && l->landInfo->landIndex.currentPrice > 0) GetLandByCoin();
      else if (signShown && l->landInfo->landIndex.currentPrice <= 0) GetLandByRock();
    }
  } else if (other.layer == farmLayer) {
    Farm* f = other.GetComponentInParent<Farm>();
    if (!f) return;
    farm.Reset(f);
    // The step gate belongs to the guide: without one nothing would ever raise the step.
    if (!eng::FindService<TutorialGuide>() || gm->tutorialState >= 1) {
      eng::Service<HudActions>().ShowButton(static_cast<int>(f->state()));
    }
  }
}

void PlayerCollision::ExitVolume(eng::GameObject& other) {
  if (other.layer == landLayer) {
    // Volumes of neighbouring plots overlap at their edges: leaving another plot's volume must
    // not end the payment for the plot the player still stands on.
    Land* left = other.GetComponentInParent<Land>();
    if (land && left && left != land.get()) return;
    if (!eng::FindService<TutorialGuide>()) {
      StopGetLandByCoin();
      StopGetLandByRock();
    } else if (land) {
      StopGetLandByCoin();
      StopGetLandByRock();
      land.Reset();
    }
  } else if (other.layer == farmLayer) {
    // Only the corral the player is in; a neighbour's volume edge must not end the action.
    Farm* f = other.GetComponentInParent<Farm>();
    if (f && farm && farm.get() != f) return;
    if (playerController && (playerController->isHoldGun || playerController->isToss)) playerController->Walk();
    eng::Service<HudActions>().HideAllButton();
    farm.Reset();
  }
}

void PlayerCollision::GetLandByCoin() {
  GameManager* gm = GameManager::Instance();
  if (!land || !gm) return;
  isBuyingLandByCoin = true;
  startPlayerCoin = gm->playerCoin;
  startLandCoin = land->landInfo->landIndex.currentPrice;
  auto& audio = gameObject().world().audio();
  audio.PlayLoop("unlock_pop");
}

void PlayerCollision::StopGetLandByCoin() {
  coinParam = 0;
  isBuyingLandByCoin = false;
  gameObject().world().audio().StopLoop();
}

void PlayerCollision::GetLandByRock() { isBuyingLandByRock = true; }

void PlayerCollision::StopGetLandByRock() {
  isBuyingLandByRock = false;
  if (!land || !land->landInfo) return;
  auto& r = land->landInfo->landIndex;
  // The volume is switched off once the plot is open, so an open plot is never opened twice.
  if (r.currentPrice <= 0 && r.currentRock <= 0 && land->landCollider && land->landCollider->activeSelf()) {
    land->OnLandOpen();
    auto& audio = gameObject().world().audio();
    audio.StopLoop();
    audio.PlayOneShot("unlock_ting");
  }
}

void PlayerCollision::Update() {
  const double now = gameObject().world().time.time;
  if (!isBuyingLandByCoin && !isBuyingLandByRock) {
    drainPace_.Restart(now);
    CoinDrain();
    return;
  }
  // The drain takes a step per sixtieth of a second of play, several in a long frame, so a plot
  // costs the same time on a slow phone. A rock drain started by a coin step takes its first rock
  // on the next step, so a plot without a rock price opens a step after its coins are paid.
  for (int n = drainPace_.Due(now); n > 0; --n) {
    bool rockRunning = isBuyingLandByRock;
    CoinDrain();
    if (rockRunning) RockDrain();
  }
}

void PlayerCollision::CoinDrain() {
  if (!isBuyingLandByCoin) {
    coinParam = 0;
    return;
  }
  GameManager* gm = GameManager::Instance();
  if (!gm || !land || !land->landInfo) {
    StopGetLandByCoin();
    return;
  }
  auto& r = land->landInfo->landIndex;
  if (gm->playerCoin > 0 && r.currentPrice > 0 && gm->gameState == GameState::Playing) {
    if (gm->playerCoin >= r.currentPrice) {
      r.currentPrice = std::clamp(r.currentPrice - coinParam, 0.f, land->basePrice);
      gm->wallet.Set(Currency::Coin, startPlayerCoin - (startLandCoin - r.currentPrice));
      if (r.currentPrice == 0) GetLandByRock();
    } else {
      gm->wallet.Take(Currency::Coin, coinParam);
      r.currentPrice = startLandCoin - (startPlayerCoin - gm->playerCoin);
    }
    coinParam += 1;
    land->currentPriceText = eng::fmt::SignText(r.currentPrice);
    land->WriteLabels();
    auto& audio = gameObject().world().audio();
    audio.SetLoopPitch(std::min(kMaxPitch, audio.sfxLoop().pitch() + kPitchStep));
  } else {
    StopGetLandByCoin();
  }
  Events::PostEvent(EventID::OnCoinChange);
}

void PlayerCollision::RockDrain() {
  if (!isBuyingLandByRock) return;
  GameManager* gm = GameManager::Instance();
  if (!gm || !land || !land->landInfo) {
    isBuyingLandByRock = false;
    return;
  }
  auto& r = land->landInfo->landIndex;
  if (gm->playerRock > 0 && r.currentRock > 0 && gm->gameState == GameState::Playing) {
    bool enough = gm->playerRock >= r.currentRock;
    gm->wallet.Take(Currency::Rock, 1);
    r.currentRock -= 1;
    if (enough && r.currentRock == 0) StopGetLandByRock();
    land->WriteLabels();
  } else {
    StopGetLandByRock();
  }
  Events::PostEvent(EventID::OnRockChange);
}

const CorralTargets* PlayerCollision::CorralAim() const { return farm.get(); }

bool PlayerCollision::ModelShown() const {
  const PlayerController* p = gameObject().GetComponent<PlayerController>();
  return p && p->characterBoy && p->characterBoy->gameObject().activeInHierarchy();
}

void PlayerCollision::ShowModel(bool shown) {
  if (PlayerController* p = gameObject().GetComponent<PlayerController>())
    if (p->characterBoy) p->characterBoy->gameObject().SetActive(shown);
}
