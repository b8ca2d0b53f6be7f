/*
 * Steers one fish, first within the school and then at the hook. MoveUnit gathers the neighbours,
 * turns them into five steering vectors, smooths their weighted sum into a heading and moves the
 * fish along it. FollowHook and StickHook move it once a hook is involved, and Bite passes control
 * to the hook. Other fish read the cached pos_ and fwd_, so Sense must run before MoveUnit, and
 * each move goes through Place to keep cache and transform equal.
 */
#include "game/fishing/FlockUnit.h"

#include <algorithm>
#include <cmath>

#include "engine/math/FloatMath.h"
#include "engine/math/SmoothDamp.h"
#include "engine/physics/Collider.h"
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

}  // namespace

void FlockUnit::Awake() {
  myTransform = &transform();
  Sense();
}

void FlockUnit::Sense() {
  if (!myTransform) return;
  pos_ = myTransform->position();
  fwd_ = myTransform->forward();
}

void FlockUnit::Place(Vec3 position, Vec3 heading) {
  // A heading of almost no length gives no direction to look in, so the fish then keeps its
  // rotation and only its position changes.
  if (heading.SqrLength() > 1e-12f) {
    const eng::Quat q = eng::Quat::LookRotation(heading);
    myTransform->SetRotation(q);
    fwd_ = q * Vec3::Forward();
  }
  myTransform->SetPosition(position);
  pos_ = position;
}

// The angle to the point is at most FOVAngle exactly when its cosine is at least cos(FOVAngle).
bool FlockUnit::IsInFOV(Vec3 position) const {
  Vec3 to = position - pos_;
  if (to.SqrLength() < 1e-12f) return true;
  // The cosine is worked out again only when FOVAngle changes. The default 70 gives about 0.342
  // and is measured from the heading to either side, so the whole cone is 140 degrees wide.
  if (fovFor_ != FOVAngle) {
    fovCos_ = eng::Cos(std::clamp(FOVAngle, 0.f, 180.f) / kRad2Deg);
    fovFor_ = FOVAngle;
  }
  return eng::Dot(fwd_.Normalized(), to.Normalized()) >= fovCos_;
}

// Every other fish counts, whatever its state: one on the hook still draws the school.
void FlockUnit::FindNeighbours(const Flock& flock) {
  cohesionNeighbours.clear();
  avoidanceNeighbours.clear();
  aligementNeighbours.clear();
  const Vec3 here = pos_;
  // Squared limits spare a square root per pair: 3, 1 and 2.5 become 9, 1 and 6.25. A fish 2 units
  // away has 4, so it counts for cohesion and alignment but not for avoidance.
  const float c2 = flock.cohesionDistance() * flock.cohesionDistance();
  const float v2 = flock.avoidanceDistance() * flock.avoidanceDistance();
  const float a2 = flock.aligementDistance() * flock.aligementDistance();
  // Outside a step (a test looking at one fish) the school's list is resolved here.
  std::vector<FlockUnit*> own;
  const std::vector<FlockUnit*>* units = &flock.StepUnits();
  if (units->empty()) {
    for (const auto& h : flock.allUnits)
      if (h) own.push_back(h.get());
    units = &own;
  }
  for (FlockUnit* other : *units) {
    if (other == this) continue;
    float d2 = (other->pos_ - here).SqrLength();
    if (d2 <= c2) cohesionNeighbours.push_back(other);
    if (d2 <= v2) avoidanceNeighbours.push_back(other);
    if (d2 <= a2) aligementNeighbours.push_back(other);
  }
}

Vec3 FlockUnit::CohesionVector() const {
  Vec3 sum{};
  int seen = 0;
  for (FlockUnit* n : cohesionNeighbours) {
    Vec3 p = n->pos_;
    if (!IsInFOV(p)) continue;
    sum = sum + p;
    ++seen;
  }
  if (seen == 0) return {};
  return (sum / float(seen) - pos_).Normalized();
}

Vec3 FlockUnit::AvoidanceVector() const {
  Vec3 sum{};
  int seen = 0;
  const Vec3 here = pos_;
  for (FlockUnit* n : avoidanceNeighbours) {
    Vec3 p = n->pos_;
    if (!IsInFOV(p)) continue;
    sum = sum + (here - p);
    ++seen;
  }
  if (seen == 0) return {};
  return (sum / float(seen)).Normalized();
}

