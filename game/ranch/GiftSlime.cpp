/*
 * Runs a gift slime from spawn to removal: it grows, spins and counts down over its head until its
 * time runs out or it falls below the ground. Enabling resets the pooled object and adds it to the
 * controller's gift count; PreRecycle is the matching exit that takes it off again.
 */
#include "game/ranch/GiftSlime.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/render/Renderable.h"
#include "engine/tween/Tween.h"
#include "game/core/GameController.h"
#include "game/core/PoolManager.h"
#include "game/ranch/Farm.h"
#include "game/ranch/Slime.h"
#include "game/seams/HudCounters.h"

namespace {
const char* const kNotice = "A gift slime! Touch it for coins";
}

void GiftSlime::Awake() {
  rigid = gameObject().GetComponent<eng::Rigidbody>();
  RefreshController(gameController);
  for (auto* child : transform().children())
    if (child->gameObject().name == "GiftLabel") label = child->gameObject().GetComponent<eng::Renderable>();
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
  // No countdown value is negative, so -1 forces the label to be written at once.
  shownSeconds_ = -1;
  ShowTimeLeft();
  // Said once as it appears, so the golden slime is not a mystery.
  eng::Service<HudCounters>().ShowNotice(kNotice, 3.f);
}

void GiftSlime::ShowTimeLeft() {
  if (!label) return;
  // Rounds up, so 26.3 s left reads 27 and 0 appears only once the time is up; the text is rebuilt
  // only when the whole second changes.
  int left = std::max(0, int(std::ceil(timeToDie - gameObject().world().time.time)));
  if (left == shownSeconds_) return;
  shownSeconds_ = left;
  label->text = "Gift! " + std::to_string(left) + "s";
}

void GiftSlime::FixedUpdate() {
  auto& time = gameObject().world().time;
  auto& t = transform();
  t.localRotation = t.localRotation * eng::Quat::AngleAxis(rotateSpeed * time.fixedDeltaTime, eng::Vec3::Up());
  ShowTimeLeft();
  if (time.time > timeToDie || t.position().y < -10) PreRecycle();
}

void GiftSlime::PreRecycle() {
  // Keeps the counts from dropping twice when removal is asked for again in the same life.
  if (removed_) return;
  removed_ = true;
  eng::Service<HudCounters>().WithdrawNotice(kNotice);  // queued behind a panel, it would speak of nothing
  if (Farm* f = farm.get()) f->giftCount -= 1;
  // A reused slime must not lower the count of its former corral.
  farm.Reset();
  if (gameController) gameController->giftCount -= 1;
  // The growth tween lasts 2 s and could otherwise outlive an early removal.
  eng::DOKill(&transform());
  PoolManager::Instance()->Recycle(&gameObject());
}
