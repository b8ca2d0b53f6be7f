#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/GameEnums.h"
#include "game/core/Singleton.h"

class GameController;

// Slime kinds 0..15; kind 15 is a real kind, so the inventories hold 16 entries.
inline constexpr int kSlimeKinds = 16;

// The one long-lived record of the running game.
class GameManager : public SingletonBindAlive<GameManager> {
 public:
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
  eng::Handle<GameController> gameController;
  std::array<float, 6> coinsStones{100, 1000, 10000, 100000, 1000000, 10000000};
  std::array<float, 10> rockStones{5, 10, 20, 30, 40, 50, 100, 200, 500, 1000};
  std::vector<float> coinRequireToUpLevel;
  bool attribution = false;  // the attribution wrapper was taken at creation

  // Whether the shop frame is open; the shop frame sets it.
  bool shopFrameOpen = false;

  // The designer-set values (level table, reroll prices, start level) from the tuning content.
  void ApplyTuning(const nlohmann::json& tuning);
  void ProgressionStep();
  // Every field by its name, for tools and tests.
  nlohmann::json ToJson() const;
  // Sets one field by name from JSON; false with a reason when the name or value does not fit.
  bool SetField(const std::string& name, const nlohmann::json& value, std::string& error);

  void FixedUpdate() override;
  void OnApplicationPause(bool paused) override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 protected:
  void OnSingletonCreated() override;
};
