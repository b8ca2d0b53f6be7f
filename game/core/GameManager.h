#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/EggStock.h"
#include "game/core/GameEnums.h"
#include "game/core/GameRecord.h"
#include "game/core/Singleton.h"
#include "game/core/Wallet.h"

class GameController;

// The one long-lived record of the running game: its data (GameRecord) and the progression.
class GameManager : public SingletonBindAlive<GameManager>, public GameRecord {
 public:
  eng::Handle<GameController> gameController;
  bool attribution = false;  // the attribution wrapper was taken at creation

  // Whether the shop frame is open; the shop frame sets it.
  bool shopFrameOpen = false;

  // The designer-set values (level table, reroll prices, start level) from the tuning content.
  void ApplyTuning(const nlohmann::json& tuning);
  void ProgressionStep();
  // The lifetime earned and spent milestones of coins and rock, one step per family per call.
  void CheckCurrencyMilestones();

  // Every change of coins, rock and bricks goes through the wallet.
  Wallet wallet{*this};
  // Every change of the eggs the player holds goes through its stock.
  EggStock eggs{*this};
  // The record's fields and the running game's own, listed once: `get`, `set` and the state view
  // read this table.
  static const std::vector<fields::Field<GameManager>>& Fields();
  // Every field by its name, for tools and tests.
  nlohmann::json ToJson() const;
  // Sets one field by name from JSON through the same checks as the save reader; false with a
  // reason when the name or value does not fit.
  bool SetField(const std::string& name, const nlohmann::json& value, std::string& error);

  void FixedUpdate() override;
  void OnApplicationPause(bool paused) override;

 protected:
  void OnSingletonCreated() override;
};
