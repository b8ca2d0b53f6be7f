#include "game/persistence/SaveManager.h"

#include <algorithm>

#include "content/ContentAssets.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "game/core/GameManager.h"
#include "game/persistence/FileManager.h"
#include "game/persistence/PreferenceKeys.h"

using eng::Preferences;

void SaveManager::OnSingletonCreated() {
  slimeData = &game::SlimeData::Instance();
  landData = &game::LandData::Instance();
  farmData = &game::FarmData::Instance();
  barnData = &game::BarnData::Instance();
  missionData = &game::MissionData::Instance();
  outfitData = &game::OutfitData::Instance();
  gunData = &game::GunData::Instance();
  gameManager = GameManager::Instance();
  if (!gameManager) return;

  if (gameManager->gameState == GameState::None && Preferences::GetInt(PreferenceKeys::IS_NOT_FIRST_OPEN, 0) == 1) {
    if (!LoadJsonData()) ApplyNewGamePurse();
    return;
  }
  firstRun = true;
  Preferences::SetInt(PreferenceKeys::MUSIC, 1);
  Preferences::SetInt(PreferenceKeys::SFX, 1);
  Preferences::SetInt(PreferenceKeys::IS_NOT_FIRST_OPEN, 1);
  ApplyNewGamePurse();
}

// A new game starts with the designer's purse; a loaded save brings its own coins.
void SaveManager::ApplyNewGamePurse() {
  auto text = content::Asset("Tuning");
  if (!text || !gameManager) return;
  auto j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("GameManager")) return;
  const auto& gm = j["GameManager"];
  if (!gm.is_object() || !gm.contains("playerCoin") || !gm["playerCoin"].is_number()) return;
  float purse = gm["playerCoin"].get<float>();
  gameManager->playerCoin = purse;
  // Counted as received, so that lifetime minus in hand stays the amount spent.
  gameManager->playerAllCoin = std::max(gameManager->playerAllCoin, purse);
}

void SaveManager::Update() {
  if (discarded() || !gameManager) return;
  GameState s = gameManager->gameState;
  if (s == GameState::None || s == GameState::GenerateData) return;
  if (gameObject().world().time.frameCount % kAutosaveFrames != 0) return;
  SaveJsonData();
}

void SaveManager::OnApplicationQuit() {
  if (discarded()) return;
  SaveJsonData();
}

void SaveManager::SaveJsonData() {
  SaveData data;
  PopulateSaveData(data);
  if (FileManager::WriteToFile(fileName, data.ToJson())) {
    ++saveCount;
    lastSaveFailed = false;
    eng::Log::Info("Save Successful");
  } else {
    lastSaveFailed = true;
  }
}

bool SaveManager::LoadJsonData() {
  std::string text;
  if (!FileManager::LoadFromFile(fileName, text)) return false;
  SaveData data;
  std::string why;
  if (!data.LoadFromJson(text, &why)) {
    // Left in place the file would be replaced by the next autosave; keep it for support.
    std::string bad = fileName + ".bad";
    if (FileManager::MoveFile(fileName, bad)) {
      saveSetAside = true;
      eng::Log::Error("Save file " + FileManager::FullPath(fileName) + " is unreadable (" + why + "); kept as " +
                      FileManager::FullPath(bad) + " and the game starts anew");
    } else {
      eng::Log::Error("Save file " + FileManager::FullPath(fileName) + " is unreadable (" + why + ")");
    }
    return false;
  }
  LoadFromSaveData(data);
  saveLoaded = true;
  eng::Log::Info("LoadComplete");
  return true;
}

