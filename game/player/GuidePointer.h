#pragma once
#include "engine/core/Object.h"
#include "engine/math/Vec.h"

// Places a pointer that leads the player somewhere. Within `near` units of the target it hovers
// `hover` units above it, pointing straight down; farther away it floats two units from the
// player toward the target, looking at a point `look` units above it, with the arrow (when there
// is one) turned by `horizontalAngle`. `direction` becomes the way from the player to the target
// (left as it was when near).
void PlaceGuidePointer(eng::Transform& pointer, eng::GameObject* arrow, eng::Vec3 player, eng::Vec3 target, float near,
                       float hover, float look, const eng::Quat& horizontalAngle, eng::Vec3& direction);
