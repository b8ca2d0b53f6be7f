#pragma once
#include "engine/core/Object.h"

namespace eng {
class Rigidbody;
}

// A carrot of the minigames: the firefly gun's shot flies straight ahead, the bunny cloud's falls.
// Whatever it misses, it goes after `liveTime` seconds.
class MinigameCarrot : public eng::Component {
 public:
  float speed = 18;  // along its forward; 0 for a falling one
  float liveTime = 3;
  double dieTime = 0;

  void OnEnable() override;
  void FixedUpdate() override;
};