void SaveManager::PopulateSaveData(SaveData& d) {
  if (GameManager* gm = gameManager) {
    d.playerLevel = gm->playerLevel;
    d.playerCoin = gm->playerCoin;
    d.playerAllCoin = gm->playerAllCoin;
    d.rockCount = gm->playerRock;
    d.brickCount = gm->playerBrick;
    d.brickCountDuringEvent = gm->playerBrickDuringEvent;
    d.toolLevel = gm->toolLevel;
    d.earnCoinLevel = gm->earnCoinLevel;
    d.spentCoinLevel = gm->spentCoinLevel;
    d.earnRockLevel = gm->earnRockLevel;
    d.spentRockLevel = gm->spentRockLevel;
    d.playerAllRock = gm->playerAllRock;
    d.slimeKingBuilded = gm->slimeKingBuilded;
    d.christmasTreeBuilded = gm->christmasTreeBuilded;
    d.currentTicketInDay = gm->currentTicketInDay;
    d.lastDayGetTicket = gm->lastDayGetTicket;
    d.eventStartTime = gm->eventStartTime;
    d.tutorialState = gm->tutorialState;
    d.isLoginRewardOnCooldown = gm->isLoginRewardOnCooldown;
    d.currentReward = gm->currentReward;
    d.lastDayGetLoginReward = gm->lastDayGetLoginReward;
    // Every kind, the 16th included: it is a real kind.
    d.plortCount.assign(SaveData::kInventoryEntries, 0);
    d.eggCount.assign(SaveData::kInventoryEntries, 0);
    for (size_t i = 0; i < SaveData::kInventoryEntries && i < gm->plortCount.size(); ++i) {
      d.plortCount[i] = gm->plortCount[i];
      d.eggCount[i] = gm->eggCount[i];
    }
  }
  if (slimeData)
    for (auto& s : slimeData->slimeInfos) d.slimeDataStruct.push_back({s.sId, s.isHatched});
  if (landData)
    for (auto& l : landData->landInfos)
      d.landDataStruct.push_back({l.landIndex.id, l.landIndex.currentPrice, l.landIndex.currentRock});
  if (farmData)
    for (auto& f : farmData->farmInfos)
      d.farmDataStruct.push_back({f.farmId, f.slimeType, f.farmState, f.slime4Count, f.plortCount, f.rerollCount});
  if (barnData)
    for (auto& b : barnData->barnInfos)
      d.barnDataStruct.push_back({b.barnID, b.barnLevel, b.plortInBarn, b.levelWorker, b.plortInWorker});
  if (missionData)
    for (auto& m : missionData->missionInfos)
      d.missionDataStruct.push_back({m.missionId, m.lastMission, m.count, m.isTake});
  if (outfitData)
    for (auto& o : outfitData->outfitInfos) d.outfitDataStruct.push_back({o.oId, o.isBought});
  if (gunData)
    for (auto& g : gunData->gunInfos) d.gunDataStruct.push_back({g.gId, g.isBought});
}

namespace {
// The first saved element whose key matches, or null.
template <class T, class Key>
const T* FindSaved(const std::vector<T>& saved, Key key) {
  auto it = std::find_if(saved.begin(), saved.end(), key);
  return it == saved.end() ? nullptr : &*it;
}

// Owned items: an empty list owns nothing; any element makes the default item (id 0) owned.
template <class Info, class Saved, class IdOf, class SavedIdOf>
void ReconcileOwned(std::vector<Info>& infos, const std::vector<Saved>& saved, IdOf idOf, SavedIdOf savedIdOf) {
  for (auto& info : infos) {
    if (saved.empty()) {
      info.isBought = false;
    } else if (idOf(info) == 0) {
      info.isBought = true;
    } else {
      auto* s = FindSaved(saved, [&](const Saved& e) { return savedIdOf(e) == idOf(info); });
      info.isBought = s ? s->isBought : false;
    }
  }
}
}  // namespace

