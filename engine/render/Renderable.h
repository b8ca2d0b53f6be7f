#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Object.h"

namespace eng {

// How an object looks: a primitive shape with a colour, drawn at the object's transform. The
// browser shell reads these; the core never draws.
class Renderable : public Component {
 public:
  enum class Shape { Box, Sphere, Cylinder, Capsule, Cone, Plane, Blob, Crystal, Ring, Label, Line };
  Shape shape = Shape::Box;
  uint32_t color = 0xffffff;  // 0xRRGGBB
  Vec3 size{1, 1, 1};         // extent of the shape before the transform's scale
  Vec3 offset{};              // from the object's origin
  float opacity = 1;
  std::string text;           // for labels
  std::string style;          // free hint for the renderer's materials ("glossy", "glow", ...)
  uint16_t look = 0;          // the model the shell draws: a kind of the game's look table; 0 = the bare shape
  bool visible = true;
  bool castShadow = true;

  static const char* ShapeName(Shape s);
};

}  // namespace eng
