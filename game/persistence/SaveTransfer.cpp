#include "game/persistence/SaveTransfer.h"

#include <nlohmann/json.hpp>

#include "engine/platform/JsonInput.h"
#include "engine/platform/Storage.h"
#include "game/persistence/SaveData.h"
#include "game/seams/SaveFiles.h"

namespace SaveTransfer {
namespace {
eng::StorageBackend& Files() { return eng::Storage::Get(); }

// The current save, or none; false when one is there but cannot be read (it must not be replaced unseen).
bool ReadCurrent(const std::string& fileName, std::string& text, bool& present, std::string& error) {
  std::string why;
  eng::ReadStatus status = Files().Read(fileName, text, why);
  present = status == eng::ReadStatus::Ok;
  if (status == eng::ReadStatus::Missing) return true;
  if (status == eng::ReadStatus::Ok) return true;
  error = "the current save cannot be read (" + why + "), so it is left as it is";
  return false;
}
}  // namespace

std::string WhyNotASave(std::string_view text) {
  if (text.size() > SaveFiles::kMaxSaveBytes)
    return "it is " + std::to_string(text.size()) + " bytes, more than a save can be (" +
           std::to_string(SaveFiles::kMaxSaveBytes) + ")";
  if (text.empty()) return "it is empty";
  SaveData data;
  std::vector<std::string> problems;
  if (!data.LoadFromJson(text, &problems)) return "it is not a save (" + problems.front() + ")";
  // Any JSON object reads as a save of defaults; a real one names the player's level and coins.
  std::string error;
  auto j = eng::ReadJson(text, eng::json_limits::kSave, error);
  for (const char* member : {"playerLevel", "playerCoin"})
    if (!j.contains(member)) return std::string("it is not a save (no ") + member + ")";
  return {};
}

bool Replace(const std::string& fileName, const std::string& text, std::string& error) {
  std::string why = WhyNotASave(text);
  if (!why.empty()) {
    error = "The file was refused: " + why;
    return false;
  }
  // Written and read back first: what goes in is what the disk holds, not what was meant.
  std::string onDisk;
  if (!Files().Write(kIncomingName, text, why) || Files().Read(kIncomingName, onDisk, why) != eng::ReadStatus::Ok ||
      onDisk != text) {
    Files().Remove(kIncomingName);
    error = "The save could not be written here (" + why + ")";
    return false;
  }
  std::string current;
  bool present = false;
  if (!ReadCurrent(fileName, current, present, error)) {
    Files().Remove(kIncomingName);
    return false;
  }
  if (present && !Files().Write(kBeforeRestoreName, current, why)) {
    Files().Remove(kIncomingName);
    error = "The current save could not be kept (" + why + "), so it is left as it is";
    return false;
  }
  if (!Files().Write(fileName, onDisk, why)) {
    Files().Remove(kIncomingName);
    error = "The save could not be replaced (" + why + ")";
    return false;
  }
  Files().Remove(kIncomingName);
  return true;
}

bool Undo(const std::string& fileName, std::string& error) {
  std::string kept, why;
  if (Files().Read(kBeforeRestoreName, kept, why) != eng::ReadStatus::Ok) {
    error = "There is no earlier save to bring back";
    return false;
  }
  why = WhyNotASave(kept);
  if (!why.empty()) {
    error = "The earlier save was refused: " + why;
    return false;
  }
  std::string current;
  bool present = false;
  if (!ReadCurrent(fileName, current, present, error)) return false;
  // The current save is kept in the incoming slot until both are in place.
  if (present && !Files().Write(kIncomingName, current, why)) {
    error = "The current save could not be kept (" + why + ")";
    return false;
  }
  if (!Files().Write(fileName, kept, why)) {
    Files().Remove(kIncomingName);
    error = "The save could not be replaced (" + why + ")";
    return false;
  }
  if (present) {
    // Should this fail, the replaced save still stands in the incoming slot.
    if (Files().Write(kBeforeRestoreName, current, why)) Files().Remove(kIncomingName);
  } else {
    Files().Remove(kBeforeRestoreName);
  }
  return true;
}

bool CanUndo() { return Files().Exists(kBeforeRestoreName); }
}  // namespace SaveTransfer
