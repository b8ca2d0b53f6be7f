/*
 * Turns trigger contacts into interface changes: objects outside playerLayer are ignored, one
 * volume drives the shop panel through NavigationPanels and the other switches showInfo on and
 * off.
 */
#include "game/event/bricks/BrickShop.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/seams/NavigationPanels.h"

void BrickShop::OnTriggerEnter(eng::Collider& other) {
  if (other.gameObject().layer == playerLayer) eng::Service<NavigationPanels>().ShowBrickShopPanel();
}

void BrickShop::OnTriggerExit(eng::Collider& other) {
  if (other.gameObject().layer == playerLayer) eng::Service<NavigationPanels>().WithdrawBrickShopPanel();
}

void CheckPlayerNearStatue::OnTriggerEnter(eng::Collider& other) {
  if (other.gameObject().layer != playerLayer || !statue || !statue->activeInHierarchy()) return;
  if (showInfo) showInfo->SetActive(true);
}

// The statue is not asked about here, so the sign goes away even if the statue vanished meanwhile.
void CheckPlayerNearStatue::OnTriggerExit(eng::Collider& other) {
  if (other.gameObject().layer == playerLayer && showInfo) showInfo->SetActive(false);
}
