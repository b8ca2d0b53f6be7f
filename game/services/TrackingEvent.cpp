#include "game/services/TrackingEvent.h"

#include "game/core/GameFloat.h"

namespace {
std::vector<AnalyticsEvent>& Pending() {
  static std::vector<AnalyticsEvent> events;
  return events;
}
constexpr size_t kMaxPending = 10000;  // nobody may be reading them

nlohmann::json Param(const char* name, nlohmann::json value) { return nlohmann::json::array({name, std::move(value)}); }

void Milestone(const char* name, const std::string& milestone) {
  AnalyticsService::Send({name, nlohmann::json::array({Param("Miles_stones", milestone), Param("user_id", TrackingEvent::deviceID)})});
}
}  // namespace

void AnalyticsService::Send(AnalyticsEvent event) {
  auto& p = Pending();
  if (p.size() >= kMaxPending) p.erase(p.begin(), p.begin() + kMaxPending / 2);
  p.push_back(std::move(event));
}

std::vector<AnalyticsEvent> AnalyticsService::Drain() {
  std::vector<AnalyticsEvent> out;
  out.swap(Pending());
  return out;
}

void TrackingEvent::LogEventPlayerLevel(int level) {
  AnalyticsService::Send({"GAME_PlayerLevel_",
                          nlohmann::json::array({Param("value", static_cast<int64_t>(level)),
                                                 Param("Count", std::to_string(level)), Param("user_id", deviceID)})});
  if (level <= 10) AnalyticsService::Send({"GAME_PlayerLevel_" + std::to_string(level)});
}
void TrackingEvent::LogEventEarnCoin(const std::string& m) { Milestone("EARNED_Coin", m); }
void TrackingEvent::LogEventSpentCoin(const std::string& m) { Milestone("SPENT_Coin", m); }
void TrackingEvent::LogEventEarnRock(const std::string& m) { Milestone("EARNED_Rock", m); }
void TrackingEvent::LogEventSpentRock(const std::string& m) { Milestone("SPENT_Rock", m); }

void TrackingEvent::LogEventNewSlime(const std::string& slimeName) {
  AnalyticsService::Send({"GAME_NEW_SLIME_" + slimeName, nlohmann::json::array({Param("user_id", deviceID)})});
}

void AttributionManager::LevelAchieved(int level, float allCoin) {
  AnalyticsService::Send({"level_achieved", nlohmann::json::array({Param("level", level), Param("score", FloatJson(allCoin))}), "attribution"});
}
void PublisherAnalytics::SetPlayerLevel(int level) {
  AnalyticsService::Send({"SetPlayerLevel", nlohmann::json::array({Param("level", level)}), "publisher"});
}
