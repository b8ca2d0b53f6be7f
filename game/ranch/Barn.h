#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "game/core/ContentCatalogues.h"

class Worker;

// A barn: stores the plorts of a few kinds, employs one worker per kind, hands everything stored
// to the player who walks in (and opens the barn panel), and shows its capacity on a board.
// In the catalogue-generation mode it makes a fresh record from its designer values and appends
// it on OnSaveLandData; in play it uses the catalogue's record of its id.
class Barn : public eng::Component {
 public:
  static constexpr int kMaxLevel = 20;

  int playerLayer = 7;
  int workerLayer = 19;
  int barnId = 0;
  // The kinds it stores, in worker order; one slot of every per-slot array each.
  std::vector<game::SlimeInfo> slimeInfos;
  int baseBarnPrice = 0;
  int barnPricePerLevel = 0;
  std::vector<int> baseWorkerPrice;
  std::vector<int> workerPricePerLevel;
  std::vector<int> baseSlimeCapacitys;
  game::BarnData* barnData = nullptr;
  game::BarnInfo* barnInfo = nullptr;

  // The capacity board: icons, bar values (0..1) and percentage labels by kind index. The board's
  // label draws them, one line per kind: the kind's colour, the bar's value and the label.
  std::vector<std::string> plortImage;
  std::vector<float> slimeSliders;
  std::vector<std::string> slimePercents;
  eng::Handle<eng::GameObject> barnInfoCanvas;
  eng::Handle<eng::GameObject> boardLabel;
  eng::Handle<eng::GameObject> vfxUpgrade;
  std::vector<eng::Handle<Worker>> workers;
  // The flying plorts: to the player by slime id (the world controller's), into the barn by
  // worker number.
  std::vector<const eng::Prefab*> workerPlortModels;
  // Times the player collected from this barn, and what the last visit took (the state view).
  int collections = 0;
  int lastCollected = 0;

  int SlotCount() const;
  int Capacity(int index) const;
  bool PlortIsFull(int index) const;
  int StoredIn(int index) const;
  // The upgrade prices of the barn and of worker `index` at their current levels.
  int BarnPrice() const;
  int WorkerPrice(int index) const;

  void LoadBarn();
  void LoadCapacity();
  void LoadWorker();
  void UpgradeWorker(int workerNumber);
  void UpGradeBarn();
  // Fills the board from the record at once (what LoadCapacity ends with).
  void ApplyBoard();

  // The player or a worker walked in.
  void OnPlayerEnter();
  void OnWorkerEnter(Worker& worker);

  void OnSaveLandData();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter(eng::Collider& other) override;

 private:
  eng::Sequence LoadCapacitySequence();
  void WriteBoard();
  void PlayUpgradeVfx();
  eng::Sequence HideVfx();
  void Pad();
  void SpawnFlying(const eng::Prefab* prefab, eng::Vec3 at, int count);
  // The fresh record of the generation mode, and of a barn the catalogue does not know.
  game::BarnInfo ownRecord_;
  bool listening_ = false;
  bool workersLoaded_ = false;
};
