/*
 * Free functions that pass calls on to corrals, eggs and the game controller. Those that need the
 * controller fetch it through Controller() and do nothing or return null when there is none.
 * WireController and AddLand fill the controller's references, and the lookups at the end prefer
 * those references, searching the scene when one is empty.
 */
#include "game/player/WorldLinks.h"

#include "engine/core/World.h"
#include "game/core/GameController.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerCollision.h"
#include "game/player/PlayerController.h"
#include "game/ranch/Farm.h"
#include "game/ranch/HatchableEgg.h"
#include "game/ranch/Land.h"
#include "game/ranch/LastFlyPlort.h"
#include "game/scenes/RanchPrefabs.h"
#include "game/ui/PlayCanvas.h"

namespace ranch {

Farm* FarmOf(eng::GameObject& volume) { return volume.GetComponentInParent<Farm>(); }
int FarmState(const Farm& farm) { return static_cast<int>(farm.state()); }
// The type in farmInfo takes precedence; the corral's own field answers only while there is no
// farmInfo.
int FarmSlimeType(const Farm& farm) { return farm.farmInfo ? farm.farmInfo->slimeType : farm.slimeType; }
bool FarmCheckSlimeIsMax(Farm& farm) { return farm.CheckSlimeIsMax(); }
void FarmAddEgg(Farm& farm) { farm.AddEgg(); }
void FarmSpawnFirstEgg(Farm& farm) { farm.SpawnFirstEgg(); }
void FarmCalculateReroll(Farm& farm) { farm.CalculateReroll(); }
void FarmSpawnRerollEgg(Farm& farm) { farm.SpawnRerollEgg(); }
void FarmAfterEggHatched(Farm& farm) { farm.AfterEggHatched(); }
void FarmLoadData(Farm& farm, const std::string& landId) { farm.LoadData(landId); }
eng::GameObject& FarmObject(Farm& farm) { return farm.gameObject(); }
void HatchablePlay(HatchableEgg& egg) { egg.PlayAnimation(); }
void HatchablePause(HatchableEgg& egg) { egg.PauseAnimation(); }

// Null is a normal answer here, so callers test it before use.
GameController* Controller() { return GameController::HasInstance() ? GameController::Instance() : nullptr; }

void OnPlortTouchShop(float plortPrice) {
  if (auto* gc = Controller()) gc->OnPlortTouchShop(plortPrice);
}
void PlusSlimeCount(int slimeId) {
  if (auto* gc = Controller()) gc->PlusSlimeCount(slimeId);
}
const eng::Prefab* CarrotTemplate() {
  auto* gc = Controller();
  return gc ? gc->carrot : nullptr;
}
// The range is checked before the cast, since -1 as a size_t would become a huge index into the
// models.
const eng::Prefab* FlyPlortTemplate(int slimeId) {
  auto* gc = Controller();
  return gc && slimeId >= 0 && slimeId < kSlimeKinds ? gc->flyPlortModels[size_t(slimeId)] : nullptr;
}
const eng::Prefab* LastFlyPlortTemplate(int slimeId) {
  auto* gc = Controller();
  return gc && slimeId >= 0 && slimeId < kSlimeKinds ? gc->lastFlyPlortModels[size_t(slimeId)] : nullptr;
}
// Objects without a LastFlyPlort component are left as they are.
void SetLastCount(eng::GameObject& o, int count) {
  if (auto* last = o.GetComponent<LastFlyPlort>()) last->lastCount = count;
}
const eng::Prefab* RockPlortOpenLandTemplate() {
  auto* gc = Controller();
  return gc ? gc->rockPlortOpenLand : nullptr;
}
void MoveFollowEggTo(eng::Vec3 position) {
  if (auto* gc = Controller())
    if (gc->followEgg) gc->followEgg->transform.SetPosition(position);
}

// Overwrites each handle with what refs holds, null included. The exception is gc.player, which is
// taken from the player controller's object and keeps its former value when refs has no player
// controller.
void WireController(GameController& gc, const SceneRefs& refs) {
  gc.playCanvas.Reset(refs.playCanvas);
  gc.playerController.Reset(refs.playerController);
  gc.playerCollision.Reset(refs.playerCollision);
  gc.cameraController.Reset(refs.cameraController);
  if (refs.playerController) gc.player.Reset(&refs.playerController->gameObject());
  gc.basePlayerPos.Reset(refs.basePlayerPos);
  gc.eventIslandPlayerPos.Reset(refs.eventIslandPlayerPos);
  gc.followEgg.Reset(refs.followEgg);
}

// Appends without looking for duplicates, so each plot should be added once; the list keeps the
// order of the calls.
void AddLand(GameController& gc, Land& land) { gc.lands.push_back(&land); }

void InstallTemplates(GameController& gc) { RanchPrefabs::Install(gc); }

// Builds the corral at the parent's position. Missing keys fall back to type 0 and false, but farm
// must be a JSON object, as value() throws on anything else. The landId only names the object;
// saved state is loaded separately through FarmLoadData.
Farm* BuildCorral(eng::World& world, eng::Transform& parent, const std::string& landId, const nlohmann::json& farm) {
  RanchPrefabs::CorralSpec spec;
  spec.slimeType = farm.value("slimeType", 0);
  spec.isFirstFarm = farm.value("isFirstFarm", false);
  spec.isSecondFarm = farm.value("isSecondFarm", false);
  Farm* f = RanchPrefabs::BuildCorral(world, &parent, parent.position(), spec);
  if (f) f->gameObject().name = "Farm " + landId;
  return f;
}

// Fallback for the lookups below; gives null when there is no current world.
template <class T>
static T* FindInScene() {
  return eng::World::HasCurrent() ? eng::World::Current().FindObjectOfType<T>(true) : nullptr;
}

// An existing controller whose handle is still empty also falls through to the scene search, so
// this works before WireController has run. The three lookups below follow the same pattern.
PlayCanvas* Canvas() {
  if (auto* gc = Controller())
    if (gc->playCanvas) return gc->playCanvas.get();
  return FindInScene<PlayCanvas>();
}
PlayerController* Player() {
  if (auto* gc = Controller())
    if (gc->playerController) return gc->playerController.get();
  return FindInScene<PlayerController>();
}
PlayerCollision* Collision() {
  if (auto* gc = Controller())
    if (gc->playerCollision) return gc->playerCollision.get();
  return FindInScene<PlayerCollision>();
}
CameraController* Cameras() {
  if (auto* gc = Controller())
    if (gc->cameraController) return gc->cameraController.get();
  return FindInScene<CameraController>();
}

}  // namespace ranch
