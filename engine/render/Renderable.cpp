/*
 * Maps each shape to a lower-case string literal, which callers need not free; a value outside the
 * enum falls past the switch and reads as "box".
 */
#include "engine/render/Renderable.h"

namespace eng {
const char* Renderable::ShapeName(Shape s) {
  switch (s) {
    case Shape::Box: return "box";
    case Shape::Sphere: return "sphere";
    case Shape::Cylinder: return "cylinder";
    case Shape::Capsule: return "capsule";
    case Shape::Cone: return "cone";
    case Shape::Plane: return "plane";
    case Shape::Blob: return "blob";
    case Shape::Crystal: return "crystal";
    case Shape::Ring: return "ring";
    case Shape::Label: return "label";
    case Shape::Line: return "line";
  }
  return "box";
}
}  // namespace eng
