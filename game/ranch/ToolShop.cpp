#include "game/ranch/ToolShop.h"

#include "engine/physics/Collider.h"
#include "game/player/WorldLinks.h"
#include "game/ui/PlayCanvas.h"

void ToolShop::OnTriggerEnter(eng::Collider& other) { EnterVolume(other.gameObject()); }

void ToolShop::EnterVolume(eng::GameObject& other) {
  if (other.layer != playerLayer) return;
  if (PlayCanvas* hud = ranch::Canvas()) hud->ShowToolShopPanel();
}
