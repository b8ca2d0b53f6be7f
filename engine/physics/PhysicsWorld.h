#pragma once
// Placeholder until the physics world lands: the frame calls Step once per fixed step.
namespace eng {
class PhysicsWorld {
 public:
  void Step(float dt) {}
};
}  // namespace eng
