#pragma once
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/DateTime.h"
#include "game/core/Singleton.h"
#include "game/seams/RemoteConfig.h"
#include "game/services/RemoteConfigService.h"

class GameManager;
namespace game {
class MissionData;
}

// The balance values the operators change without a new build, fetched from the service host's
// remote configuration while the loading scene runs. Lives for the whole run.
class RemoteConfigManager : public SingletonBindAlive<RemoteConfigManager>, public RemoteConfig {
 public:
  bool isDevelopment = true;
  float coinToShowAd = 5000;
  float rainDelayTime = 120;
  std::string firstDay = "2021-01-01T00:00:00.0000001+07:00";
  bool eventIsOpening = false;
  int eventStartAfterThisDays = 299;
  eng::DateTime startTime{};
  int eventTimeLength = 7;
  int maxBrick = 210;
  bool isSlimeKing = false;
  float slimeKingBonus = 0.1f;
  bool isNoel = false;
  bool isLoaded = false;
  GameManager* gameManager = nullptr;
  game::MissionData* missionData = nullptr;

  // The environments of the service (build settings).
  static constexpr const char* kDevelopmentEnvironment = "5f0c7a3e-2b1d-4c8e-9a61-3d2f8b7e4c10";
  static constexpr const char* kProductionEnvironment = "b84e1d92-7c3a-4f56-8e20-6a9d1c5b3f77";
  std::string environmentId;

  // The keys read from a fresh answer, in the order they are read.
  static const std::vector<std::string>& RemoteKeys();

  // What became of a fetch, for whoever waits on it (the loading screen): no answer yet, no answer
  // at all, or the values applied and the game may load.
  enum class FetchStep { Reconnecting, Offline, Loaded };
  // Fetches the values; `onStep` (when given) replaces the listener told of each step.
  void FetchRemoteConfig(std::function<void(FetchStep)> onStep = {});
  void ApplyConfigData(ConfigOrigin origin, ConfigRequestStatus status, const nlohmann::json& config);
  // The event window and the day's tickets, at each start of the play scene.
  void SetUpConfigData() override;
  float SlimeKingBonus() const override { return slimeKingBonus; }
  bool EventIsOpening() const override { return eventIsOpening; }
  bool IsLoaded() const override { return isLoaded; }
  eng::DateTime StartTime() const override { return startTime; }
  int EventTimeLength() const override { return eventTimeLength; }
  bool IsSlimeKing() const override { return isSlimeKing; }
  bool IsNoel() const override { return isNoel; }
  int MaxBrick() const override { return maxBrick; }
  float CoinToShowAd() const override { return coinToShowAd; }
  // Reads every remote key of `config` into its field or catalogue entry; a value that makes no
  // sense is refused with a logged reason and the field keeps what it had. Returns the refusals.
  std::vector<std::string> ReadValues(const nlohmann::json& config);

  // Every field by name, for tools and tests.
  nlohmann::json ToJson() const;

 protected:
  void OnSingletonCreated() override;

 private:
  eng::Sequence AfterSuccess(ConfigOrigin origin, nlohmann::json config);
  RemoteConfigService service_{"remote-config", "RemoteConfigCache"};
  int fetchSerial_ = 0;
  std::function<void(FetchStep)> onStep_;
  void Tell(FetchStep step) {
    if (onStep_) onStep_(step);
  }
};
