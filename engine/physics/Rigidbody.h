#pragma once
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/math/Vec.h"

namespace eng {

class PhysicsWorld;

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// A moving body. Dynamic bodies are integrated by the physics step and pushed out of what they
// touch; kinematic ones go where code puts them (transform or MovePosition) and push dynamic ones.
// Bodies do not rotate: the orientation stays whatever code sets.
class Rigidbody : public Component {
 public:
  Vec3 velocity;
  bool useGravity = true;
  bool isKinematic = false;
  float mass = 1;
  float drag = 0;
  bool freezeRotation = true;    // always in effect: the solver has no angular motion
  bool detectCollisions = true;  // off: its colliders take part in neither contacts nor triggers

  // Force and Acceleration act over the next step; Impulse and VelocityChange at once on it.
  void AddForce(Vec3 f, ForceMode mode = ForceMode::Force);
  // Puts the body at `p` at the start of the next step (kinematic bodies push on the way).
  void MovePosition(Vec3 p);
  // Where the body is, or where MovePosition will put it.
  Vec3 position() const;
  // Stops the body and leaves it out of integration until a force, a move, a velocity or a push wakes it.
  void Sleep();
  void WakeUp() { sleeping_ = false; }
  bool IsSleeping() const { return sleeping_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  int32_t body_ = -1;     // slot in the physics world while registered
  int32_t attached_ = 0;  // colliders that move with this body
  bool sleeping_ = false;
  bool hasMove_ = false;
  Vec3 move_;
  Vec3 force_, accel_, impulse_, velocityChange_;
};

}  // namespace eng
