#pragma once
#include "engine/core/Object.h"

// Returns its object to the pool a fixed time after it was spawned.
class AutoRecycle : public eng::Component {
 public:
  float liveTime = 1;
  double recycleTime = 0;
  void OnEnable() override;
  void FixedUpdate() override;
};
