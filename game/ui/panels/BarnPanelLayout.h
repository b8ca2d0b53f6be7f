#pragma once
#include "engine/core/World.h"

class BarnUpgradeUI;

// Builds the barn panel "PlayCanvas/barnPanel" (barn row, three worker rows, free-hire offer,
// close strip) into the HUD canvas, adds its BarnUpgradeUI to `owner` and binds every button.
BarnUpgradeUI* BuildBarnPanel(eng::World& world, eng::GameObject& owner);
