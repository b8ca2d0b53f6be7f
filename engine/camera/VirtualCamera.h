#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"  // the handles' bodies live there
#include "engine/math/Vec.h"

namespace eng {

// Where a camera stands, where it looks and how wide it sees (vertical field of view, degrees).
struct CameraPose {
  Vec3 position{};
  Quat rotation{};
  float fieldOfView = 60;
};

// One camera shot. Live while its object is active and it is enabled; the rig shows the shot of
// highest priority and, among equals, the one made live last. Its name is its object's name.
// Following: the shot stands at the followed object's position plus `followOffset` (world axes);
// looking: it turns to face the look-at object. Without either it keeps its own transform's pose.
class VirtualCamera : public Component {
 public:
  int priority = 10;
  Handle<GameObject> follow;
  Handle<GameObject> lookAt;
  Vec3 followOffset{0, 8, -8};
  float fieldOfView = 60;
  // Per axis, roughly the seconds the shot takes to catch up with its target; 0 follows rigidly.
  Vec3 damping{};
  // The followed object may wander this far (on the ground plane) before the shot moves.
  float deadZone = 0;
  // Seconds of the blend into this shot; below 0 the rig's default.
  float blendTime = -1;

  void Follow(GameObject* target);
  void LookAt(GameObject* target);
  const std::string& Name() const;
  bool isLive() const { return isActiveAndEnabled(); }
  // Counts as made live now (showing an already shown shot does not), so it wins among equals.
  void Prioritize();
  // The pose worked out at the rig's last update.
  const CameraPose& State() const { return state_; }
  uint64_t activation() const { return activation_; }

  // Called by the rig once per frame, before it picks the shot.
  void UpdateState(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class CameraRig;
  CameraPose state_;
  Vec3 tracked_{};
  bool tracking_ = false;  // false: jump straight onto the target at the next update
  uint64_t activation_ = 0;
};

}  // namespace eng
