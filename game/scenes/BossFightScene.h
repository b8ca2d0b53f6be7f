#pragma once
#include "engine/core/World.h"

// The boss-fight scene: the arena with its walkable ground, the boss, the herd of friendly
// slimes, the gun under the aiming camera and the fight's canvas.
void BuildBossFightScene(eng::World& world);
