#pragma once
#include <memory>
#include <string>

#include "engine/platform/StorageWriter.h"
#include "engine/platform/ThreadCost.h"

#include "game/core/ContentCatalogues.h"
#include "game/core/Singleton.h"
#include "game/persistence/ISaveable.h"
#include "game/persistence/SaveData.h"
#include "game/seams/SaveFiles.h"

class GameManager;

// Keeps the player's progress in "SaveData.dat": read once at start-up, written every 100
// frames while a game runs, and when the application quits or goes to the background. The
// autosave only builds the text on the frame (and skips the write when nothing changed); the
// flush and rename happen on a worker. Quit, pause and `save` wait for their write.
class SaveManager : public SingletonBindAlive<SaveManager>, public ISaveable, public SaveFiles {
 public:
  static constexpr const char* kFileName = "SaveData.dat";
  // Where the first damaged save is kept, so that no autosave can destroy it; later ones are
  // numbered (".bad.1", ".bad.2", ...).
  static constexpr const char* kBadFileName = "SaveData.dat.bad";
  static constexpr int kAutosaveFrames = 100;
  // Frames after an autosave that its result is taken (a headless run waits for the disk only
  // then): the flush to disk overlaps the frames between instead of holding up the next one.
  // Before the next autosave, so that one retries a failed write.
  static constexpr int kAutosaveResultFrames = 90;
  static_assert(kAutosaveResultFrames < kAutosaveFrames);

  game::SlimeData* slimeData = nullptr;
  game::LandData* landData = nullptr;
  game::FarmData* farmData = nullptr;
  game::BarnData* barnData = nullptr;
  game::MissionData* missionData = nullptr;
  game::OutfitData* outfitData = nullptr;
  game::GunData* gunData = nullptr;
  GameManager* gameManager = nullptr;
  std::string fileName = kFileName;

  // What happened to the file in this process, for tools and tests.
  bool firstRun = false;      // the start-up found no earlier run and wrote the first-run keys
  bool saveLoaded = false;    // a save was applied (at start-up or by a restore)
  bool saveSetAside = false;  // a damaged save was kept aside (moved, or copied when it was mended)
  std::string setAsideAs;     // the name it was kept under
  std::vector<std::string> loadProblems;  // members of the loaded save that were defaulted
  // Why saves are not written in this process: a save file is there but could not be read
  // (or kept aside), and writing would replace it unseen. Empty while saves are allowed.
  std::string saveBlocked;
  int saveCount = 0;          // successful writes
  bool lastSaveFailed = false;
  int autosavesSkipped = 0;   // autosaves left out because the record had not changed
  // What autosaves cost the frame thread, in microseconds: the last one and the worst (wall and
  // CPU apart); autosaveFrameMicrosMax is the worst wall time.
  eng::ThreadCost lastAutosaveCost, worstAutosaveCost;
  double autosaveFrameMicrosMax = 0;

  // Writes the save now and waits until it is on disk.
  void SaveJsonData();
  // The autosave: the text is built here, written on the worker; unchanged text is not written.
  void Autosave();
  // Waits for a write under way and takes in its result.
  void FinishWrites();
  // False when nothing was applied (no file, or a file that is not a save).
  bool LoadJsonData();
  void PopulateSaveData(SaveData& data) override;
  void LoadFromSaveData(const SaveData& data) override;

  // SaveFiles: the save written now and read back; a save put in place and read into the game.
  bool CurrentSave(std::string& text, std::string& error) override;
  bool RestoreSave(const std::string& text, std::string& error) override;
  bool UndoRestore(std::string& error) override;
  bool CanUndoRestore() const override;

  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 protected:
  void OnSingletonCreated() override;
  void OnDestroy() override;

 private:
  void ApplyNewGamePurse();
  // The text of the record now, or empty when saves are blocked (logged).
  bool BuildText(std::string& text);
  void TakeResults(bool all = false);
  eng::StorageWriter& Writer();
  std::unique_ptr<eng::StorageWriter> writer_;
  std::string lastText_;  // the text last handed to the writer and not failed
};
