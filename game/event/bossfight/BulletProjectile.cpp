/*
 * Carries a pooled bullet through one flight: enabling it resets its state and starts the expiry
 * clock, fixed steps trace its path, and a trigger contact or the clock ends it through Recycle.
 */
#include "game/event/bossfight/BulletProjectile.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/event/bossfight/SlimeBossEvent.h"
#include "game/core/PoolManager.h"

void BulletProjectile::OnEnable() {
  gone_ = false;
  previousPosition = lastImpact = transform().position();
  // Deactivation stops the sequence, so a bullet taken again from the pool gets a fresh clock.
  StartSequence(Expire());
}

eng::Sequence BulletProjectile::Expire() {
  co_await eng::Wait(uptime);
  Recycle();
}

void BulletProjectile::FixedUpdate() {
  const eng::Vec3 now = transform().position();
  eng::RaycastHit hit;
  // The segment covered since the last step is traced, because a fast bullet can already be inside
  // a volume when the trigger fires; the traced point is where the hit effect goes.
  if (eng::Physics::Linecast(previousPosition, now, hit, ~ignoreLayers, true)) lastImpact = hit.point;
  previousPosition = now;
}

void BulletProjectile::OnTriggerEnter(eng::Collider& other) {
  // Entering two volumes at once must not deal damage or show the effect twice.
  if (gone_) return;
  if (other.gameObject().layer == 0)
    if (auto* boss = other.gameObject().GetComponent<SlimeBossEvent>()) boss->TakeDamage(damage);
  if (hitEffect) {
    eng::GameObject* fx = hitEffect->Instantiate(gameObject().world(), nullptr);
    fx->transform.SetPosition(lastImpact);
  }
  Recycle();
}

void BulletProjectile::Recycle() {
  if (gone_) return;
  gone_ = true;
  if (auto* pool = PoolManager::Instance()) pool->Recycle(&gameObject());
}
