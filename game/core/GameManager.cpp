#include "game/core/GameManager.h"

#include "content/ContentAssets.h"
#include "engine/format/Format.h"
#include "engine/platform/Preferences.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameController.h"
#include "game/core/GameDefine.h"
#include "game/core/GameFloat.h"
#include "game/services/AdService.h"
#include "game/ui/HudPanels.h"
#include "game/services/TrackingEvent.h"

void GameManager::OnSingletonCreated() {
  attribution = true;
  if (auto text = content::Asset("Tuning")) {
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_discarded()) ApplyTuning(j);
  }
  // The level test reads entry playerLevel - 1 for levels up to 19: it needs 20 entries.
  if (coinRequireToUpLevel.size() < 20) {
    float v = coinRequireToUpLevel.empty() ? 100.f : coinRequireToUpLevel.back();
    while (coinRequireToUpLevel.size() < 20) coinRequireToUpLevel.push_back(v *= 2);
  }
  if (playerLevel < 1) playerLevel = 1;
}

void GameManager::ApplyTuning(const nlohmann::json& t) {
  const auto& gm = t.contains("GameManager") ? t["GameManager"] : t;
  firstRerollGems = gm.value("firstRerollGems", firstRerollGems);
  nextRerollGems = gm.value("nextRerollGems", nextRerollGems);
  playerLevel = gm.value("playerLevel", playerLevel);
  if (gm.contains("coinRequireToUpLevel")) coinRequireToUpLevel = gm["coinRequireToUpLevel"].get<std::vector<float>>();
}

void GameManager::FixedUpdate() {
  if (discarded()) return;
  ProgressionStep();
}

void GameManager::ProgressionStep() {
  if (gameState == GameState::None) return;
  if (gameObject().world().time.frameCount % 10 != 0) return;

  int n = playerLevel;
  if (n >= 1 && static_cast<size_t>(n - 1) < coinRequireToUpLevel.size() && playerAllCoin > coinRequireToUpLevel[n - 1] &&
      n <= 19) {
    playerLevel = n + 1;
    Events::PostEvent(EventID::OnPlayerLevelChange);
    TrackingEvent::LogEventPlayerLevel(playerLevel);
    AttributionManager::LevelAchieved(playerLevel, playerAllCoin);
    PublisherAnalytics::SetPlayerLevel(playerLevel);
    if (playerLevel == 4)
      if (gameController) eng::Service<HudPanels>().ShowRatePanel(false);
  }
  if (earnCoinLevel < 6 && playerAllCoin > coinsStones[earnCoinLevel]) {
    TrackingEvent::LogEventEarnCoin(eng::fmt::FormatGeneral(coinsStones[earnCoinLevel]));
    ++earnCoinLevel;
  }
  if (spentCoinLevel < 6 && (playerAllCoin - playerCoin) > coinsStones[spentCoinLevel]) {
    TrackingEvent::LogEventSpentCoin(eng::fmt::FormatGeneral(coinsStones[spentCoinLevel]));
    ++spentCoinLevel;
  }
  if (earnRockLevel < 10 && playerAllRock > rockStones[earnRockLevel]) {
    TrackingEvent::LogEventEarnRock(eng::fmt::FormatGeneral(rockStones[earnRockLevel]));
    ++earnRockLevel;
  }
  if (spentRockLevel < 10 && (playerAllRock - playerRock) > rockStones[spentRockLevel]) {
    TrackingEvent::LogEventSpentRock(eng::fmt::FormatGeneral(rockStones[spentRockLevel]));
    ++spentRockLevel;
  }
}

void GameManager::OnApplicationPause(bool paused) {
  if (discarded() || paused) return;
  AdService& ads = eng::Service<AdService>();
  if (ads.IsFullScreenAdShowing()) return;
  if (eng::Preferences::GetInt(GameDefine::APP_OPEN_AD, 0) != 1) return;
  if (!gameController) return;
  if (shopFrameOpen) return;
  ads.ShowAppOpenAdIfAvailable();
}

