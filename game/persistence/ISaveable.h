#pragma once

struct SaveData;

// Whatever copies game state into the save record and back.
class ISaveable {
 public:
  virtual ~ISaveable() = default;
  virtual void PopulateSaveData(SaveData& data) = 0;
  virtual void LoadFromSaveData(const SaveData& data) = 0;
};
