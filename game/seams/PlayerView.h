#pragma once
#include "engine/math/Vec.h"

// The player as other Parts see it: where it stands. The player's trigger handler serves it;
// without a player nothing is near.
class PlayerView {
 public:
  virtual ~PlayerView() = default;
  virtual bool Present() const { return false; }
  virtual eng::Vec3 Position() const { return {}; }
  // The character's model, hidden while a minigame has the screen.
  virtual void ShowModel(bool shown) {}
};

// The player's position when one is there and within `range` of `where`.
bool PlayerWithin(eng::Vec3 where, float range);
