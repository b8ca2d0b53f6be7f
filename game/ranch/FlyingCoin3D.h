#pragma once
#include "engine/core/Object.h"

struct CoinShowerOwner;

// A coin flying from the world into the HUD coin icon.
class FlyingCoin3D : public eng::Component {
 public:
  int coinCount = 25;
  float coin = 0;
  bool isLastCoin = false;
  bool credited = false;  // its value was paid at the claim; landing only shows it
  // The panel component (a CoinShowerOwner) paying the shower: brick shop, ranking or login reward; else the HUD's gift.
  eng::Handle<eng::Component> owner;
  float flySpeed = 25;
  float rotateSpeed = 15;
  float spinSpeed = 540;  // degrees per second about the vertical, for the look
  eng::Vec3 velocity;
  double followTime = 0;

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  eng::Vec3 Target() const;
  void TakeValue();
  bool valued_ = false;
};
