#pragma once
#include "engine/core/Object.h"
#include "game/core/PaidPickup.h"

namespace eng {
class Rigidbody;
}
class GameController;

// Shared flight of the plorts that go to a HUD icon by themselves: wait, then home in on the world
// point under the icon and credit on arrival.
class HudFlyingPlort : public eng::Component, public PaidPickup {
 public:
  eng::Rigidbody* rigid = nullptr;
  float flySpeed = 25;
  float rotateSpeed = 15;
  eng::Handle<GameController> gameController;
  bool isFollow = false;
  double followTime = 0;
  bool credited = false;  // paid at the grant; landing only shows it

  void MarkCredited() override { credited = true; }

  // Start the flight one second from now and stop listening for the minigame's end.
  void OnEmptyRock();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 protected:
  // True when this plort waits for a minigame panel to close before it flies.
  virtual bool WaitsForEvent() const = 0;
  // Screen position of the icon it flies to, in pixels.
  virtual eng::Vec2 IconScreenPosition() const = 0;
  virtual void Credit() = 0;

 private:
  bool listening_ = false;
};

// A plort dropped outside the corrals (special slimes, fishing); adds one plort of its kind.
class GroundPlort : public HudFlyingPlort {
 public:
  int slimeType = 0;
  bool isWaitEvent = false;

 protected:
  bool WaitsForEvent() const override { return isWaitEvent; }
  eng::Vec2 IconScreenPosition() const override;
  void Credit() override;
};
