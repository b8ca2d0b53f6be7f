#pragma once
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Sequence.h"
#include "engine/math/Vec.h"

// A shot of the gun: it flies until it enters a volume (the boss takes its damage) or its time is
// up, and goes back to the pool either way. Its clock starts again at every spawn.
class BulletProjectile : public eng::Component {
 public:
  float uptime = 8;
  float damage = 10;
  eng::Vec3 previousPosition{}, lastImpact{};
  uint32_t ignoreLayers = 0;
  const eng::Prefab* hitEffect = nullptr;

  void OnEnable() override;
  void FixedUpdate() override;
  void OnTriggerEnter(eng::Collider& other) override;

 private:
  eng::Sequence Expire();
  void Recycle();
  bool gone_ = false;
};
