#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/World.h"

class GameController;
class PlayCanvas;

// The event's side of the play scene: the event island with its home portal and decoration, the
// portal on the home island, the statue site and the christmas tree, the end-of-event watch, the
// event panel and the event eggs' counters on the HUD.
void BuildEventParts(eng::World& world, eng::GameObject& island, GameController& gc, PlayCanvas& hud,
                     const nlohmann::json& layout);
