/*
 * Forwards static physics calls to the PhysicsWorld of the current World. With no current world,
 * queries report nothing and layer changes are dropped, so callers need no check of their own. The
 * overloads without a RaycastHit fill a local one and discard it.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"

namespace eng {

Vec3 Physics::gravity{0, -9.81f, 0};

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      bool hitTriggers) {
  if (!World::HasCurrent()) return false;
  return World::Current().physics().Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, bool hitTriggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

bool Physics::Linecast(Vec3 start, Vec3 end, RaycastHit& hit, uint32_t layerMask, bool hitTriggers) {
  Vec3 d = end - start;
  float len = d.Length();
  // Guards the division below; a segment this short reports no hit and leaves the caller's hit
  // untouched.
  if (len < 1e-9f) return false;
  // The direction is made unit so that len is the cast limit: from (0,0,0) to (0,0,5) it casts
  // along (0,0,1) for at most 5.
  return Raycast(start, d / len, hit, len, layerMask, hitTriggers);
}

bool Physics::Linecast(Vec3 start, Vec3 end, uint32_t layerMask, bool hitTriggers) {
  RaycastHit hit;
  return Linecast(start, end, hit, layerMask, hitTriggers);
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                         uint32_t layerMask, bool hitTriggers) {
  if (!World::HasCurrent()) return false;
  return World::Current().physics().SphereCast(origin, radius, direction, hit, maxDistance, layerMask, hitTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, uint32_t layerMask, bool hitTriggers) {
  std::vector<Collider*> out;
  if (World::HasCurrent()) World::Current().physics().OverlapSphere(center, radius, layerMask, hitTriggers, out);
  return out;
}

bool Physics::CheckSphere(Vec3 center, float radius, uint32_t layerMask, bool hitTriggers) {
  // Gathers the full list first, so it costs as much as OverlapSphere. The flag must be passed on,
  // since the two methods default it differently.
  return !OverlapSphere(center, radius, layerMask, hitTriggers).empty();
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (World::HasCurrent()) World::Current().physics().IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  return World::HasCurrent() && World::Current().physics().GetIgnoreLayerCollision(a, b);
}

}  // namespace eng
