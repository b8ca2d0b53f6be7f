#pragma once
#include "engine/render/Renderable.h"

namespace eng {

// A straight line between two world points, drawn as a thin stroke. It places its own object
// between the two (its forward along the line, its z scale the line's length), so the shell
// draws it from the pose it already streams every frame and the look never changes per frame.
// Its object must not sit under a scaled parent.
class LineRenderer : public Component {
 public:
  float width = 0.03f;
  uint32_t color = 0x202020;

  void SetPositions(Vec3 start, Vec3 end);
  Vec3 start() const { return start_; }
  Vec3 end() const { return end_; }
  float Length() const { return Distance(start_, end_); }

  void Awake() override;

 private:
  Vec3 start_{}, end_{};
};

}  // namespace eng
