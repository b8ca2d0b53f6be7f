#pragma once
#include "engine/core/World.h"

class GameController;

// The pet fairy that follows the player: a small pink body with wings, hidden until the world
// controller's pet check shows it.
void BuildFairy(eng::World& world, eng::GameObject& island, GameController& gc, eng::GameObject& player);
