#pragma once
#include "engine/core/Object.h"

namespace eng {
class LineRenderer;
}

// The fishing line, from the rod's tip to the hook, drawn each frame after everything has moved.
class FishingLine : public eng::Component {
 public:
  eng::Handle<eng::GameObject> hookPoint;
  eng::LineRenderer* line = nullptr;

  void Awake() override;
  void LateUpdate() override;
};
