/*
 * Flies a pooled plort to a moving goal: each enable launches it with a random push, a two-second
 * delay passes, and then each physics step steers it towards the point its subclass supplies. It
 * goes back to the pool on arrival, or as soon as there is no goal.
 */
#include "game/ranch/BarnPlort.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "game/core/EventDispatcher.h"
#include "game/core/PoolManager.h"
#include "game/ranch/Plort.h"
#include "game/seams/PlayerView.h"
#include "game/seams/GameAudio.h"

void FlyingBarnPlort::Awake() { rigid = gameObject().GetComponent<eng::Rigidbody>(); }

void FlyingBarnPlort::OnEnable() {
  isFollow = false;
  followTime = gameObject().world().time.time + 2.0;
  if (!rigid) return;
  rigid->useGravity = true;
  rigid->detectCollisions = true;
  // A reused body may still carry the speed of its last flight, so this is cleared before the
  // push.
  rigid->velocity = {};
  auto& rnd = eng::GlobalRandom();
  float x = rnd.Range(-1.f, 1.f), y = rnd.Range(0.f, 1.f), z = rnd.Range(-1.f, 1.f);
  rigid->AddForce(eng::Vec3(x * 10, y * 10, z * 10), eng::ForceMode::Force);
}

void FlyingBarnPlort::FixedUpdate() {
  if (gameObject().world().time.time <= followTime) return;
  eng::Vec3 target;
  if (!Target(target)) {
    PoolManager::Instance()->Recycle(&gameObject());
    return;
  }
  // Entered on the first homing step only, since isFollow is set just below; OnEnable restores
  // both settings for the next flight.
  if (!isFollow && rigid) {
    // In flight nothing should knock it off course.
    rigid->useGravity = false;
    rigid->detectCollisions = false;
  }
  isFollow = true;
  SteerTowards(transform(), rigid, target, flySpeed, rotateSpeed);
  // Arrived runs only here, so a plort that lost its target goes without a sound or event.
  if (eng::Distance(transform().position(), target) < 0.5f) {
    Arrived();
    PoolManager::Instance()->Recycle(&gameObject());
  }
}

bool BarnPlort::Target(eng::Vec3& out) const {
  PlayerView& player = eng::Service<PlayerView>();
  if (!player.Present()) return false;
  out = player.Position() + eng::Vec3{0, 1, 0};
  return true;
}

void BarnPlort::Arrived() {
  Sounds().PlaySfx("collectPop");
  Events::PostEvent(EventID::OnSlimeCountChange);
}

bool WorkerPlort::Target(eng::Vec3& out) const {
  if (!barn) return false;
  out = barn->transform.position() + eng::Vec3{0, 1, 0};
  return true;
}
