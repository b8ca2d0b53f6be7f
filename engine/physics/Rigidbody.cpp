/*
 * Registers the body with its world's physics while enabled, and gathers forces and moves in
 * fields that PhysicsWorld can reach as a friend.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

void Rigidbody::OnEnable() { gameObject().world().physics().AddBody(this); }
void Rigidbody::OnDisable() { gameObject().world().physics().RemoveBody(this); }
void Rigidbody::OnDestroy() { gameObject().world().physics().RemoveBody(this); }

// Calls add up per mode: Force 3 then 4 along x leaves 7. Mass is not applied here.
void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      force_ += f;
      break;
    case ForceMode::Acceleration:
      accel_ += f;
      break;
    case ForceMode::Impulse:
      impulse_ += f;
      break;
    case ForceMode::VelocityChange:
      velocityChange_ += f;
      break;
  }
  sleeping_ = false;
}

void Rigidbody::MovePosition(Vec3 p) {
  // Unlike forces, a later call replaces the earlier target.
  move_ = p;
  hasMove_ = true;
  sleeping_ = false;
}

Vec3 Rigidbody::position() const { return hasMove_ ? move_ : transform().position(); }

void Rigidbody::Sleep() {
  velocity = {};
  // Drops forces still pending; a pending move stays.
  force_ = accel_ = impulse_ = velocityChange_ = Vec3{};
  sleeping_ = true;
}

}  // namespace eng
