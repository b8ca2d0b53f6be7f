#pragma once
#include "game/ranch/GroundPlort.h"

// A piece of rock (gems) flying to the HUD's rock icon; adds one rock.
class RockPlort : public HudFlyingPlort {
 public:
  bool isFromOpenLand = false;

 protected:
  bool WaitsForEvent() const override { return !isFromOpenLand; }
  eng::Vec2 IconScreenPosition() const override;
  void Credit() override;
};
