#include "game/persistence/SaveManager.h"

#include <algorithm>
#include <chrono>

#include "content/ContentAssets.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "game/core/GameManager.h"
#include "game/persistence/FileManager.h"
#include "game/seams/PreferenceKeys.h"
#include "game/persistence/SavedRecords.h"
#include "game/persistence/SaveTransfer.h"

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
  gameObject().world().services().Provide<SaveFiles>(*this);

  // A save file that exists is read whatever the preferences say: lost or damaged preferences
  // must not turn a player's game into a first run that the next autosave writes over.
  bool ranBefore = Preferences::GetInt(PreferenceKeys::IS_NOT_FIRST_OPEN, 0) == 1;
  if (gameManager->gameState == GameState::None && (ranBefore || FileManager::Exists(fileName))) {
    if (!ranBefore) {
      eng::Log::Warning("The preferences do not say the game ran before, but " + FileManager::FullPath(fileName) +
                        " exists; it is read");
      Preferences::SetInt(PreferenceKeys::IS_NOT_FIRST_OPEN, 1);
      if (!Preferences::HasKey(PreferenceKeys::MUSIC)) Preferences::SetInt(PreferenceKeys::MUSIC, 1);
      if (!Preferences::HasKey(PreferenceKeys::SFX)) Preferences::SetInt(PreferenceKeys::SFX, 1);
    }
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
  gameManager->wallet.Set(Currency::Coin, purse);
  // Counted as received, so that lifetime minus in hand stays the amount spent.
  gameManager->playerAllCoin = std::max(gameManager->playerAllCoin, purse);
}

void SaveManager::Update() {
  if (discarded() || !gameManager) return;
  if (writer_) TakeResults();
  GameState s = gameManager->gameState;
  if (s == GameState::None || s == GameState::GenerateData) return;
  if (gameObject().world().time.frameCount % kAutosaveFrames != 0) return;
  Autosave();
}

// Going to the background may be the last the game sees of the process on a phone.
void SaveManager::OnApplicationPause(bool paused) {
  if (discarded() || !paused || !gameManager) return;
  GameState s = gameManager->gameState;
  if (s == GameState::None || s == GameState::GenerateData) return;
  SaveJsonData();
}

void SaveManager::OnApplicationQuit() {
  if (discarded()) return;
  SaveJsonData();
}

void SaveManager::OnDestroy() {
  if (!discarded()) FinishWrites();
  SingletonBindAlive<SaveManager>::OnDestroy();
}

eng::StorageWriter& SaveManager::Writer() {
  // A writer of the storage in use now: tests and tools may swap the storage between runs.
  if (!writer_ || &writer_->storage() != &eng::Storage::Get()) {
    if (writer_) FinishWrites();
    writer_ = std::make_unique<eng::StorageWriter>(eng::Storage::Shared(), gameObject().world().mainThreadShared(),
                                                   nullptr, kAutosaveResultFrames);
  }
  return *writer_;
}

bool SaveManager::BuildText(std::string& text) {
  if (!saveBlocked.empty()) {
    if (!lastSaveFailed) eng::Log::Error("Save not written: " + saveBlocked);
    lastSaveFailed = true;
    return false;
  }
  SaveData data;
  PopulateSaveData(data);
  text = data.ToJson();
  return true;
}

void SaveManager::TakeResults(bool all) {
  for (auto& r : writer_->TakeResults(all)) {
    if (r.ok) {
      ++saveCount;
      lastSaveFailed = false;
      eng::Log::Info("Save Successful");
    } else {
      lastSaveFailed = true;
      lastText_.clear();  // the next autosave tries again
      eng::Log::Error("Failed to write to " + FileManager::FullPath(r.name) + " with exception " + r.error);
    }
  }
}

void SaveManager::FinishWrites() {
  if (!writer_) return;
  writer_->Flush();
  TakeResults(true);
}

void SaveManager::Autosave() {
  eng::ThreadCostTimer timer;
  std::string text;
  if (BuildText(text)) {
    if (text == lastText_) {
      ++autosavesSkipped;
    } else {
      lastText_ = text;
      Writer().Submit(fileName, std::move(text));
    }
  }
  lastAutosaveCost = timer.Elapsed();
  worstAutosaveCost.KeepWorst(lastAutosaveCost);
  autosaveFrameMicrosMax = worstAutosaveCost.wall;
}

void SaveManager::SaveJsonData() {
  std::string text;
  if (!BuildText(text)) return;
  lastText_ = text;
  Writer().Submit(fileName, std::move(text));
  FinishWrites();
}

