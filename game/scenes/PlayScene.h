#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/World.h"

// Builds the ranch play scene: the island of plots from the layout, the player, the cameras and
// the HUD canvas "PlayCanvas". Objects are named for automation: a plot by its id ("Land 0/0"),
// its corral "Farm 0/0", a market "Market 20/0", "ToolShop 20/20", the player "Player".
void BuildPlayScene(eng::World& world);
// The same from another island layout (the designers' catalogue tool builds from the source file).
void BuildPlayScene(eng::World& world, const nlohmann::json& layout);
