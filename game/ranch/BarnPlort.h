#pragma once
#include "engine/core/Object.h"

namespace eng {
class Rigidbody;
}

// The plorts that fly between a barn and the player or a worker. They carry nothing: the counts
// moved when they were spawned. Each bursts out with a random push, and after two seconds homes
// in on a point one unit above its target.
class FlyingBarnPlort : public eng::Component {
 public:
  eng::Rigidbody* rigid = nullptr;
  float flySpeed = 18;
  float rotateSpeed = 12;
  bool isFollow = false;
  double followTime = 0;

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;

 protected:
  // Where it flies; false when the target is gone (it is then recycled).
  virtual bool Target(eng::Vec3& out) const = 0;
  virtual void Arrived() {}
};

// From the barn to the player.
class BarnPlort : public FlyingBarnPlort {
 protected:
  bool Target(eng::Vec3& out) const override;
  void Arrived() override;
};

// From a worker into its barn.
class WorkerPlort : public FlyingBarnPlort {
 public:
  eng::Handle<eng::GameObject> barn;

 protected:
  bool Target(eng::Vec3& out) const override;
};
