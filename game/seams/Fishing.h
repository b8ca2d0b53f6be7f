#pragma once
#include "engine/math/Vec.h"

namespace eng {
class Component;
}

// The two sides of a fishing visit. The player controller is the angler: it walks to the spot,
// holds the rod and turns taps into pulls. The bridge is the spot: its cooldown, the school under
// it and the hook on the line. Each side reaches the other only through these.

// What the angler asks of the bridge it stands at (PlayerController.bridge, set by the bridge).
class FishingSpot {
 public:
  virtual ~FishingSpot() = default;
  virtual eng::Vec3 FishingPosition() const { return {}; }
  virtual eng::Vec3 FishingDirection() const { return {}; }
  // The visit starts: the cooldown runs from now.
  virtual void OnFishing() {}
  virtual void ActiveFlock() {}
  // The visit ends: the school pays out what was caught.
  virtual void DeactiveFlock() {}
  virtual void ShowBubble(bool shown) {}
  virtual void ShowHook(bool shown) {}
  virtual void ShowLine(bool shown) {}
  // The hook: taken by this angler, back on the rod, cast to the school, one pull.
  virtual void HookOnFishing() {}
  virtual void FollowRod() {}
  virtual void Release() {}
  virtual void PullFishingRod() {}
};

// What the spot asks of the angler. Without a player there is no one to fish.
class FishingAngler {
 public:
  virtual ~FishingAngler() = default;
  virtual bool Present() const { return false; }
  // The tip of the rod, where the line starts and the hook hangs when not cast.
  virtual eng::Vec3 RodTip() const { return {}; }
  // Where the catch drops (above the player).
  virtual eng::Vec3 Position() const { return {}; }
  // The bridge the angler stands at, or null when it left.
  virtual void SetBridge(eng::Component* bridge) {}
  // The fishing panel's calls.
  virtual void Fishing() {}
  virtual void FishingAgain() {}
  virtual void StopFishing() {}
  // The hook's calls: a fish bit (pull pose), the catch flies out (pose back, line away).
  virtual void OnFishAteBait() {}
  virtual void OnFishFly() {}
};
