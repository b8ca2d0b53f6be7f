#include "game/fishing/FlockUnit.h"

#include <algorithm>
#include <cmath>

#include "engine/math/FloatMath.h"
#include "engine/math/SmoothDamp.h"
#include "engine/physics/Physics.h"
#include "game/fishing/Flock.h"
#include "game/fishing/Hook.h"

using eng::Vec3;

const char* FishStateName(FishState s) {
  switch (s) {
    case FishState::Idle: return "Idle";
    case FishState::Follow: return "Follow";
    case FishState::Bitten: return "Bitten";
    case FishState::Caught: return "Caught";
  }
  return "Idle";
}

namespace {
constexpr float kRad2Deg = 57.2957795f;
// Closer than this to the bite point the fish bites.
constexpr float kBiteReach = 0.1f;
// A fish on the hook hangs this far short of the bite point.
constexpr float kStickGap = 0.01f;

void Face(eng::Transform& t, Vec3 direction) {
  if (direction.SqrLength() > 1e-12f) t.SetRotation(eng::Quat::LookRotation(direction));
}
}  // namespace

void FlockUnit::Awake() { myTransform = &transform(); }

bool FlockUnit::IsInFOV(Vec3 position) const {
  Vec3 to = position - myTransform->position();
  if (to.SqrLength() < 1e-12f) return true;
  float c = std::clamp(eng::Dot(myTransform->forward().Normalized(), to.Normalized()), -1.f, 1.f);
  return eng::Acos(c) * kRad2Deg <= FOVAngle;
}

// Every other fish counts, whatever its state: one on the hook still draws the school.
void FlockUnit::FindNeighbours(const Flock& flock) {
  cohesionNeighbours.clear();
  avoidanceNeighbours.clear();
  aligementNeighbours.clear();
  const Vec3 here = myTransform->position();
  const float c2 = flock.cohesionDistance() * flock.cohesionDistance();
  const float v2 = flock.avoidanceDistance() * flock.avoidanceDistance();
  const float a2 = flock.aligementDistance() * flock.aligementDistance();
  for (const auto& h : flock.allUnits) {
    FlockUnit* other = h.get();
    if (!other || other == this) continue;
    float d2 = (other->myTransform->position() - here).SqrLength();
    if (d2 <= c2) cohesionNeighbours.push_back(other);
    if (d2 <= v2) avoidanceNeighbours.push_back(other);
    if (d2 <= a2) aligementNeighbours.push_back(other);
  }
}

Vec3 FlockUnit::CohesionVector() const {
  Vec3 sum{};
  int seen = 0;
  for (FlockUnit* n : cohesionNeighbours) {
    Vec3 p = n->myTransform->position();
    if (!IsInFOV(p)) continue;
    sum = sum + p;
    ++seen;
  }
  if (seen == 0) return {};
  return (sum / float(seen) - myTransform->position()).Normalized();
}

Vec3 FlockUnit::AvoidanceVector() const {
  Vec3 sum{};
  int seen = 0;
  const Vec3 here = myTransform->position();
  for (FlockUnit* n : avoidanceNeighbours) {
    Vec3 p = n->myTransform->position();
    if (!IsInFOV(p)) continue;
    sum = sum + (here - p);
    ++seen;
  }
  if (seen == 0) return {};
  return (sum / float(seen)).Normalized();
}

Vec3 FlockUnit::AligementVector() const {
  const Vec3 own = myTransform->forward();
  Vec3 sum = own;
  int seen = 0;
  for (FlockUnit* n : aligementNeighbours) {
    if (!IsInFOV(n->myTransform->position())) continue;
    sum = sum + n->myTransform->forward();
    ++seen;
  }
  if (seen == 0) return own;
  return (sum / float(seen)).Normalized();
}

Vec3 FlockUnit::BoundsVector(const Flock& flock) const {
  Vec3 offset = flock.transform().position() - myTransform->position();
  return offset.Length() >= 0.9f * flock.boundsDistance() ? offset.Normalized() : Vec3{};
}

