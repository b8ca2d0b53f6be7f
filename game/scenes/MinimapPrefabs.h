#pragma once
#include "engine/core/World.h"

class GameController;

// The overhead map: its controller and orthographic camera, the plot tiles and markers it draws,
// and the HUD's map button and panel (pan, zoom, close).
void BuildMinimap(eng::World& world, eng::GameObject& island, GameController& gc, eng::GameObject& player,
                  eng::GameObject& hudOwner);
