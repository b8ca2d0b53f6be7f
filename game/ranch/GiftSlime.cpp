#include "game/ranch/GiftSlime.h"

#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "game/core/GameController.h"
#include "game/core/PoolManager.h"
#include "game/ranch/Farm.h"
#include "game/ranch/Slime.h"

void GiftSlime::Awake() {
  rigid = gameObject().GetComponent<eng::Rigidbody>();
  RefreshController(gameController);
}

void GiftSlime::OnEnable() {
  RefreshController(gameController);
  removed_ = false;
  timeToDie = gameObject().world().time.time + liveTime;
  transform().localScale = {1, 1, 1};
  eng::DOScale(transform(), 1.5f, 2.f);
  if (rigid) rigid->velocity = {};
  AppearancePush(rigid, 20);
  RefreshController(gameController);
  if (gameController) gameController->giftCount += 1;
}

void GiftSlime::FixedUpdate() {
  auto& time = gameObject().world().time;
  auto& t = transform();
  t.localRotation = t.localRotation * eng::Quat::AngleAxis(rotateSpeed * time.fixedDeltaTime, eng::Vec3::Up());
  if (time.time > timeToDie || t.position().y < -10) PreRecycle();
}

void GiftSlime::PreRecycle() {
  if (removed_) return;
  removed_ = true;
  if (Farm* f = farm.get()) f->giftCount -= 1;
  farm.Reset();
  if (gameController) gameController->giftCount -= 1;
  eng::DOKill(&transform());
  PoolManager::Instance()->Recycle(&gameObject());
}
