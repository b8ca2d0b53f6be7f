#pragma once
#include "engine/core/Prefab.h"

class Farm;

// The egg's own animation clock: the three cracks and the break at fixed moments of its
// timeline, advanced by `speed` (0 holds it).
struct EggTimeline {
  float crack1 = 0.6f, crack2 = 1.2f, crack3 = 1.8f, broke = 2.4f;
  float time = 0;
  int reached = 0;  // events fired so far
  void Reset() { time = 0; reached = 0; }
};

// A plain egg: hatches by itself into the corral's big slime.
class Egg : public eng::Component {
 public:
  eng::Handle<Farm> farm;
  const eng::Prefab* explosion = nullptr;
  EggTimeline timeline;

  void Crack1();
  void Crack2();
  void Crack3();
  void EggBroke();

  void OnEnable() override;
  void Update() override;

 private:
  bool broken_ = false;
};
