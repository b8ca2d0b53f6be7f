/*
 * Keeps a trigger collider off for a short delay after each enable, then opens the gift panel when
 * something on the player's layer enters it.
 */
#include "game/ranch/CheckGiftNearPlayer.h"

#include "engine/physics/Collider.h"
#include "game/core/GameController.h"
#include "game/ranch/GiftSlime.h"
#include "game/seams/HudPanels.h"

void CheckGiftNearPlayer::Awake() {
  col = gameObject().GetComponent<eng::Collider>();
  // A gift assigned beforehand is kept; otherwise it is looked up among the parents.
  if (!gift) gift.Reset(gameObject().GetComponentInParent<GiftSlime>());
  RefreshController(gameController);
}

void CheckGiftNearPlayer::OnEnable() {
  RefreshController(gameController);
  // Switched off before the wait starts, so a player already standing here does not open the panel
  // at once.
  if (col) col->SetEnabled(false);
  StartSequence(Arm());
}

eng::Sequence CheckGiftNearPlayer::Arm() {
  co_await eng::Wait(oneSecond);
  if (col) col->SetEnabled(true);
}

void CheckGiftNearPlayer::OnTriggerEnter(eng::Collider& other) {
  if (other.gameObject().layer != playerLayer || !gift) return;
  HudPanels& panels = eng::Service<HudPanels>();
  panels.ShowGiftPanel(*gift);
  // Touched while the panel could not open (a hatch, another offer): the next touch may open it.
  if (col && panels.IsGiftPanelOpen()) col->SetEnabled(false);
}