bool SaveManager::LoadJsonData() {
  lastText_.clear();  // the file may no longer hold what was last written
  std::string text, error;
  eng::ReadStatus status = FileManager::Read(fileName, text, error);
  if (status == eng::ReadStatus::Missing) return false;
  const std::string path = FileManager::FullPath(fileName);
  if (status == eng::ReadStatus::Failed) {
    // Not a missing file: a save may well be there. Writing now would replace it unseen.
    saveBlocked = "the save file " + path + " is there but cannot be read (" + error + ")";
    eng::Log::Error("Save file " + path + " cannot be read (" + error +
                    "); the game starts anew and does not save, so the file is not replaced");
    return false;
  }
  SaveData data;
  std::vector<std::string> problems;
  // Something that is no file (a folder, a pipe) holds no save; it is moved aside like a
  // save that does not parse, and play goes on saving.
  if (status == eng::ReadStatus::NotAFile) problems.push_back(error);
  if (status == eng::ReadStatus::NotAFile || !data.LoadFromJson(text, &problems)) {
    // Left in place the file would be replaced by the next autosave; keep it for support.
    if (auto aside = FileManager::SetAside(fileName)) {
      saveSetAside = true;
      setAsideAs = *aside;
      eng::Log::Error("Save file " + path + " is unreadable (" + problems.front() + "); kept as " +
                      FileManager::FullPath(*aside) + " and the game starts anew");
    } else {
      saveBlocked = "the unreadable save file " + path + " could not be kept aside";
      eng::Log::Error("Save file " + path + " is unreadable (" + problems.front() +
                      ") and could not be kept aside; the game starts anew and does not save");
    }
    return false;
  }
  if (!problems.empty()) {
    for (auto& p : problems) eng::Log::Warning("Save file " + path + ": " + p);
    // The next autosave writes the mended record; the file as it was stays for support.
    if (auto aside = FileManager::SetAside(fileName, &text)) {
      saveSetAside = true;
      setAsideAs = *aside;
      eng::Log::Error("Save file " + path + " had " + std::to_string(problems.size()) +
                      " bad value(s), read with their defaults; the file as it was is kept as " +
                      FileManager::FullPath(*aside));
    } else {
      saveBlocked = "the save file " + path + " had bad values and could not be kept aside";
    }
  }
  loadProblems = std::move(problems);
  LoadFromSaveData(data);
  saveLoaded = true;
  eng::Log::Info("LoadComplete");
  return true;
}

void SaveManager::PopulateSaveData(SaveData& d) {
  // The saved fields come along with the rest of the record; the table says which are written.
  if (GameManager* gm = gameManager) d.game = static_cast<const GameRecord&>(*gm);
  auto all = [](const auto& infos, auto& out) {
    for (auto& info : infos) out.push_back(saved::Of(info));
  };
  if (slimeData) all(slimeData->slimeInfos, d.slimeDataStruct);
  if (landData) all(landData->landInfos, d.landDataStruct);
  if (farmData) all(farmData->farmInfos, d.farmDataStruct);
  if (barnData) all(barnData->barnInfos, d.barnDataStruct);
  if (missionData) all(missionData->missionInfos, d.missionDataStruct);
  if (outfitData) all(outfitData->outfitInfos, d.outfitDataStruct);
  if (gunData) all(gunData->gunInfos, d.gunDataStruct);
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
  if (GameManager* gm = gameManager)
    for (auto& f : GameRecordFields())
      if (f.saveName) f.copy(d.game, *gm);
  if (slimeData)
    for (auto& s : slimeData->slimeInfos) {
      auto* saved =
          FindSaved(d.slimeDataStruct, [&](const SaveData::SlimeDataStruct& e) { return e.slimeId == s.sId; });
      saved::Apply(saved ? *saved : SaveData::SlimeDataStruct{s.sId, false}, s);
      s.wasSet = true;
    }
  if (landData)
    for (auto& l : landData->landInfos) {
      auto& li = l.landIndex;
      auto* saved = FindSaved(d.landDataStruct, [&](const SaveData::LandDataStruct& e) { return e.landId == li.id; });
      saved::Apply(saved ? *saved : SaveData::LandDataStruct{li.id, li.basePrice, li.baseRock}, l);
      l.wasSet = true;
    }
  if (farmData)
    for (auto& f : farmData->farmInfos) {
      auto* saved =
          FindSaved(d.farmDataStruct, [&](const SaveData::FarmDataStruct& e) { return e.farmId == f.farmId; });
      if (saved) {
        saved::Apply(*saved, f);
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
        saved::Apply(*saved, b);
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
      saved::Apply(saved ? *saved : SaveData::MissionDataStruct{m.missionId, {}, 0, false}, m);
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

bool SaveManager::CurrentSave(std::string& text, std::string& error) {
  // The progress of this very moment, not the last autosave's.
  if (gameManager && gameManager->gameState != GameState::GenerateData) SaveJsonData();
  FinishWrites();
  std::string why;
  if (eng::Storage::Get().Read(fileName, text, why) != eng::ReadStatus::Ok) {
    error = "The save could not be read (" + why + ")";
    return false;
  }
  return true;
}

bool SaveManager::RestoreSave(const std::string& text, std::string& error) {
  if (!saveBlocked.empty()) {
    error = "Saves are blocked here: " + saveBlocked;
    return false;
  }
  FinishWrites();
  if (!SaveTransfer::Replace(fileName, text, error)) return false;
  LoadJsonData();
  return true;
}

bool SaveManager::UndoRestore(std::string& error) {
  if (!saveBlocked.empty()) {
    error = "Saves are blocked here: " + saveBlocked;
    return false;
  }
  FinishWrites();
  if (!SaveTransfer::Undo(fileName, error)) return false;
  LoadJsonData();
  return true;
}

bool SaveManager::CanUndoRestore() const { return SaveTransfer::CanUndo(); }
