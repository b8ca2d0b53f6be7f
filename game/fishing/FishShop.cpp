/*
 * Publishes through isFishShopOpened whether the shop stands, and places the guide pointer until
 * the shop appears. The event posted then makes the bridge drop its waiting time.
 */
#include "game/fishing/FishShop.h"

#include "engine/core/World.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameController.h"
#include "game/player/GuidePointer.h"

void FishShop::OnEnable() {
  if (GameController* gc = GameController::Existing()) gc->isFishShopOpened = true;
}

void FishShop::OnDisable() {
  if (GameController* gc = GameController::Existing()) gc->isFishShopOpened = false;
}

void FishShopCheckOpen::OnEnable() {
  eng::GameObject* pointer = fishShopIndicator.get();
  if (!pointer || !pointer->activeInHierarchy()) return;
  Events::PostEvent(EventID::OnFishShopOpen);
  gameObject().world().Destroy(pointer);
  // With the handle cleared, a later enable returns at the first check, so one pointer posts the
  // event once.
  fishShopIndicator.Reset();
}

void FishShopIndicator::FixedUpdate() {
  if (!player || !fishShop) return;
  PlaceGuidePointer(transform(), rotateObj.get(), player->transform.position(), fishShop->transform.position(), kNear, 4, 3,
                    horizontalAngle, direction);
}
