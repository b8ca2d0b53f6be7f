#pragma once
#include <array>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/math/Vec.h"
#include "game/fishing/FishingRandom.h"
#include "game/fishing/FishState.h"

namespace eng {
class Collider;
struct RaycastHit;
}
class FlockUnit;
class Hook;
class FishingPanel;

// The school of six fish under the bridge. During a visit the fish flock; at each cast one idle
// fish, the rarer ones less often, swims to the hook. At the end of the visit every caught fish
// drops as a ground plort of its kind and the visit drops rock. Between visits the fish are hidden
// and a decorative school stands in for them.
class Flock : public eng::Component {
 public:
  eng::Random rng = BranchedRandom(0xF10C4ull);
  static constexpr int kUnits = 6;
  std::vector<eng::Handle<FlockUnit>> allUnits;
  eng::Vec3 spawnBounds{2, 0.6f, 2};
  eng::Handle<eng::GameObject> fishCooldown, schoolOfFish, bubbleSurface;

  float _minSpeed = 1, _maxSpeed = 2;
  float _cohesionDistance = 3, _avoidanceDistance = 1, _aligementDistance = 2.5f;
  float _obstacleDistance = 1.5f, _boundsDistance = 2.5f;
  float _cohesionWeight = 1, _avoidanceWeight = 2, _aligementWeight = 1, _boundsWeight = 6, _obstacleWeight = 8;
  float minSpeed() const { return _minSpeed; }
  float maxSpeed() const { return _maxSpeed; }
  float cohesionDistance() const { return _cohesionDistance; }
  float avoidanceDistance() const { return _avoidanceDistance; }
  float aligementDistance() const { return _aligementDistance; }
  float obstacleDistance() const { return _obstacleDistance; }
  float boundsDistance() const { return _boundsDistance; }
  float cohesionWeight() const { return _cohesionWeight; }
  float avoidanceWeight() const { return _avoidanceWeight; }
  float aligementWeight() const { return _aligementWeight; }
  float boundsWeight() const { return _boundsWeight; }
  float obstacleWeight() const { return _obstacleWeight; }

  bool isActive = false;
  int baitedFish = -1;
  eng::Handle<Hook> hook;  // the cast hook, registered as it goes in
  const eng::Prefab* rockPlort = nullptr;
  // The still obstacles within reach of the school's probes, gathered as a visit starts: the
  // fish test their rays against these few instead of every collider of the island.
  std::vector<eng::Handle<eng::Collider>> obstacles;
  // The fish as this step sees them (resolved once a step, not at every look at a neighbour).
  const std::vector<FlockUnit*>& StepUnits() const { return stepUnits_; }
  // The panel the school closes itself once no fish is left.
  eng::Handle<FishingPanel> fishingPanel;

  // What the visits paid, for the state dump: plorts per kind and rock.
  int visits = 0;
  int rockPaid = 0;
  std::vector<int> plortsPaid;

  void ActiveFlock();
  void DeactiveFlock();
  void OnHookGoIn();
  void OnFishCaught();
  int ChoosenFish();
  bool FishInFlockIsNotEmpty() const;
  void SetActiveSchoolOfFish(bool shown);
  void GenerateUnits();
  // The school's step for one frame of `dt` seconds (Update runs it with the frame's time).
  void Step(float dt);
  int CaughtCount() const;
  // How far from the centre a fish may be: its home sphere and the stretch a turning fish swims
  // past it before the pull brings it back.
  float HomeReach() const { return boundsDistance() + kHomeMargin; }
  static constexpr float kHomeMargin = 0.5f;
  // The nearest obstacle a probe meets within `distance`.
  bool Probe(eng::Vec3 origin, eng::Vec3 direction, float distance, eng::RaycastHit& hit) const;
  void GatherObstacles();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  eng::Sequence ShowDecorationLater();
  void PayOut();
  bool listening_ = false;
  std::vector<FlockUnit*> stepUnits_;
};
