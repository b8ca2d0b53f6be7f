#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/GameRecord.h"

// The persisted record: one JSON object, members in this order, named as the file names them.
struct SaveData {
  struct SlimeDataStruct {
    int32_t slimeId = 0;
    bool isHached = false;
  };
  struct LandDataStruct {
    std::string landId;
    float currentPrice = 0;
    int32_t currentRock = 0;
  };
  struct FarmDataStruct {
    std::string farmId;
    int32_t slimeType = 0;
    int32_t farmState = 0;
    int32_t slime4Count = 0;
    int32_t plortCount = 0;
    int32_t rerollCount = 0;
  };
  struct BarnDataStruct {
    int32_t barnID = 0;
    int32_t barnLevel = 0;
    std::vector<int32_t> plortInBarn;
    std::vector<int32_t> levelWorker;
    std::vector<int32_t> plortInWorker;
  };
  struct MissionDataStruct {
    int32_t missionId = 0;
    std::string lastMission;
    int32_t count = 0;
    bool isTake = false;
  };
  struct OutfitDataStruct {
    int32_t outfitId = 0;
    bool isBought = false;
  };
  struct GunDataStruct {
    int32_t gunId = 0;
    bool isBought = false;
  };

  // The inventories are written with 16 entries.
  static constexpr size_t kInventoryEntries = kSlimeKinds;

  // The saved fields of the game record (GameRecordFields() names each one's member).
  GameRecord game;
  std::vector<SlimeDataStruct> slimeDataStruct;
  std::vector<LandDataStruct> landDataStruct;
  std::vector<FarmDataStruct> farmDataStruct;
  std::vector<BarnDataStruct> barnDataStruct;
  std::vector<MissionDataStruct> missionDataStruct;
  std::vector<OutfitDataStruct> outfitDataStruct;
  std::vector<GunDataStruct> gunDataStruct;

  // Each list element's members in the file's order, with the ranges the game can use. A
  // field's `name` is its name in the catalogue record, whose `set` path checks it here too.
  static const std::vector<fields::Field<SlimeDataStruct>>& SlimeFields();
  static const std::vector<fields::Field<LandDataStruct>>& LandFields();
  static const std::vector<fields::Field<FarmDataStruct>>& FarmFields();
  static const std::vector<fields::Field<BarnDataStruct>>& BarnFields();
  static const std::vector<fields::Field<MissionDataStruct>>& MissionFields();
  static const std::vector<fields::Field<OutfitDataStruct>>& OutfitFields();
  static const std::vector<fields::Field<GunDataStruct>>& GunFields();

  nlohmann::ordered_json ToJsonValue() const;
  std::string ToJson() const;
  // Overwrites the members present in the text. False when the text is not a JSON object (the
  // record is left untouched). A member that is of the wrong type or out of range keeps its
  // starting value, and a list element with such a member is left out; each adds a line to
  // `problems`, so one bad value never costs the rest of the save.
  bool LoadFromJson(std::string_view text, std::vector<std::string>* problems = nullptr);
};