void SaveManager::LoadFromSaveData(const SaveData& d) {
  if (GameManager* gm = gameManager) {
    gm->playerLevel = d.playerLevel;
    gm->playerCoin = d.playerCoin;
    gm->playerAllCoin = d.playerAllCoin;
    gm->playerRock = d.rockCount;
    gm->playerBrick = d.brickCount;
    gm->playerBrickDuringEvent = d.brickCountDuringEvent;
    gm->toolLevel = d.toolLevel;
    gm->earnCoinLevel = d.earnCoinLevel;
    gm->spentCoinLevel = d.spentCoinLevel;
    gm->earnRockLevel = d.earnRockLevel;
    gm->spentRockLevel = d.spentRockLevel;
    gm->playerAllRock = d.playerAllRock;
    gm->slimeKingBuilded = d.slimeKingBuilded;
    gm->christmasTreeBuilded = d.christmasTreeBuilded;
    gm->currentTicketInDay = d.currentTicketInDay;
    gm->lastDayGetTicket = d.lastDayGetTicket;
    gm->eventStartTime = d.eventStartTime;
    gm->tutorialState = d.tutorialState;
    gm->isLoginRewardOnCooldown = d.isLoginRewardOnCooldown;
    gm->currentReward = d.currentReward;
    gm->lastDayGetLoginReward = d.lastDayGetLoginReward;
    for (size_t i = 0; i < gm->plortCount.size(); ++i) {
      gm->plortCount[i] = i < d.plortCount.size() ? d.plortCount[i] : 0;
      gm->eggCount[i] = i < d.eggCount.size() ? d.eggCount[i] : 0;
    }
  }
  if (slimeData)
    for (auto& s : slimeData->slimeInfos) {
      auto* saved =
          FindSaved(d.slimeDataStruct, [&](const SaveData::SlimeDataStruct& e) { return e.slimeId == s.sId; });
      s.isHatched = saved ? saved->isHached : false;
      s.wasSet = true;
    }
  if (landData)
    for (auto& l : landData->landInfos) {
      auto& li = l.landIndex;
      auto* saved = FindSaved(d.landDataStruct, [&](const SaveData::LandDataStruct& e) { return e.landId == li.id; });
      li.currentPrice = saved ? saved->currentPrice : li.basePrice;
      li.currentRock = saved ? saved->currentRock : li.baseRock;
      l.wasSet = true;
    }
  if (farmData)
    for (auto& f : farmData->farmInfos) {
      auto* saved =
          FindSaved(d.farmDataStruct, [&](const SaveData::FarmDataStruct& e) { return e.farmId == f.farmId; });
      if (saved) {
        f.slimeType = saved->slimeType;
        f.farmState = saved->farmState;
        f.slime4Count = saved->slime4Count;
        f.plortCount = saved->plortCount;
        f.rerollCount = saved->rerollCount;
      } else {
        // A corral the file does not know keeps its authored kind and starts empty.
        f.farmState = f.slime4Count = f.plortCount = f.rerollCount = 0;
      }
      f.wasSet = true;
    }
  if (barnData)
    for (auto& b : barnData->barnInfos) {
      auto* saved =
          FindSaved(d.barnDataStruct, [&](const SaveData::BarnDataStruct& e) { return e.barnID == b.barnID; });
      if (saved) {
        b.barnLevel = saved->barnLevel;
        b.plortInBarn = saved->plortInBarn;
        b.levelWorker = saved->levelWorker;
        b.plortInWorker = saved->plortInWorker;
      } else {
        b.barnLevel = 0;
        b.plortInBarn.assign(3, 0);
        b.levelWorker.assign(3, 0);
        b.plortInWorker.assign(3, 0);
      }
      b.wasSet = true;
    }
  if (missionData)
    for (auto& m : missionData->missionInfos) {
      auto* saved = FindSaved(d.missionDataStruct,
                              [&](const SaveData::MissionDataStruct& e) { return e.missionId == m.missionId; });
      m.lastMission = saved ? saved->lastMission : std::string();
      m.count = saved ? saved->count : 0;
      m.isTake = saved ? saved->isTake : false;
      m.wasSet = true;
    }
  if (outfitData)
    ReconcileOwned(
        outfitData->outfitInfos, d.outfitDataStruct, [](const game::OutfitInfo& o) { return o.oId; },
        [](const SaveData::OutfitDataStruct& e) { return e.outfitId; });
  if (gunData)
    ReconcileOwned(
        gunData->gunInfos, d.gunDataStruct, [](const game::GunInfo& g) { return g.gId; },
        [](const SaveData::GunDataStruct& e) { return e.gunId; });
}
