#include "game/services/TrackingEvent.h"

#include "engine/core/World.h"
#include "game/core/GameFloat.h"

namespace {
constexpr size_t kMaxPending = 10000;  // nobody may be reading them

nlohmann::json Param(const char* name, nlohmann::json value) { return nlohmann::json::array({name, std::move(value)}); }

void Milestone(const char* name, const std::string& milestone) {
  SendAnalytics({name, nlohmann::json::array({Param("Miles_stones", milestone), Param("user_id", TrackingEvent::deviceID)})});
}
}  // namespace

void AnalyticsService::Send(AnalyticsEvent event) {
  if (pending_.size() >= kMaxPending) pending_.erase(pending_.begin(), pending_.begin() + kMaxPending / 2);
  pending_.push_back(std::move(event));
}

std::vector<AnalyticsEvent> AnalyticsService::Drain() {
  std::vector<AnalyticsEvent> out;
  out.swap(pending_);
  return out;
}

void SendAnalytics(AnalyticsEvent event) {
  if (eng::World::HasCurrent()) eng::Service<AnalyticsService>().Send(std::move(event));
}
std::vector<AnalyticsEvent> DrainAnalytics() {
  return eng::World::HasCurrent() ? eng::Service<AnalyticsService>().Drain() : std::vector<AnalyticsEvent>{};
}

void TrackingEvent::LogEventPlayerLevel(int level) {
  SendAnalytics({"GAME_PlayerLevel_",
                          nlohmann::json::array({Param("value", static_cast<int64_t>(level)),
                                                 Param("Count", std::to_string(level)), Param("user_id", deviceID)})});
  if (level <= 10) SendAnalytics({"GAME_PlayerLevel_" + std::to_string(level)});
}
void TrackingEvent::LogEventEarnCoin(const std::string& m) { Milestone("EARNED_Coin", m); }
void TrackingEvent::LogEventSpentCoin(const std::string& m) { Milestone("SPENT_Coin", m); }
void TrackingEvent::LogEventEarnRock(const std::string& m) { Milestone("EARNED_Rock", m); }
void TrackingEvent::LogEventSpentRock(const std::string& m) { Milestone("SPENT_Rock", m); }

void TrackingEvent::LogEventNewSlime(const std::string& slimeName) {
  SendAnalytics({"GAME_NEW_SLIME_" + slimeName, nlohmann::json::array({Param("user_id", deviceID)})});
}

void TrackingEvent::LogEventBrickChange(int brickCount) {
  SendAnalytics({"EVENT_BRICK", nlohmann::json::array({Param("value", static_cast<int64_t>(brickCount)),
                                                       Param("Count", std::to_string(brickCount)), Param("user_id", deviceID)})});
}

void AttributionManager::LevelAchieved(int level, float allCoin) {
  SendAnalytics({"level_achieved", nlohmann::json::array({Param("level", level), Param("score", FloatJson(allCoin))}), "attribution"});
}
void PublisherAnalytics::SetPlayerLevel(int level) {
  SendAnalytics({"SetPlayerLevel", nlohmann::json::array({Param("level", level)}), "publisher"});
}
