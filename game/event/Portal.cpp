/*
 * Sends the player to the linked portal when the trigger is entered and travel is allowed. The
 * controller's position is set first, then copied to the record, and the HUD is switched after
 * that. Last, the far collider is shut for a moment, since the player arrives at that portal and
 * could be sent straight back.
 */
#include "game/event/Portal.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/seams/RemoteConfig.h"
#include "game/seams/NavigationPanels.h"

namespace {
constexpr float kCoinsPastThreshold = 1000;
}

bool Portal::PlayerMayTravel() {
  GameManager* gm = GameManager::Instance();
  // With a remote value of 500, exactly 1500 lifetime coins is not enough. The lifetime total is
  // used, so spending does not close the portal again.
  return gm && gm->playerAllCoin > eng::Service<RemoteConfig>().CoinToShowAd() + kCoinsPastThreshold;
}

void Portal::Start() {
  if (effect) effect->SetActive(PlayerMayTravel());
  Events::RegisterListener(EventID::OnSlimeKingAvailable, this, [this](const std::any&) {
    if (effect) effect->SetActive(true);
  });
}

// The listener captures `this`, so it must not outlive the portal.
void Portal::OnDestroy() { Events::RemoveListener(EventID::OnSlimeKingAvailable, this); }

void Portal::OnTriggerEnter(eng::Collider& other) {
  if (other.gameObject().layer != playerLayer) return;
  GameController* gc = GameController::Existing();
  // The tutorial guide still leads: the portal waits until it is gone.
  if (!gc || gc->indicator || !PlayerMayTravel()) return;
  if (nextPortal && gc->player) {
    const eng::Vec3 to = nextPortal->transform.position();
    gc->player->transform.SetPosition(to);
    // The body is moved along with the transform, and its velocity cleared so no momentum carries
    // over to the arrival.
    if (auto* body = gc->player->GetComponent<eng::Rigidbody>()) {
      body->velocity = {0, 0, 0};
      body->MovePosition(to);
    }
  }
  if (nextIslandId == 0 || nextIslandId == 1)
    gc->playerPosition = nextIslandId == 1 ? PlayerPosition::EventIsland : PlayerPosition::Base;
  // The record follows, so a game saved on either island starts again where the player stood.
  if (GameManager* gm = GameManager::Instance()) gm->playerPosition = gc->playerPosition;
  eng::Service<NavigationPanels>().ChangeIsland(nextIslandId == 1);
  if (eng::Collider* far = nextCollider.get()) {
    far->SetEnabled(false);
    eng::Handle<eng::Collider> reopen = nextCollider;
    // Linked to the far object and holding only a handle, so the call does not touch a destroyed
    // collider.
    eng::DelayedCall(kReopenSeconds, [reopen] {
      if (eng::Collider* c = reopen.get()) c->SetEnabled(true);
    }).SetLink(&far->gameObject());
  }
}
