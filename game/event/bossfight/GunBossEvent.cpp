/*
 * Fires on a timer for as long as the controller is playing, and switches between two kinds of
 * bullet. Charged shots are counted, and the last of them starts the cooldown sequence, which
 * clears specialShot and raises it again after the wait. The skill's HUD panel reads that same
 * flag.
 */
#include "game/event/bossfight/GunBossEvent.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/event/bossfight/EventGameController.h"
#include "game/core/PoolManager.h"
#include "game/seams/RemoteConfig.h"
#include "game/seams/GameAudio.h"

void GunBossEvent::FixedUpdate() {
  EventGameController* c = EventGameController::Existing();
  if (!c || !c->playing) return;
  const double now = gameObject().world().time.time;
  if (now < nextShotTime) return;
  Shoot();
  // Counted from this shot, so time lost to a slow step is not made up with a burst.
  nextShotTime = now + firerate;
}

void GunBossEvent::Shoot() {
  const eng::Prefab* bullet = nullptr;
  if (specialShot) {
    // Chosen before the cooldown can clear specialShot, so the fifth shot is still a fire bullet.
    bullet = fireBullet;
    Sounds().PlaySfx("skillShot");
    if (++currentSpecialShotCount >= specialShotCount) StartSequence(SkillCooldown());
  } else {
    bullet = eng::Service<RemoteConfig>().IsNoel() ? snowBullet : waterBullet;
    Sounds().PlaySfx("normalShot");
  }
  fired += 1;
  auto* pool = PoolManager::Instance();
  if (!bullet || !pool || !shootingPoint) return;
  const eng::Vec3 from = shootingPoint->transform.position();
  // Without an aim point the gun shoots straight ahead.
  const eng::Vec3 to = target ? target->transform.position() : from + transform().forward();
  eng::Vec3 dir = to - from;
  // An aim point lying on the muzzle has no direction to normalize, so the gun's own forward is
  // used.
  dir = dir.Length() > 1e-5f ? dir.Normalized() : transform().forward();
  eng::GameObject* shot = pool->Spawn(bullet, from, eng::Quat::LookRotation(dir));
  if (!shot) return;
  if (auto* body = shot->GetComponent<eng::Rigidbody>()) {
    body->MovePosition(from);
    body->velocity = dir * bulletSpeed;
  }
}

eng::Sequence GunBossEvent::SkillCooldown() {
  if (skillEffect) skillEffect->SetActive(false);
  currentSpecialShotCount = 0;
  specialShot = false;
  co_await eng::Wait(specialSkillCD);
  specialShot = true;
  if (skillEffect) skillEffect->SetActive(true);
}
