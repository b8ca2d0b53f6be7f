#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/FieldTable.h"
#include "game/core/GameEnums.h"

// Slime kinds 0..15; kind 15 is a real kind, so the inventories hold 16 entries.
inline constexpr int kSlimeKinds = 16;

// The data of the game record (GameManager), in declared order. Every field is listed once in
// GameRecordFields(); the save file, `get`/`set` and the state view read that list.
struct GameRecord {
  static constexpr int kMaxPlayerLevel = 20;
  static constexpr int kMaxToolLevel = 5;

  GameState gameState = GameState::None;
  int32_t firstRerollGems = 1;
  int32_t nextRerollGems = 2;
  int32_t playAgainGemsCount = 1;
  PlayerPosition playerPosition = PlayerPosition::Base;
  int32_t playerLevel = 1;
  float playerCoin = 0;
  int32_t playerRock = 0;
  int32_t playerBrick = 0;
  int32_t playerBrickDuringEvent = 0;
  int32_t toolLevel = 0;
  float playerAllCoin = 0;
  int32_t tutorialState = 0;
  int32_t earnCoinLevel = 0;
  int32_t spentCoinLevel = 0;
  int32_t earnRockLevel = 0;
  int32_t spentRockLevel = 0;
  int32_t playerAllRock = 0;
  bool slimeKingBuilded = false;
  bool christmasTreeBuilded = false;
  std::string lastDayGetTicket;
  int32_t currentTicketInDay = 0;
  std::string eventStartTime;
  std::array<int32_t, kSlimeKinds> plortCount{};
  std::array<int32_t, kSlimeKinds> eggCount{};
  bool isLoginRewardOnCooldown = false;
  int32_t currentReward = 0;
  std::string lastDayGetLoginReward;
  std::array<float, 6> coinsStones{100, 1000, 10000, 100000, 1000000, 10000000};
  std::array<float, 10> rockStones{5, 10, 20, 30, 40, 50, 100, 200, 500, 1000};
  std::vector<float> coinRequireToUpLevel;
};

// Counts only grow by additions that stop at the int32 limit: a total loaded at the limit
// stays there instead of wrapping to a negative count.
inline int32_t AddCapped(int32_t count, int64_t amount) {
  int64_t r = int64_t(count) + amount;
  return static_cast<int32_t>(r > INT32_MAX ? INT32_MAX : r < INT32_MIN ? INT32_MIN : r);
}

// The fields in the save file's order first (those with a save member), then the rest.
const std::vector<fields::Field<GameRecord>>& GameRecordFields();
