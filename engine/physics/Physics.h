#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

// Queries and settings on the current world's physics. Casts see the transforms as they stand
// at the call, not as of the last step; shapes a cast starts inside are not hit.
class Physics {
 public:
  static constexpr uint32_t AllLayers = 0xffffffff;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static Vec3 gravity;  // shared by every world, default (0, -9.81, 0)

  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = Infinity,
                      uint32_t layerMask = AllLayers, bool hitTriggers = false);
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = Infinity, uint32_t layerMask = AllLayers,
                      bool hitTriggers = false);
  static bool Linecast(Vec3 start, Vec3 end, RaycastHit& hit, uint32_t layerMask = AllLayers, bool hitTriggers = false);
  static bool Linecast(Vec3 start, Vec3 end, uint32_t layerMask = AllLayers, bool hitTriggers = false);
  static bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance = Infinity,
                         uint32_t layerMask = AllLayers, bool hitTriggers = false);
  static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, uint32_t layerMask = AllLayers,
                                              bool hitTriggers = true);
  static bool CheckSphere(Vec3 center, float radius, uint32_t layerMask = AllLayers, bool hitTriggers = false);
  // Pairs of layers whose colliders neither touch nor trigger each other (per world).
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace eng
