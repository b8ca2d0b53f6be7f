#pragma once
#include "engine/math/Vec.h"

class Farm;
namespace eng {
class GameObject;
}

// The player as other Parts see it: where it stands. The player's trigger handler serves it;
// without a player nothing is near.
class PlayerView {
 public:
  virtual ~PlayerView() = default;
  virtual bool Present() const { return false; }
  virtual eng::Vec3 Position() const { return {}; }
  // Back to walking (a corral's action is over); the HUD's stick shown or hidden.
  virtual void Walk() {}
  virtual void ShowJoystick(bool shown) {}
  // The character's model, hidden while a minigame has the screen.
  virtual void ShowModel(bool shown) {}
  // The character's model is there and shown.
  virtual bool ModelShown() const { return false; }
  // The corral the player stands in, or null.
  virtual Farm* Corral() const { return nullptr; }
  // The market the player stands at (its object), which sale plorts fly to; set and cleared by
  // the market as the player comes and goes.
  virtual eng::GameObject* Market() const { return nullptr; }
  virtual void SetMarket(eng::GameObject* market) {}
};

// The player's position when one is there and within `range` of `where`.
bool PlayerWithin(eng::Vec3 where, float range);
