/*
 * Works out the pose of one camera shot from the objects it follows and looks at. Going live
 * registers the shot with the world's camera rig and computes a first pose; later updates move the
 * shot's own transform and store the pose for the rig. The smoothed follow point is kept without
 * the offset, and clearing the tracking flag makes the next update jump onto the target.
 */
#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include "engine/camera/CameraRig.h"
#include "engine/core/World.h"
#include "engine/math/FloatMath.h"

namespace eng {
namespace {

float Damp(float current, float goal, float seconds, float dt) {
  if (seconds <= 0 || dt <= 0) return goal;
  // With seconds 0.5 and dt 0.5 this covers 1 - 1/e, about 63 % of the gap. For a fixed goal, two
  // half steps land where one full step does, so the frame rate does not matter.
  return current + (goal - current) * (1 - Exp(-dt / seconds));
}

}  // namespace

void VirtualCamera::Follow(GameObject* target) {
  follow.Reset(target);
  tracking_ = false;
}

void VirtualCamera::LookAt(GameObject* target) { lookAt.Reset(target); }

const std::string& VirtualCamera::Name() const { return gameObject().name; }

void VirtualCamera::OnEnable() {
  // A shot that goes live frames its target at once, so the blend into it ends on the real framing.
  tracking_ = false;
  gameObject().world().cameras().Register(this);
  UpdateState(0);
}

void VirtualCamera::Prioritize() {
  if (isLive()) gameObject().world().cameras().Register(this);
}

void VirtualCamera::OnDisable() { gameObject().world().cameras().Unregister(this); }

void VirtualCamera::UpdateState(float dt) {
  Transform& self = transform();
  Vec3 position = self.position();
  Quat rotation = self.rotation();
  if (GameObject* target = follow.get()) {
    Vec3 goal = target->transform.position();
    if (!tracking_) {
      tracked_ = goal;
      tracking_ = true;
    }
    if (deadZone > 0) {
      float dx = goal.x - tracked_.x, dz = goal.z - tracked_.z;
      float d = std::sqrt(dx * dx + dz * dz);
      // Inside the zone the shot holds still; outside it is pulled to the zone's edge.
      float keep = d > deadZone ? deadZone / d : 1;
      // With deadZone 2 and the target 5 away, keep is 0.4: the goal ends 3 from the tracked
      // point, 2 short of the target. Height is not held back.
      goal.x -= dx * keep;
      goal.z -= dz * keep;
    }
    tracked_ = {Damp(tracked_.x, goal.x, damping.x, dt), Damp(tracked_.y, goal.y, damping.y, dt),
                Damp(tracked_.z, goal.z, damping.z, dt)};
    position = tracked_ + followOffset;
    self.SetPosition(position);
  }
  if (GameObject* target = lookAt.get()) {
    Vec3 d = target->transform.position() - position;
    // A target at the shot's own position gives no direction, so the old rotation stays.
    if (d.SqrLength() > 1e-10f) {
      rotation = Quat::LookRotation(d);
      self.SetRotation(rotation);
    }
  }
  state_ = {position, rotation, fieldOfView};
}

}  // namespace eng
