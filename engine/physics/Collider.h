#pragma once
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/math/Vec.h"

namespace eng {
struct RaycastHit;

class Rigidbody;
class PhysicsWorld;

enum class ShapeType : uint8_t { Sphere, Box };

// A shape in the physics world. It registers while it is active and enabled; it belongs to the
// nearest Rigidbody on its object or an ancestor (a body may own several), otherwise it is static.
// Boxes are axis-aligned in world space: a rotated box is replaced by the world box around it,
// which is exact for quarter turns.
class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{};  // in the object's local space

  ShapeType shape() const { return shape_; }
  // The body this collider moves with, or null for a static one.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape, from the transform as it stands now.
  void GetBounds(Vec3& min, Vec3& max) const;
  // Point of this collider nearest to `p` (p itself when inside).
  Vec3 ClosestPoint(Vec3 p) const;
  // This collider alone hit by a ray within `maxDistance` (a ray starting inside a shape misses
  // it, as the world's casts do); `hit` holds where.
  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance) const;
  bool registered() const { return proxy_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  explicit Collider(ShapeType s) : shape_(s) {}

 private:
  friend class PhysicsWorld;
  ShapeType shape_;
  int32_t proxy_ = -1;   // slot in the physics world while registered
  uint32_t serial_ = 0;  // registration number: orders events, names pairs
  Rigidbody* body_ = nullptr;
};

class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(ShapeType::Sphere) {}
  explicit SphereCollider(float r) : Collider(ShapeType::Sphere), radius(r) {}
  float radius = 0.5f;  // scaled by the largest axis of the object's scale
};

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(ShapeType::Box) {}
  explicit BoxCollider(Vec3 s) : Collider(ShapeType::Box), size(s) {}
  Vec3 size{1, 1, 1};  // local edge lengths, scaled by the object's scale
};

// What a body's components learn in OnCollisionEnter: the other side of the contact.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // its body, null when static
  Vec3 point;                      // a point of the contact, in world space
  Vec3 normal;                     // unit, pointing out of the other collider toward the receiver
  Vec3 relativeVelocity;           // the other's velocity minus the receiver's, before the contact
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point;
  Vec3 normal;
  float distance = 0;
};

}  // namespace eng