Vec3 FlockUnit::AligementVector() const {
  const Vec3 own = fwd_;
  Vec3 sum = own;
  int seen = 0;
  for (FlockUnit* n : aligementNeighbours) {
    if (!IsInFOV(n->pos_)) continue;
    sum = sum + n->fwd_;
    ++seen;
  }
  if (seen == 0) return own;
  return (sum / float(seen)).Normalized();
}

Vec3 FlockUnit::BoundsVector(const Flock& flock) const {
  Vec3 offset = flock.transform().position() - pos_;
  // The pull starts at nine tenths of the radius, 2.25 for the default 2.5, so the fish begins to
  // turn before it reaches the edge.
  return offset.Length() >= 0.9f * flock.boundsDistance() ? offset.Normalized() : Vec3{};
}

Vec3 FlockUnit::ObstacleVector(const Flock& flock) const {
  eng::RaycastHit hit;
  if (!flock.Probe(pos_, fwd_, flock.obstacleDistance(), hit)) return {};
  return BestEscapeDirection(flock);
}

// The first clear direction wins at once; when none is clear, the one whose obstacle is farthest.
Vec3 FlockUnit::BestEscapeDirection(const Flock& flock) const {
  Vec3 best{};
  // Lower than any squared distance, so the first blocked direction is taken as best until a
  // farther one turns up.
  float bestDistance = -2147483648.f;
  const Vec3 here = pos_;
  for (Vec3 local : directionsToCheckWhenAvoidingObstacles) {
    Vec3 dir = myTransform->rotation() * local.Normalized();
    eng::RaycastHit hit;
    if (!flock.Probe(here, dir, flock.obstacleDistance(), hit)) return dir.Normalized();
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
    // Takes the mean pace of the near fish, seen or not: 1.2 and 1.8 give 1.5. Fish moved earlier
    // in the same step already carry their new speed.
    speed = std::clamp(sum / float(cohesionNeighbours.size()), flock->minSpeed(), flock->maxSpeed());
  }
  lastCohesion = cohesionNeighbours.empty() ? Vec3{} : CohesionVector();
  lastAvoidance = avoidanceNeighbours.empty() ? Vec3{} : AvoidanceVector();
  lastAlignment = aligementNeighbours.empty() ? fwd_ : AligementVector();
  lastBounds = BoundsVector(*flock);
  lastObstacle = ObstacleVector(*flock);
  Vec3 move = lastCohesion * flock->cohesionWeight() + lastAvoidance * flock->avoidanceWeight() +
              lastAlignment * flock->aligementWeight() + lastBounds * flock->boundsWeight() +
              lastObstacle * flock->obstacleWeight();
  const Vec3 forward = fwd_;
  // Only the direction of the smoothed sum survives, because the next line rescales it to speed.
  // currentVelocity carries the turning from one step to the next.
  move = eng::SmoothDamp(forward, move, currentVelocity, smoothDamp, dt);
  move = move.Normalized() * speed;
  if (move.SqrLength() < 1e-12f) move = forward;
  Place(pos_ + move * dt, move);
}

// Never past the bite point: a long frame would carry a fast fish over it, back and forth.
void FlockUnit::FollowHook(float dt) {
  Hook* h = hook.get();
  if (!h || !myTransform) return;
  const Vec3 bite = h->BitePoint();
  Sense();
  Vec3 to = bite - pos_;
  float distance = to.Length();
  Vec3 dir = to.Normalized();
  // At speed 2 and a frame of 0.1 s the step would be 0.6; with 0.4 left it is cut to 0.4.
  float step = std::min(3 * speed * dt, distance);
  Place(pos_ + dir * step, dir);
  if (eng::Distance(pos_, bite) < kBiteReach) Bite();
}

void FlockUnit::StickHook() {
  Hook* h = hook.get();
  if (!h || !myTransform) return;
  const Vec3 bite = h->BitePoint();
  Sense();
  Vec3 to = bite - pos_;
  // The gap keeps this direction steady: with the hook still, the fish is 0.01 short, a squared
  // 0.0001, far above the limit. A fish exactly on the point keeps its heading.
  Vec3 dir = to.SqrLength() > 1e-12f ? to.Normalized() : fwd_;
  Place(bite - dir * kStickGap, dir);
}

void FlockUnit::Bite() {
  if (Hook* h = hook.get()) h->FishBaited();
  state = FishState::Bitten;
}

void FlockUnit::OnFishCaught() {
  // Fish that are not on the hook ignore the call, so it can be made on any of them.
  if (state != FishState::Bitten) return;
  state = FishState::Caught;
  gameObject().SetActive(false);
}
