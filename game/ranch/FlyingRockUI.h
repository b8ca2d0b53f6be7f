#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"


// A rock flying across the screen into the HUD rock counter.
class FlyingRockUI : public eng::Component {
 public:
  eng::Vec2 endPos;
  eng::Vec2 position;
  bool credited = false;  // paid at the claim; landing only shows it
  std::vector<eng::EaseType> easeTypes;

  bool Flying() const { return begun_ && gameObject().activeInHierarchy(); }
  void OnEnable() override;
  void OnDisable() override { credited = false; }
  void Update() override;
  void FixedUpdate() override;

 private:
  struct Axis {
    // Elapsed time t runs in seconds from 0 up to duration.
    float from = 0, to = 0, duration = 1, t = 0;
    eng::EaseType ease{};
  };
  void Begin();
  Axis ax_, ay_;
  bool begun_ = false;
};
