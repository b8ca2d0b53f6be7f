#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

  static constexpr size_t kInventoryEntries = 16;

  int32_t playerLevel = 1;  // a file without it must not leave the game below level 1
  float playerCoin = 0;
  float playerAllCoin = 0;
  int32_t rockCount = 0;
  int32_t brickCount = 0;
  int32_t brickCountDuringEvent = 0;
  int32_t toolLevel = 0;
  int32_t earnCoinLevel = 0;
  int32_t spentCoinLevel = 0;
  int32_t earnRockLevel = 0;
  int32_t spentRockLevel = 0;
  int32_t playerAllRock = 0;
  bool slimeKingBuilded = false;
  bool christmasTreeBuilded = false;
  int32_t currentTicketInDay = 0;
  std::string lastDayGetTicket;
  std::string eventStartTime;
  int32_t tutorialState = 0;
  bool isLoginRewardOnCooldown = false;
  int32_t currentReward = 0;
  std::string lastDayGetLoginReward;
  // A file may hold fewer (or more) entries than a fresh record; the loader copes with any length.
  std::vector<int32_t> plortCount = std::vector<int32_t>(kInventoryEntries, 0);
  std::vector<int32_t> eggCount = std::vector<int32_t>(kInventoryEntries, 0);
  std::vector<SlimeDataStruct> slimeDataStruct;
  std::vector<LandDataStruct> landDataStruct;
  std::vector<FarmDataStruct> farmDataStruct;
  std::vector<BarnDataStruct> barnDataStruct;
  std::vector<MissionDataStruct> missionDataStruct;
  std::vector<OutfitDataStruct> outfitDataStruct;
  std::vector<GunDataStruct> gunDataStruct;

  nlohmann::ordered_json ToJsonValue() const;
  std::string ToJson() const;
  // Overwrites the members present in the text. Text that is not a JSON object, or a member of
  // the wrong type, leaves the record untouched and gives false with the reason in `error`.
  bool LoadFromJson(const std::string& text, std::string* error = nullptr);
};
