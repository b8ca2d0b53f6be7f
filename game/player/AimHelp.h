#pragma once
#include <optional>
#include <vector>

#include "engine/math/Vec.h"

// The gun's help at a corral: which target a player left alone turns toward, and whether a
// carrot leaving the muzzle lands in the pen at all. Ground-plane geometry only (y is ignored).
namespace aim {

// Half the opening of the cone, in degrees, around the facing within which a target is taken.
inline constexpr float kConeHalfDegrees = 75.f;

// The target nearest to `from` among those within the cone around `facing`; none when the cone
// holds none.
std::optional<eng::Vec3> Pick(eng::Vec3 from, eng::Vec3 facing, const std::vector<eng::Vec3>& targets,
                              float coneHalfDegrees = kConeHalfDegrees);

// Whether a carrot leaving `muzzle` along `direction` passes over a good stretch of the pen's
// floor (a square of half side `half` around `centre`) within `reach`: from inside the pen, or
// crossing its fence away from a corner.
bool LandsInPen(eng::Vec3 muzzle, eng::Vec3 direction, eng::Vec3 centre, float half, float reach);

// The signed turn, in degrees about world up, from `facing` to the direction of `to` from `from`
// (positive turns clockwise seen from above, as a positive yaw does).
float TurnTo(eng::Vec3 from, eng::Vec3 facing, eng::Vec3 to);

}  // namespace aim
