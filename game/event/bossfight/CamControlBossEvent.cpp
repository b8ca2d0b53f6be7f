/*
 * Turns the camera from two angles, yaw and pitch, kept in degrees. While the controller is
 * playing, the stick changes the angles and the rotation is rebuilt from them; before that, and
 * while slimes remain, the camera is pointed at the boss and the angles are read back from it.
 */
#include "game/event/bossfight/CamControlBossEvent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/math/FloatMath.h"
#include "game/event/bossfight/EventGameController.h"
#include "game/event/bossfight/SlimeBossEvent.h"

namespace {
// Brings an angle into (-180, 180]: 350 becomes -10, and -190 becomes 170.
float Wrap(float degrees) {
  float a = std::fmod(degrees, 360.f);
  if (a <= -180) a += 360;
  if (a > 180) a -= 360;
  return a;
}
}  // namespace

void CamControlBossEvent::Start() {
  const eng::Vec3 f = transform().forward();
  // Yaw runs from +z toward +x, so a forward of (1, 0, 0) gives 90. Pitch is negative when looking
  // up: a forward y of 0.5 gives -30.
  yaw = eng::Atan2(f.x, f.z) * 57.29578f;
  pitch = -eng::Asin(f.y) * 57.29578f;
}

void CamControlBossEvent::Update() {
  EventGameController* c = EventGameController::Existing();
  if (!c) return;
  auto& world = gameObject().world();
  if (c->playing) {
    const eng::Vec2 stick = world.input.joystick();
    rotateX = stick.y;
    pitch = Wrap(pitch);
    float dPitch = -rotateX * controlSensitivity * world.time.deltaTime;
    // Past the limit only a push back toward level is taken.
    if ((pitch >= kMaxPitch && dPitch > 0) || (pitch <= -kMaxPitch && dPitch < 0)) dPitch = 0;
    pitch = std::clamp(pitch + dPitch, -kMaxPitch, kMaxPitch);
    yaw += stick.x * controlSensitivity * world.time.deltaTime;
    transform().SetRotation(eng::Quat::Euler(pitch, yaw, 0));
  } else if (!c->slimes.empty()) {
    if (SlimeBossEvent* boss = c->boss.get(); boss && boss->center) {
      transform().LookAt(boss->center->transform.position());
      // Reading the angles back lets the stick carry on from this view when play begins, instead
      // of from stale values.
      Start();
    }
  }
}
