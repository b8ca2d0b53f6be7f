#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/World.h"

class GameController;
class PlayCanvas;

// What brings the player back: the mission calendar with its panel and button, the login-reward
// ladder with its panel and button, and the free chest with its page, its unlocking object (the
// layout's "FreeChestUnlock") and the chest icon on the HUD's shop button.
void BuildRetention(eng::World& world, eng::GameObject& island, GameController& gc, PlayCanvas& hud,
                    const nlohmann::json& tuning);
