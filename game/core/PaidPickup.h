#pragma once
#include "engine/core/Prefab.h"
#include "engine/math/Vec.h"

namespace eng {
class GameObject;
}

// A pickup that flies to a HUD counter. One marked credited carries a reward already in the
// record (paid when it was granted): its landing only shows it, so a game ended mid-flight loses
// nothing and nothing is paid twice.
class PaidPickup {
 public:
  virtual ~PaidPickup() = default;
  virtual void MarkCredited() = 0;
};

// A pickup popping out at `at` to show a reward already in the record; null when none could be
// made (the caller then lets its counter catch up).
eng::GameObject* SpawnCredited(const eng::Prefab* pickup, eng::Vec3 at);

// The three rock that a special slime's burst or a fishing visit drops while today's drops are
// under the daily allowance: credited now, shown flying to the counter, each counted for today.
// The rock given (0 at the allowance).
int DropCreditedRock(const eng::Prefab* rockTemplate, eng::Vec3 at);
