#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Prefab.h"
#include "engine/render/Renderable.h"
#include "game/core/ContentCatalogues.h"
#include "game/seams/CorralAim.h"
#include "game/seams/SlimeTemplateSource.h"

class GameController;
class GameManager;
class PlayCanvas;
class Slime;
class Plort;
class HatchableEgg;
class CloudCarrot;

enum class FarmState : int32_t {
  ReadyHatch = 0,
  NoEgg = 1,
  Egg = 2,
  OneSlime = 3,
  FourSlimes = 4,
  Plort = 5,
  TutorialReroll = 6,
};
const char* FarmStateName(FarmState s);


// A corral: one slime kind, one cycle (egg, big slime, four small slimes, plorts, empty again),
// and the single HUD action that fits its state.
class Farm : public eng::Component, public CorralTargets {
 public:
  int slimeType = 0;
  const game::SlimeInfo* slimeInfo = nullptr;
  game::SlimeData* slimeData = nullptr;
  eng::Handle<eng::GameObject> farmFog;
  // The sign: its material name is the kind's slimeBoardImage, or nothingMaterial.
  eng::Handle<eng::Renderable> farmBoardImage;
  std::string farmBoardMaterial;
  std::string nothingMaterial = "board_nothing";
  eng::Handle<eng::GameObject> cloud;
  float rainRange = 45;
  eng::Handle<eng::GameObject> slimeContainer, plortContainer;
  game::FarmInfo* farmInfo = nullptr;
  game::FarmData* farmData = nullptr;
  int playerLayer = 7;
  int workerLayer = 19;
  int giftCount = 0;
  bool isFirstFarm = false;
  bool isSecondFarm = false;
  // The minimap marker: the kind's plortSprite once the corral has hatched, else empty.
  std::string specialMinimap;
  int slimeTypeIndex = 0;
  float percentSuccess = 0;
  bool isSuccess = false;
  eng::Handle<eng::Component> worker;
  // The player while it stands in the corral (the component that serves its PlayerView).
  eng::Handle<eng::Component> playerInside;
  eng::Handle<GameController> gameController;
  GameManager* gameManager = nullptr;

  // Designer-set templates of this corral.
  const eng::Prefab* eggPrefab = nullptr;
  const eng::Prefab* hatchableEggPrefab = nullptr;
  const eng::Prefab* explosion = nullptr;
  // The land the corral stands on (its id is the corral's record id).
  std::string landId;
  // Half the side of the pen's square floor (set by the scene with the fences).
  float penHalfSize = 2.6f;

  // --- CorralTargets ---
  eng::Vec3 PenCentre() const override { return transform().position(); }
  float PenHalfSize() const override { return penHalfSize; }
  std::vector<eng::Vec3> HungrySlimes() const override;
  std::vector<eng::Vec3> LyingPlorts() const override;

  // The kind the corral holds now (its record's, once it has one).
  int CurrentSlimeType() const { return farmInfo ? farmInfo->slimeType : slimeType; }
  FarmState state() const { return farmInfo ? static_cast<FarmState>(farmInfo->farmState) : FarmState::ReadyHatch; }
  int SlimeChildren() const;
  int PlortChildren() const;

  // --- HUD and player ---
  void LoadData(const std::string& landId);
  void SpawnFirstEgg();
  void AddEgg();
  void CalculateReroll();
  void SpawnRerollEgg();
  bool CheckSlimeIsMax() const;
  void AfterEggHatched();

  // --- slimes and plorts ---
  void AddSlime1();
  void AddSlime4();
  void MinusSlime4(Slime& slime);
  void ClearLooseCarrots();
  void AddPlort();
  void MinusPlort(Plort& plort, bool isPlayer);

  // --- event bus ---
  void OnSaveLandData();
  void OnRain();

  // Spawns X in container C: a child of C, placed at the corral's position + (0, 1, 0).
  eng::GameObject* SpawnInContainer(const eng::Prefab* prefab, eng::Transform& container);
  // Spawns X in the corral: a child at local (0, 0, 0), turned 180 degrees about the vertical.
  eng::GameObject* SpawnInCorral(const eng::Prefab* prefab);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

  // The kind's sign and marker once it has hatched.
  void ShowKindSign();

 private:
  void SetState(FarmState s) { if (farmInfo) farmInfo->farmState = static_cast<int>(s); }
  void LoadState();
  void ShowCloud(bool show);
  void ExtraPush(eng::GameObject* o);
  eng::Sequence MinusSlime4Sequence(eng::Handle<Slime> slime, eng::Vec3 at);
  eng::Sequence AddPlortSequence();
  eng::Sequence MinusPlortSequence(eng::Handle<Plort> plort, bool isPlayer, eng::Handle<eng::Component> byWorker);
  eng::Sequence RerollSequence();
  bool listening_ = false;
  // The record of a corral that has none in the catalogue (and of the generation mode).
  game::FarmInfo ownRecord_;
};
