#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Prefab.h"

class GameController;

// The barns of the ranch: the building with its entry volume, capacity board and near-sign, its
// workers (each with a character model, a carrot gun and vacuum, and a full sign), the plorts
// that fly between barn, workers and player, and the walkable ground the workers walk on.
namespace BarnPrefabs {

const eng::Prefab& BarnPlort(int slimeId);
const eng::Prefab& WorkerPlort(int slimeId);

// Builds "Barn x/z" under its plot from the island layout's barn entry.
eng::GameObject* BuildBarn(eng::World& world, eng::GameObject& plot, const std::string& name, const nlohmann::json& spec);

// The scene-wide parts: the barn-plort templates on the world controller, the workers' links
// with the corrals, the walkable ground of the open plots, and the barn panel on the HUD owner.
void InstallBarns(eng::World& world, eng::GameObject& island, GameController& gc, eng::GameObject& hudOwner);

}  // namespace BarnPrefabs
