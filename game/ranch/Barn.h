#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "game/core/ContentCatalogues.h"

// A barn, as far as the barn catalogue is concerned: its id, the designer-set prices and
// capacities, and its record. In the catalogue-generation mode it makes a fresh record from these
// values and appends it on OnSaveLandData; in play it uses the catalogue's record of its id.
// The workers, the production and the barn panel build on this later.
class Barn : public eng::Component {
 public:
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

  void OnSaveLandData();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool WantsFixedUpdate() const override { return false; }
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  // The fresh record of the generation mode, and of a barn the catalogue does not know.
  game::BarnInfo ownRecord_;
  bool listening_ = false;
};
