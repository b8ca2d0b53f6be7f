/*
 * Launches a pooled carrot sideways when it is enabled, lets a magnet pull farm carrots, and
 * recycles each one when its time is up.
 */
#include "game/ranch/Carrot.h"

#include "engine/physics/Physics.h"
#include "engine/random/Random.h"
#include "game/core/PoolManager.h"

void Carrot::Awake() { rigid = gameObject().GetComponent<eng::Rigidbody>(); }

void Carrot::OnEnable() {
  auto& world = gameObject().world();
  if (rigid) rigid->velocity = {};
  if (forceOnStart && rigid) {
    eng::Vec3 dir = transform().right() * (isRight ? 1.f : -1.f);
    rigid->AddForce(dir * (speed * eng::GlobalRandom().Range(1.f, 1.2f)), eng::ForceMode::Impulse);
  }
  // Set on each enable, so a carrot reused from the pool gets a full lifetime.
  dieTime = world.time.time + liveTime;
}

void Carrot::FixedUpdate() {
  if (gameObject().world().time.time > dieTime) PoolManager::Instance()->Recycle(&gameObject());
}

void Carrot::OnTriggerEnter(eng::Collider& other) {
  if (!isFarmCarrot || other.gameObject().layer != carrotMagnetLayer || !rigid) return;
  // Normalizing makes the pull equally strong at any distance.
  eng::Vec3 dir = (other.transform().position() - transform().position()).Normalized();
  rigid->AddForce(dir * speed, eng::ForceMode::Impulse);
}
