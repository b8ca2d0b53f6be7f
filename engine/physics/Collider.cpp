/*
 * Keeps the collider registered with its world's physics while enabled, and answers bounds, ray
 * and nearest-point queries from a shape computed at each call, without waiting for a step.
 */
#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Shapes.h"

namespace eng {

void Collider::OnEnable() { gameObject().world().physics().AddCollider(this); }
void Collider::OnDisable() { gameObject().world().physics().RemoveCollider(this); }
// Does nothing if OnDisable already ran: RemoveCollider returns at once when proxy_ is negative.
void Collider::OnDestroy() { gameObject().world().physics().RemoveCollider(this); }

// body_ is kept up only while registered; otherwise each call searches the object and its
// ancestors for a registered body.
Rigidbody* Collider::attachedRigidbody() const { return registered() ? body_ : PhysicsWorld::FindBody(*this); }

void Collider::GetBounds(Vec3& min, Vec3& max) const {
  PhysicsWorld::WorldShape s = PhysicsWorld::ComputeShape(*this);
  // A sphere's radius is read from half.x and spread to all three axes.
  Vec3 ext = s.type == shapes::kSphere ? Vec3{s.half.x, s.half.x, s.half.x} : s.half;
  min = s.center - ext;
  max = s.center + ext;
}

bool Collider::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance) const {
  Vec3 dir = direction.Normalized();
  // Written negated so that a NaN distance is refused too; hit stays untouched on every false
  // return.
  if (dir.SqrLength() == 0 || !(maxDistance >= 0)) return false;
  PhysicsWorld::WorldShape s = PhysicsWorld::ComputeShape(*this);
  float d;
  Vec3 n;
  if (!shapes::RayShape(s.type, s.center, s.half, origin, dir, maxDistance, d, n)) return false;
  hit.collider = const_cast<Collider*>(this);
  hit.distance = d;
  hit.point = origin + dir * d;
  hit.normal = n;
  return true;
}

Vec3 Collider::ClosestPoint(Vec3 p) const {
  PhysicsWorld::WorldShape s = PhysicsWorld::ComputeShape(*this);
  return shapes::ClosestPoint(s.type, s.center, s.half, p);
}

}  // namespace eng