Vec3 FlockUnit::ObstacleVector(const Flock& flock) const {
  eng::RaycastHit hit;
  if (!eng::Physics::Raycast(myTransform->position(), myTransform->forward(), hit, flock.obstacleDistance(), obstacleMask))
    return {};
  return BestEscapeDirection(flock);
}

// The first clear direction wins at once; when none is clear, the one whose obstacle is farthest.
Vec3 FlockUnit::BestEscapeDirection(const Flock& flock) const {
  Vec3 best{};
  float bestDistance = -2147483648.f;
  const Vec3 here = myTransform->position();
  for (Vec3 local : directionsToCheckWhenAvoidingObstacles) {
    Vec3 dir = myTransform->rotation() * local.Normalized();
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(here, dir, hit, flock.obstacleDistance(), obstacleMask)) return dir.Normalized();
    float d2 = (hit.point - here).SqrLength();
    if (d2 > bestDistance) {
      best = dir;
      bestDistance = d2;
    }
  }
  return best.Normalized();
}

void FlockUnit::MoveUnit(float dt) {
  Flock* flock = assignedFlock.get();
  if (!flock || !myTransform) return;
  FindNeighbours(*flock);
  if (!cohesionNeighbours.empty()) {
    float sum = 0;
    for (FlockUnit* n : cohesionNeighbours) sum += n->speed;
    speed = std::clamp(sum / float(cohesionNeighbours.size()), flock->minSpeed(), flock->maxSpeed());
  }
  lastCohesion = cohesionNeighbours.empty() ? Vec3{} : CohesionVector();
  lastAvoidance = avoidanceNeighbours.empty() ? Vec3{} : AvoidanceVector();
  lastAlignment = aligementNeighbours.empty() ? myTransform->forward() : AligementVector();
  lastBounds = BoundsVector(*flock);
  lastObstacle = ObstacleVector(*flock);
  Vec3 move = lastCohesion * flock->cohesionWeight() + lastAvoidance * flock->avoidanceWeight() +
              lastAlignment * flock->aligementWeight() + lastBounds * flock->boundsWeight() +
              lastObstacle * flock->obstacleWeight();
  const Vec3 forward = myTransform->forward();
  move = eng::SmoothDamp(forward, move, currentVelocity, smoothDamp, dt);
  move = move.Normalized() * speed;
  if (move.SqrLength() < 1e-12f) move = forward;
  Face(*myTransform, move);
  myTransform->SetPosition(myTransform->position() + move * dt);
}

// Never past the bite point: a long frame would carry a fast fish over it, back and forth.
void FlockUnit::FollowHook(float dt) {
  Hook* h = hook.get();
  if (!h || !myTransform) return;
  const Vec3 bite = h->BitePoint();
  Vec3 to = bite - myTransform->position();
  float distance = to.Length();
  Vec3 dir = to.Normalized();
  Face(*myTransform, dir);
  float step = std::min(3 * speed * dt, distance);
  myTransform->SetPosition(myTransform->position() + dir * step);
  if (eng::Distance(myTransform->position(), bite) < kBiteReach) Bite();
}

void FlockUnit::StickHook() {
  Hook* h = hook.get();
  if (!h || !myTransform) return;
  const Vec3 bite = h->BitePoint();
  Vec3 to = bite - myTransform->position();
  Vec3 dir = to.SqrLength() > 1e-12f ? to.Normalized() : myTransform->forward();
  Face(*myTransform, dir);
  myTransform->SetPosition(bite - dir * kStickGap);
}

void FlockUnit::Bite() {
  if (Hook* h = hook.get()) h->FishBaited();
  state = FishState::Bitten;
}

void FlockUnit::OnFishCaught() {
  if (state != FishState::Bitten) return;
  state = FishState::Caught;
  gameObject().SetActive(false);
}
