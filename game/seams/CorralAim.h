#pragma once
#include <vector>

#include "engine/math/Vec.h"

// What a corral tells the player's gun: where its pen lies and what in it the gun is for. The
// corral implements this; the player reaches it through the corral it stands in.
class CorralTargets {
 public:
  virtual ~CorralTargets() = default;
  // The middle of the pen's floor and half the side of its square.
  virtual eng::Vec3 PenCentre() const = 0;
  virtual float PenHalfSize() const = 0;
  // Where the slimes that still eat carrots are.
  virtual std::vector<eng::Vec3> HungrySlimes() const = 0;
  // Where the plorts lying in the pen are (not those already on their way to a vacuum).
  virtual std::vector<eng::Vec3> LyingPlorts() const = 0;
};
