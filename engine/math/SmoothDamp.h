#pragma once
#include <algorithm>

#include "engine/math/Vec.h"

namespace eng {

// Critically damped smoothing of a vector toward `target` over about `smoothTime` seconds;
// `velocity` is the smoothing's state, kept by the caller between steps. It never overshoots: a
// step that would carry the output past the target stops on it.
inline Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt) {
  const float T = std::max(0.0001f, smoothTime);
  const float omega = 2.f / T;
  const float x = omega * dt;
  const float k = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vec3 change = current - target;
  const Vec3 temp = (velocity + change * omega) * dt;
  velocity = (velocity - temp * omega) * k;
  Vec3 output = target + (change + temp) * k;
  if (Dot(target - current, output - target) > 0) {
    output = target;
    velocity = {};
  }
  return output;
}

}  // namespace eng
