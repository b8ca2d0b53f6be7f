#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vec.h"
#include "game/core/ContentCatalogues.h"
#include "game/fishing/FishState.h"

class Flock;
class Hook;

// One fish of the school: it flocks with the others while idle, swims to the hook when chosen,
// rides on it once it bites, and is hidden once caught.
class FlockUnit : public eng::Component {
 public:
  float FOVAngle = 70;
  float smoothDamp = 0.5f;
  uint32_t obstacleMask = 0;
  // Escape directions in the fish's own frame, tried in order when something is ahead.
  std::vector<eng::Vec3> directionsToCheckWhenAvoidingObstacles;
  // This frame's neighbours per rule (filled and read within one step).
  std::vector<FlockUnit*> cohesionNeighbours, avoidanceNeighbours, aligementNeighbours;
  eng::Handle<Flock> assignedFlock;
  eng::Vec3 currentVelocity{};
  float speed = 0;
  FishState state = FishState::Idle;
  eng::Handle<Hook> hook;
  game::SlimeInfo slimeInfo;
  eng::Transform* myTransform = nullptr;

  void AssignFlock(Flock& flock) { assignedFlock.Reset(&flock); }
  // Takes its place and heading from its transform; the school does so for every fish before
  // each step, and each fish keeps them as it moves, so neighbours read them without a lookup.
  void Sense();
  eng::Vec3 position() const { return pos_; }
  eng::Vec3 forward() const { return fwd_; }
  void InitializeSpeed(float value) { speed = value; }

  // One flocking step of `dt` seconds.
  void MoveUnit(float dt);
  void FollowHook(float dt);
  void StickHook();
  void Bite();
  // The catch is complete: a fish on the hook is caught and hidden.
  void OnFishCaught();
  bool IsInFOV(eng::Vec3 position) const;

  // The five steering vectors of the last step, for tests and tools.
  eng::Vec3 lastCohesion{}, lastAvoidance{}, lastAlignment{}, lastBounds{}, lastObstacle{};

  void Awake() override;

 private:
  void Place(eng::Vec3 position, eng::Vec3 heading);
  eng::Vec3 pos_{}, fwd_{0, 0, 1};
  // cos of FOVAngle, kept for the angle it was worked out for
  mutable float fovCos_ = 0, fovFor_ = -1;
  void FindNeighbours(const Flock& flock);
  eng::Vec3 CohesionVector() const;
  eng::Vec3 AvoidanceVector() const;
  eng::Vec3 AligementVector() const;
  eng::Vec3 BoundsVector(const Flock& flock) const;
  eng::Vec3 ObstacleVector(const Flock& flock) const;
  eng::Vec3 BestEscapeDirection(const Flock& flock) const;
};
