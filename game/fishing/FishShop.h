#pragma once
#include "engine/core/Object.h"
#include "engine/math/Vec.h"

// The fish shop's building: while it stands (its plot is open) the world controller knows the
// fishing spot can be used.
class FishShop : public eng::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

// On the fish shop's building: the shop appearing while its pointer is out tells the fishing
// spot it is ready, and the pointer has done its work.
class FishShopCheckOpen : public eng::Component {
 public:
  eng::Handle<eng::GameObject> fishShopIndicator;
  void OnEnable() override;
};

// A pointer that leads the player to the fish shop's plot (shown by the free chest's reward while
// the shop is not open yet): beside the player toward the shop, or over it once near.
class FishShopIndicator : public eng::Component {
 public:
  static constexpr float kNear = 5;
  eng::Handle<eng::GameObject> rotateObj;  // the arrow's visible part
  eng::Handle<eng::GameObject> player, fishShop;
  eng::Vec3 direction{};
  eng::Quat horizontalAngle = eng::Quat::Euler(-90, 0, 0);

  void FixedUpdate() override;
};
