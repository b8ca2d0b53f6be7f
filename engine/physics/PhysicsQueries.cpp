// Casts and overlap tests. They read every shape from its transform at the call, so a move made
// by code is seen at once; the scenes they serve hold hundreds of colliders, not thousands.
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Shapes.h"

namespace eng {

// Places a collider in world space by scaling its local center, rotating it, then adding the
// object's position. The step's shape cache, GetBounds and the queries here all rely on it, so a
// change shifts simulation and queries together.
PhysicsWorld::WorldShape PhysicsWorld::ComputeShape(const Collider& c) {
  const Transform& t = c.transform();
  Vec3 pos = t.position();
  Quat q = t.rotation();
  Vec3 s = t.lossyScale();
  bool turned = !(q == Quat::Identity());
  WorldShape out;
  Vec3 off = Scale(s, c.center);
  out.center = pos + (turned ? q * off : off);
  if (c.shape() == ShapeType::Sphere) {
    // Absolute values keep a mirrored scale from giving a negative radius: scale (1, -3, 2) with
    // radius 0.5 gives k = 3 and a world radius of 1.5.
    float k = std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
    out.type = shapes::kSphere;
    out.half = {static_cast<const SphereCollider&>(c).radius * k, 0, 0};
    return out;
  }
  Vec3 size = static_cast<const BoxCollider&>(c).size;
  Vec3 h{std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
  if (turned) {
    // World box around the turned box: each world axis collects the turned half extents.
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z, xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // Rotation matrix of the quaternion. With absolute entries, a 45 degree turn about y takes
    // half extents (1, 1, 1) to about (1.41, 1, 1.41), and a quarter turn takes (1, 2, 3) to (3,
    // 2, 1).
    float r00 = 1 - 2 * (yy + zz), r01 = 2 * (xy - wz), r02 = 2 * (xz + wy);
    float r10 = 2 * (xy + wz), r11 = 1 - 2 * (xx + zz), r12 = 2 * (yz - wx);
    float r20 = 2 * (xz - wy), r21 = 2 * (yz + wx), r22 = 1 - 2 * (xx + yy);
    h = {std::fabs(r00) * h.x + std::fabs(r01) * h.y + std::fabs(r02) * h.z,
         std::fabs(r10) * h.x + std::fabs(r11) * h.y + std::fabs(r12) * h.z,
         std::fabs(r20) * h.x + std::fabs(r21) * h.y + std::fabs(r22) * h.z};
  }
  out.type = shapes::kBox;
  out.half = h;
  return out;
}

namespace {
bool Selected(const Collider& c, uint32_t layerMask, bool hitTriggers) {
  if (c.isTrigger && !hitTriggers) return false;
  // Masking to five bits keeps the shift within the 32-bit mask; layer 33 would test bit 1.
  return (layerMask >> (uint32_t(c.gameObject().layer) & 31u)) & 1u;
}
}  // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                           bool hitTriggers) const {
  Vec3 dir = direction.Normalized();
  // Written as a negated >= so that a NaN distance is refused along with negative ones.
  if (dir.SqrLength() == 0 || !(maxDistance >= 0)) return false;
  bool found = false;
  // Shrinks with each accepted hit and is passed on as the limit for the remaining shapes.
  float best = maxDistance;
  for (const Proxy& p : proxies_) {
    // A removed collider leaves a null slot until the next step compacts the list.
    if (!p.collider || !Selected(*p.collider, layerMask, hitTriggers)) continue;
    WorldShape s = ComputeShape(*p.collider);
    float d;
    Vec3 n;
    // Strictly nearer only: on a tie the collider registered first keeps the hit.
    if (shapes::RayShape(s.type, s.center, s.half, origin, dir, best, d, n) && (!found || d < best)) {
      found = true;
      best = d;
      hit.collider = p.collider;
      hit.distance = d;
      hit.point = origin + dir * d;
      hit.normal = n;
    }
  }
  return found;
}

bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                              uint32_t layerMask, bool hitTriggers) const {
  Vec3 dir = direction.Normalized();
  if (dir.SqrLength() == 0 || !(maxDistance >= 0)) return false;
  // A negative or NaN radius becomes 0, because std::max returns its first argument when the
  // comparison fails.
  radius = std::max(0.f, radius);
  bool found = false;
  float best = maxDistance;
  for (const Proxy& p : proxies_) {
    if (!p.collider || !Selected(*p.collider, layerMask, hitTriggers)) continue;
    WorldShape s = ComputeShape(*p.collider);
    float d;
    Vec3 point, n;
    // The !found test lets a first hit reported at exactly maxDistance count, which d < best alone
    // would drop.
    if (shapes::SweepShape(s.type, s.center, s.half, origin, radius, dir, best, d, point, n) && (!found || d < best)) {
      found = true;
      best = d;
      hit.collider = p.collider;
      hit.distance = d;
      // Taken from the sweep, since origin + dir * d is the center of the moved sphere and not the
      // place it touches.
      hit.point = point;
      hit.normal = n;
    }
  }
  return found;
}

void PhysicsWorld::OverlapSphere(Vec3 center, float radius, uint32_t layerMask, bool hitTriggers,
                                 std::vector<Collider*>& out) const {
  for (const Proxy& p : proxies_) {
    if (!p.collider || !Selected(*p.collider, layerMask, hitTriggers)) continue;
    WorldShape s = ComputeShape(*p.collider);
    // Touching counts as overlap. Results are appended in registration order, and whatever out
    // already holds stays.
    if (shapes::Distance(s.type, s.center, s.half, center) <= radius) out.push_back(p.collider);
  }
}

}  // namespace eng
