#pragma once
#include "engine/core/World.h"

class GameController;

// The tutorial guide: its floating arrow, its targets taken from the island's tutorial plots, and
// the shop marker's template. The guide removes itself at start when the tutorial is done.
void BuildTutorialGuide(eng::World& world, eng::GameObject& island, GameController& gc, eng::GameObject& player);

// The guide's arrow as a child `rotateObj` of a pointer; its model points down its local -y.
eng::GameObject* AddGuideArrow(eng::World& world, eng::GameObject& pointer);
