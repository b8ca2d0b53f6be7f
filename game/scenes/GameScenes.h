#pragma once
#include "engine/core/World.h"

// Registers the three scenes and starts the game at the loading scene.
void RegisterGameScenes(eng::World& world);
void BootGame(eng::World& world);
