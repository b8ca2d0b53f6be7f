#pragma once
#include "engine/core/World.h"

class GameController;

// The tutorial guide: its floating arrow, its targets taken from the island's tutorial plots, and
// the shop marker's template. The guide removes itself at start when the tutorial is done.
void BuildTutorialGuide(eng::World& world, eng::GameObject& island, GameController& gc, eng::GameObject& player);
