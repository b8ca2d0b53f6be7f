#pragma once
#include "engine/core/Object.h"

// The aiming camera: the on-screen stick turns it (and the gun's aim point with it) while the
// fight runs, its pitch held within 25 degrees; otherwise it watches the boss.
class CamControlBossEvent : public eng::Component {
 public:
  static constexpr float kMaxPitch = 25;
  float controlSensitivity = 60;  // degrees a second at a full push
  float rotateX = 0;
  float pitch = 0, yaw = 0;

  void Start() override;
  void Update() override;
};
