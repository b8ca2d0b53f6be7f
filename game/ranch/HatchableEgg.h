#pragma once
#include "engine/core/Prefab.h"
#include "game/ranch/Egg.h"

class Farm;

// The first egg of a corral (and a rerolled one): hatches while the player holds the screen.
class HatchableEgg : public eng::Component {
 public:
  eng::Handle<Farm> farm;
  bool isRerollEgg = false;
  bool isEventEgg = false;
  // Animation speed: 1 while the player holds the screen, 0 otherwise.
  float animatorSpeed = 0;
  EggTimeline timeline;
  const eng::Prefab* explosion = nullptr;
  const eng::Prefab* confetti = nullptr;

  void PlayAnimation() { animatorSpeed = 1; }
  void PauseAnimation() { animatorSpeed = 0; }
  void Crack1();
  void Crack2();
  void Crack3();
  void EggBroke();

  void OnEnable() override;
  void Update() override;

 private:
  bool broken_ = false;
};
