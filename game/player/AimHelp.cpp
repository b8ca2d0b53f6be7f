#include "game/player/AimHelp.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/FloatMath.h"

namespace aim {

namespace {
constexpr float kFenceMargin = 0.3f, kLeastFloor = 1.0f;
eng::Vec3 Flat(eng::Vec3 v) { return {v.x, 0, v.z}; }
}  // namespace

float TurnTo(eng::Vec3 from, eng::Vec3 facing, eng::Vec3 to) {
  eng::Vec3 f = Flat(facing), d = Flat(to - from);
  if (f.Length() < 1e-6f || d.Length() < 1e-6f) return 0;
  return eng::Atan2(f.z * d.x - f.x * d.z, f.x * d.x + f.z * d.z) * eng::kRad2Deg;
}

std::optional<eng::Vec3> Pick(eng::Vec3 from, eng::Vec3 facing, const std::vector<eng::Vec3>& targets, float coneHalfDegrees) {
  std::optional<eng::Vec3> best;
  float bestDistance = std::numeric_limits<float>::max();
  for (const eng::Vec3& t : targets) {
    float distance = Flat(t - from).Length();
    if (std::fabs(TurnTo(from, facing, t)) > coneHalfDegrees || distance >= bestDistance) continue;
    best = t;
    bestDistance = distance;
  }
  return best;
}

// The ray against the square, slab by slab: the part of [0, reach] where it is over the floor,
// kept a little inside the fences.
bool LandsInPen(eng::Vec3 muzzle, eng::Vec3 direction, eng::Vec3 centre, float half, float reach) {
  eng::Vec3 d = Flat(direction);
  if (d.Length() < 1e-6f) return std::fabs(muzzle.x - centre.x) < half && std::fabs(muzzle.z - centre.z) < half;
  d = d.Normalized();
  half -= kFenceMargin;
  float enter = 0, leave = reach;
  const float start[2] = {muzzle.x - centre.x, muzzle.z - centre.z};
  const float step[2] = {d.x, d.z};
  for (int axis = 0; axis < 2; ++axis) {
    if (std::fabs(step[axis]) < 1e-6f) {
      if (std::fabs(start[axis]) >= half) return false;
      continue;
    }
    float a = (-half - start[axis]) / step[axis], b = (half - start[axis]) / step[axis];
    enter = std::max(enter, std::min(a, b));
    leave = std::min(leave, std::max(a, b));
  }
  // A graze across a corner comes down outside it: the flight must cross a good stretch of floor.
  return leave - enter >= kLeastFloor;
}

}  // namespace aim
