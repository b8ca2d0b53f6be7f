#pragma once
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Sequence.h"

// The player's gun: it fires at its aim point on its own while the fight runs, five fire shots
// while its skill is charged, then the event's plain bullets while the skill recharges.
class GunBossEvent : public eng::Component {
 public:
  float bulletSpeed = 30;
  float firerate = 0.25f;
  bool specialShot = true;
  int specialShotCount = 5;
  int currentSpecialShotCount = 0;
  float specialSkillCD = 8;
  double nextShotTime = 0;
  eng::Handle<eng::GameObject> shootingPoint, target, skillEffect;
  const eng::Prefab* fireBullet = nullptr;
  const eng::Prefab* waterBullet = nullptr;
  const eng::Prefab* snowBullet = nullptr;
  int fired = 0;  // the "Fire" trigger's count, for the shells

  void Shoot();
  void FixedUpdate() override;

 private:
  eng::Sequence SkillCooldown();
};