nlohmann::json GameManager::ToJson() const {
  using nlohmann::json;
  json j = json::object();
  j["gameState"] = GameStateName(gameState);
  j["firstRerollGems"] = firstRerollGems;
  j["nextRerollGems"] = nextRerollGems;
  j["playAgainGemsCount"] = playAgainGemsCount;
  j["playerPosition"] = PlayerPositionName(playerPosition);
  j["playerLevel"] = playerLevel;
  j["playerCoin"] = FloatJson(playerCoin);
  j["playerRock"] = playerRock;
  j["playerBrick"] = playerBrick;
  j["playerBrickDuringEvent"] = playerBrickDuringEvent;
  j["toolLevel"] = toolLevel;
  j["playerAllCoin"] = FloatJson(playerAllCoin);
  j["tutorialState"] = tutorialState;
  j["earnCoinLevel"] = earnCoinLevel;
  j["spentCoinLevel"] = spentCoinLevel;
  j["earnRockLevel"] = earnRockLevel;
  j["spentRockLevel"] = spentRockLevel;
  j["playerAllRock"] = playerAllRock;
  j["slimeKingBuilded"] = slimeKingBuilded;
  j["christmasTreeBuilded"] = christmasTreeBuilded;
  j["lastDayGetTicket"] = lastDayGetTicket;
  j["currentTicketInDay"] = currentTicketInDay;
  j["eventStartTime"] = eventStartTime;
  j["plortCount"] = plortCount;
  j["eggCount"] = eggCount;
  j["isLoginRewardOnCooldown"] = isLoginRewardOnCooldown;
  j["currentReward"] = currentReward;
  j["lastDayGetLoginReward"] = lastDayGetLoginReward;
  j["gameController"] = static_cast<bool>(gameController);
  json stones = json::array();
  for (float f : coinsStones) stones.push_back(FloatJson(f));
  j["coinsStones"] = stones;
  stones = json::array();
  for (float f : rockStones) stones.push_back(FloatJson(f));
  j["rockStones"] = stones;
  stones = json::array();
  for (float f : coinRequireToUpLevel) stones.push_back(FloatJson(f));
  j["coinRequireToUpLevel"] = stones;
  j["attribution"] = attribution;
  return j;
}

namespace {
template <class T>
bool Assign(T& field, const nlohmann::json& v, std::string& error) {
  try {
    field = v.get<T>();
    return true;
  } catch (const std::exception& e) {
    error = std::string("value does not fit: ") + e.what();
    return false;
  }
}
}  // namespace

bool GameManager::SetField(const std::string& name, const nlohmann::json& v, std::string& error) {
  if (name == "gameState") {
    if (v.is_string() && GameStateFromName(v.get<std::string>().c_str(), gameState)) return true;
    if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() <= 11) {
      gameState = static_cast<GameState>(v.get<int>());
      return true;
    }
    error = "unknown GameState";
    return false;
  }
  if (name == "playerPosition") {
    if (v == "Base" || v == 0) playerPosition = PlayerPosition::Base;
    else if (v == "EventIsland" || v == 1) playerPosition = PlayerPosition::EventIsland;
    else {
      error = "unknown PlayerPosition";
      return false;
    }
    return true;
  }
#define MIRELOT_FIELD(f) \
  if (name == #f) return Assign(f, v, error);
  MIRELOT_FIELD(firstRerollGems) MIRELOT_FIELD(nextRerollGems) MIRELOT_FIELD(playAgainGemsCount)
  MIRELOT_FIELD(playerLevel) MIRELOT_FIELD(playerCoin) MIRELOT_FIELD(playerRock) MIRELOT_FIELD(playerBrick)
  MIRELOT_FIELD(playerBrickDuringEvent) MIRELOT_FIELD(toolLevel) MIRELOT_FIELD(playerAllCoin)
  MIRELOT_FIELD(tutorialState) MIRELOT_FIELD(earnCoinLevel) MIRELOT_FIELD(spentCoinLevel)
  MIRELOT_FIELD(earnRockLevel) MIRELOT_FIELD(spentRockLevel) MIRELOT_FIELD(playerAllRock)
  MIRELOT_FIELD(slimeKingBuilded) MIRELOT_FIELD(christmasTreeBuilded) MIRELOT_FIELD(lastDayGetTicket)
  MIRELOT_FIELD(currentTicketInDay) MIRELOT_FIELD(eventStartTime) MIRELOT_FIELD(isLoginRewardOnCooldown)
  MIRELOT_FIELD(currentReward) MIRELOT_FIELD(lastDayGetLoginReward) MIRELOT_FIELD(coinRequireToUpLevel)
#undef MIRELOT_FIELD
  if (name == "plortCount" || name == "eggCount") {
    auto& arr = name == "plortCount" ? plortCount : eggCount;
    if (!v.is_array() || v.size() > arr.size()) {
      error = "expected an array of at most 16 integers";
      return false;
    }
    std::array<int32_t, kSlimeKinds> copy{};
    for (size_t i = 0; i < v.size(); ++i)
      if (!Assign(copy[i], v[i], error)) return false;
    arr = copy;
    return true;
  }
  // One entry: plortCount.3
  auto dot = name.find('.');
  if (dot != std::string::npos) {
    std::string head = name.substr(0, dot), tail = name.substr(dot + 1);
    if ((head == "plortCount" || head == "eggCount") && !tail.empty() && tail.find_first_not_of("0123456789") == std::string::npos) {
      size_t i = std::stoul(tail);
      auto& arr = head == "plortCount" ? plortCount : eggCount;
      if (i >= arr.size()) {
        error = "index out of range 0..15";
        return false;
      }
      return Assign(arr[i], v, error);
    }
  }
  error = "no writable GameManager field '" + name + "'";
  return false;
}
