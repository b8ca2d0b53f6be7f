#pragma once
// The calls from the player, the lands, the markets and the HUD into the corrals and the world
// controller. Kept in one place so the rest of this code does not depend on their layout.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

class Farm;
class GameController;
class PlayCanvas;
class PlayerController;
class PlayerCollision;
class CameraController;
class Land;
class HatchableEgg;

namespace ranch {

// --- corrals ---
Farm* FarmOf(eng::GameObject& volume);
int FarmState(const Farm& farm);
int FarmSlimeType(const Farm& farm);
bool FarmCheckSlimeIsMax(Farm& farm);
void FarmAddEgg(Farm& farm);
void FarmSpawnFirstEgg(Farm& farm);
void FarmCalculateReroll(Farm& farm);
void FarmSpawnRerollEgg(Farm& farm);
void FarmAfterEggHatched(Farm& farm);
void FarmLoadData(Farm& farm, const std::string& landId);
eng::GameObject& FarmObject(Farm& farm);
void HatchablePlay(HatchableEgg& egg);
void HatchablePause(HatchableEgg& egg);

// --- world controller ---
GameController* Controller();
void OnPlortTouchShop(float plortPrice);
void PlusSlimeCount(int slimeId);
const eng::Prefab* CarrotTemplate();
const eng::Prefab* FlyPlortTemplate(int slimeId);
const eng::Prefab* LastFlyPlortTemplate(int slimeId);
void SetLastCount(eng::GameObject& lastFlyPlort, int count);
const eng::Prefab* RockPlortOpenLandTemplate();
void MoveFollowEggTo(eng::Vec3 position);

// The scene references the world controller holds.
struct SceneRefs {
  PlayCanvas* playCanvas = nullptr;
  PlayerController* playerController = nullptr;
  PlayerCollision* playerCollision = nullptr;
  CameraController* cameraController = nullptr;
  eng::GameObject* basePlayerPos = nullptr;
  eng::GameObject* eventIslandPlayerPos = nullptr;
  eng::GameObject* followEgg = nullptr;
};
void WireController(GameController& controller, const SceneRefs& refs);
void AddLand(GameController& controller, Land& land);

// Builds the corral of a plot under `parent` (named "Farm <id>").
Farm* BuildCorral(eng::World& world, eng::Transform& parent, const std::string& landId, const nlohmann::json& farm);
// Puts the ranch templates on the world controller.
void InstallTemplates(GameController& controller);

// The scene's references, found through the world controller when it has them, else in the scene.
PlayCanvas* Canvas();
PlayerController* Player();
PlayerCollision* Collision();
CameraController* Cameras();

}  // namespace ranch
