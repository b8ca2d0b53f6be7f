/*
 * Turns the player's layer crossing the door trigger into HUD calls: entering asks for the upgrade
 * panel, leaving withdraws the request, and other layers are ignored.
 */
#include "game/ranch/ToolShop.h"

#include "engine/physics/Collider.h"
#include "game/core/GameController.h"
#include "game/ranch/Farm.h"
#include "game/ranch/HatchableEgg.h"
#include "game/seams/HudCounters.h"

void ToolShop::OnTriggerEnter(eng::Collider& other) { EnterVolume(other.gameObject()); }

void ToolShop::EnterVolume(eng::GameObject& other) {
  if (other.layer != playerLayer) return;
  eng::Service<HudActions>().ShowToolShopPanel();
}

void ToolShop::OnTriggerExit(eng::Collider& other) {
  if (other.gameObject().layer != playerLayer) return;
  eng::Service<HudActions>().WithdrawToolShopPanel();
}
