#include "game/ranch/Barn.h"

#include <string>

#include "engine/platform/Log.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameManager.h"

void Barn::Awake() {
  playerLayer = 7;
  workerLayer = 19;
  barnData = &game::BarnData::Instance();
  barnInfo = nullptr;
  GameManager* gm = GameManager::Instance();
  if (gm && gm->gameState == GameState::GenerateData) {
    size_t slots = slimeInfos.size();
    ownRecord_ = game::BarnInfo{};
    ownRecord_.barnID = barnId;
    ownRecord_.barnLevel = 1;
    ownRecord_.baseBarnPrice = baseBarnPrice;
    ownRecord_.barnPricePerLevel = barnPricePerLevel;
    ownRecord_.baseWorkerPrice = baseWorkerPrice;
    ownRecord_.workerPricePerLevel = workerPricePerLevel;
    ownRecord_.baseSlimeCapacitys = baseSlimeCapacitys;
    ownRecord_.plortInBarn.assign(slots, 0);
    ownRecord_.plortInWorker.assign(slots, 0);
    ownRecord_.levelWorker.assign(slots, 0);
    barnInfo = &ownRecord_;
    return;
  }
  for (auto& r : barnData->barnInfos)
    if (r.barnID == barnId) {
      barnInfo = &r;
      break;
    }
  if (!barnInfo) {
    // Every barn should have a record; without one it plays from nothing and is not saved.
    eng::Log::Warning("Barn " + std::to_string(barnId) + " has no record in BarnData");
    ownRecord_ = game::BarnInfo{};
    ownRecord_.barnID = barnId;
    barnInfo = &ownRecord_;
  }
}

void Barn::Start() {
  if (!listening_) Events::RegisterListener(EventID::OnSaveLandData, this, [this](const std::any&) { OnSaveLandData(); });
  listening_ = true;
}

void Barn::OnDestroy() {
  if (listening_) Events::RemoveListener(EventID::OnSaveLandData, this);
  listening_ = false;
}

void Barn::OnSaveLandData() {
  GameManager* gm = GameManager::Instance();
  // Only the generation mode collects records; in play the catalogue already holds this one.
  if (!gm || gm->gameState != GameState::GenerateData || !barnInfo || !barnData) return;
  barnData->barnInfos.push_back(*barnInfo);
}
