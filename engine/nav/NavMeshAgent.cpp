/*
 * Walks an object along a path from the current NavArea. SetDestination checks that the agent is
 * on the area and stores the path through Plan. Each Update then plans again if the area's version
 * has changed, picks a speed from the distance left, and moves and turns the transform. ResetPath
 * puts path, speed and velocities back to rest, and both Warp and disabling go through it.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/math/FloatMath.h"

namespace eng {
namespace {

float FlatDistance(Vec3 a, Vec3 b) { return Hypot(a.x - b.x, a.z - b.z); }

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  // The absolute value treats q and -q as one rotation. With 90 degrees to go and 30 allowed, the
  // blend below uses t = 1/3.
  float d = std::fabs(from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w);
  float angle = 2 * Acos(std::min(1.f, d)) * kRad2Deg;
  if (angle <= maxDegrees || angle < 1e-3f) return to;
  return Quat::Slerp(from, to, maxDegrees / angle).Normalized();
}

constexpr float kArrived = 1e-3f;

}  // namespace

bool NavMeshAgent::isOnNavMesh() const {
  NavArea* area = NavArea::Current();
  return isActiveAndEnabled() && area && area->IsOnArea(transform().position());
}

bool NavMeshAgent::Plan(NavArea& area, Vec3 from, Vec3 target) {
  NavPath p = area.FindPath(from, target);
  // Fails before touching any member, so the caller decides what happens to the earlier path.
  if (p.status == NavPathStatus::Invalid || p.corners.empty()) return false;
  corners_ = std::move(p.corners);
  status_ = p.status;
  // On a partial path this is the reachable end, not the point asked for.
  destination_ = corners_.back();
  // Corner 0 is the start itself, so walking begins with corner 1.
  next_ = corners_.size() > 1 ? 1 : 0;
  hasPath_ = true;
  pathVersion_ = area.version();
  // PathLeft reads corners_, next_ and hasPath_, so it has to follow their assignment.
  remaining_ = PathLeft(from);
  return true;
}

bool NavMeshAgent::SetDestination(Vec3 target) {
  NavArea* area = NavArea::Current();
  if (!isActiveAndEnabled() || !area) return false;
  Vec3 from = transform().position();
  if (!area->IsOnArea(from)) return false;
  // Kept apart from destination_ so that planning again aims at the original point, which may have
  // become reachable.
  requested_ = target;
  return Plan(*area, from, target);
}

bool NavMeshAgent::Warp(Vec3 position) {
  ResetPath();
  NavArea* area = NavArea::Current();
  Vec3 snapped;
  bool on = area && area->SamplePosition(position, 2, snapped);
  // With no ground near, the object still moves, to the exact position given.
  if (on) position = {snapped.x, snapped.y + baseOffset, snapped.z};
  transform().SetPosition(position);
  return on;
}

void NavMeshAgent::ResetPath() {
  corners_.clear();
  next_ = 0;
  hasPath_ = false;
  status_ = NavPathStatus::Invalid;
  remaining_ = 0;
  speedNow_ = 0;
  desired_ = velocity_ = {};
}

void NavMeshAgent::OnDisable() { ResetPath(); }

float NavMeshAgent::PathLeft(Vec3 from) const {
  if (!hasPath_ || next_ >= corners_.size()) return 0;
  float d = FlatDistance(from, corners_[next_]);
  for (size_t i = next_ + 1; i < corners_.size(); ++i) d += FlatDistance(corners_[i - 1], corners_[i]);
  return d;
}

void NavMeshAgent::Update() {
  NavArea* area = NavArea::Current();
  Transform& t = transform();
  Vec3 pos = t.position();
  // Off the area the agent stands still but keeps its path, and goes on once it is back.
  if (!area || !area->IsOnArea(pos)) {
    speedNow_ = 0;
    desired_ = velocity_ = {};
    return;
  }
  // The ground changed under the path (a plot opened or closed): plan again to the same point.
  if (hasPath_ && pathVersion_ != area->version() && !Plan(*area, pos, requested_)) ResetPath();
  if (!hasPath_ || isStopped) {
    speedNow_ = 0;
    desired_ = velocity_ = {};
    remaining_ = PathLeft(pos);
    return;
  }
  float dt = gameObject().world().time.deltaTime;
  while (next_ + 1 < corners_.size() && FlatDistance(pos, corners_[next_]) < kArrived) ++next_;
  remaining_ = PathLeft(pos);
  float gap = remaining_ - stoppingDistance;
  if (gap <= kArrived) {
    speedNow_ = 0;
    desired_ = velocity_ = {};
    return;
  }
  Vec3 toCorner = corners_[next_] - pos;
  toCorner.y = 0;
  Vec3 dir = toCorner.Normalized();
  // Braking example: with acceleration 8 and 0.25 units left, the speed is capped at sqrt(2 * 8 *
  // 0.25) = 2.
  float wanted = speed;
  // Braking curve of the deceleration, so the agent comes to rest at the stopping distance.
  if (autoBraking && acceleration > 0) wanted = std::min(wanted, std::sqrt(2 * acceleration * gap));
  desired_ = dir * wanted;
  if (acceleration > 0)
    speedNow_ = speedNow_ < wanted ? std::min(wanted, speedNow_ + acceleration * dt)
                                   : std::max(wanted, speedNow_ - acceleration * dt);
  else
    speedNow_ = wanted;
  velocity_ = dir * speedNow_;
  // With updatePosition off, the velocities are still computed for the caller to use.
  if (!updatePosition || dt <= 0) return;

  // Walk the distance along the corners, never past the stopping point.
  float step = std::min(speedNow_ * dt, gap);
  // Takes the last sliver at once, because braking would make the steps ever smaller.
  if (gap - step <= kArrived) step = gap;
  Vec3 p = pos;
  // Leftover distance carries past a corner: a step of 0.5 with the corner 0.2 away leaves 0.3 for
  // the next leg.
  while (step > 0 && next_ < corners_.size()) {
    float d = FlatDistance(p, corners_[next_]);
    if (d <= step) {
      p.x = corners_[next_].x;
      p.z = corners_[next_].z;
      step -= d;
      if (next_ + 1 >= corners_.size()) break;
      ++next_;
    } else {
      Vec3 v = corners_[next_] - p;
      v.y = 0;
      // d is greater than step here, hence above zero.
      p += v * (step / d);
      step = 0;
    }
  }
  // If no rectangle lies under the new point, the ground height from before the move is kept.
  p.y = area->HeightAt(p.x, p.z, pos.y - baseOffset) + baseOffset;
  t.SetPosition(p);
  remaining_ = PathLeft(p);
  if (updateRotation && speedNow_ > 1e-4f)
    t.SetRotation(RotateTowards(t.rotation(), Quat::LookRotation(dir), angularSpeed * dt));
}

}  // namespace eng
