#pragma once
#include <nlohmann/json.hpp>

namespace eng {
class World;
class GameObject;
}
class GameController;
class PlayCanvas;

// The fishing spot of the island layout's "bridge": the bridge with its sign, the school of six
// fish under it with its reef and decorative school, the hook and its line, the fishing panel;
// and the fish shop's presence on its building.
void BuildFishingSpot(eng::World& w, eng::GameObject& island, GameController& gc, PlayCanvas& hud, const nlohmann::json& bridge);
