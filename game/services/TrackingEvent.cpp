/*
 * Builds named events with ordered parameters and hands them to the current world's analytics
 * service. The TrackingEvent methods choose the name and parameters, the helpers above them add
 * counters and milestones, and SendAnalytics is the one way out for them all. The service here
 * queues events until Drain takes them. Lifetime counters live in the preferences and so outlast
 * both the queue and the world.
 */
#include "game/services/TrackingEvent.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "game/core/GameFloat.h"

namespace {
constexpr size_t kMaxPending = 10000;  // nobody may be reading them

// The explicit array matters: a plain braced list of name and value pairs would become a JSON
// object, which loses their order.
nlohmann::json Param(const char* name, nlohmann::json value) { return nlohmann::json::array({name, std::move(value)}); }

// The count goes out twice, as a number and as text: 7 gives "value" 7 and "Count" "7".
nlohmann::json CountParameters(int64_t n) {
  return nlohmann::json::array({Param("value", n), Param("Count", std::to_string(n)), Param("user_id", TrackingEvent::deviceID)});
}

enum class MilestoneRule { Hundreds, Tens, Rerolls };
// The first three counts are milestones under each rule. After them come 100, 200 for Hundreds,
// 10, 20 for Tens, and 5, 10, 100, 200 for Rerolls.
bool IsMilestone(MilestoneRule rule, int n) {
  if (n <= 3) return true;
  switch (rule) {
    case MilestoneRule::Hundreds: return n % 100 == 0;
    case MilestoneRule::Tens: return n % 10 == 0;
    case MilestoneRule::Rerolls: return n == 5 || n == 10 || n % 100 == 0;
  }
  return false;
}

// A counter family: the counter (the preference named like the event) rises by one, the event
// carries it, a chosen count also sends its milestone, and some families tell the publisher kit.
void CountedEvent(const std::string& family, MilestoneRule rule, const char* kitEvent = nullptr) {
  // A negative stored value counts as zero, so the first event carries 1.
  int n = std::max(0, eng::Preferences::GetInt(family, 0));
  // At the largest int the counter stays put instead of overflowing. That value, 2147483647, is no
  // milestone under these rules, so none is sent again and again.
  if (n < INT32_MAX) ++n;
  // The event name is also the storage key, so renaming a family starts its count afresh.
  eng::Preferences::SetInt(family, n);
  SendAnalytics({family, CountParameters(n)});
  if (IsMilestone(rule, n))
    SendAnalytics({family + "_" + std::to_string(n), nlohmann::json::array({Param("user_id", TrackingEvent::deviceID)})});
  if (kitEvent) SendAnalytics({kitEvent, nlohmann::json::array({Param("Count", std::to_string(n))}), "publisher"});
}

void Milestone(const char* name, const std::string& milestone) {
  SendAnalytics({name, nlohmann::json::array({Param("Miles_stones", milestone), Param("user_id", TrackingEvent::deviceID)})});
}
}  // namespace

void AnalyticsService::Send(AnalyticsEvent event) {
  // When full, the oldest half goes at once: 10000 events become 5000 and the new one makes 5001.
  // Removing one at a time would shift the whole vector for every further event.
  if (pending_.size() >= kMaxPending) pending_.erase(pending_.begin(), pending_.begin() + kMaxPending / 2);
  pending_.push_back(std::move(event));
}

std::vector<AnalyticsEvent> AnalyticsService::Drain() {
  std::vector<AnalyticsEvent> out;
  // The swap leaves the queue empty, so an event is handed out once.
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
  SendAnalytics({"GAME_PlayerLevel_", CountParameters(level)});
  // Levels up to 10 also get an event of their own without parameters: level 7 sends
  // "GAME_PlayerLevel_" and then "GAME_PlayerLevel_7".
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
  SendAnalytics({"EVENT_BRICK", CountParameters(brickCount)});
}

void TrackingEvent::LogEventEgg() { CountedEvent("GAME_EggCount", MilestoneRule::Hundreds, "EggCount"); }
void TrackingEvent::LogEventFeed() { CountedEvent("GAME_FeedCount", MilestoneRule::Hundreds); }
void TrackingEvent::LogEventVacuum() { CountedEvent("GAME_VacuumCount", MilestoneRule::Hundreds); }
void TrackingEvent::LogEventSell() { CountedEvent("GAME_SellCount", MilestoneRule::Hundreds); }
// The publisher kit receives the same count under another name; only "GAME_UnlockTime" is the
// stored counter.
void TrackingEvent::LogEventUnlock() { CountedEvent("GAME_UnlockTime", MilestoneRule::Tens, "OpenLandCount"); }
void TrackingEvent::LogEventReroll() { CountedEvent("GAME_RerollCount", MilestoneRule::Rerolls, "RerollCount"); }

void TrackingEvent::LogEventUnlockHouse(const std::string& house) {
  SendAnalytics({"GAME_UNLOCK_" + house, nlohmann::json::array({Param("user_id", deviceID)})});
  // The publisher's event keeps one fixed name and carries the house as a parameter, while the
  // analytics event has it in the name.
  SendAnalytics({"BuildingUnlock", nlohmann::json::array({Param("Building", house)}), "publisher"});
}
void TrackingEvent::LogEventUpgrade(const std::string& typeUpgrade, int level) {
  // The caller's text is the whole event name here, with no prefix added.
  SendAnalytics({typeUpgrade, CountParameters(level)});
}
void TrackingEvent::LogEventPlaceEventEgg(int slimeType) {
  SendAnalytics({"EVENT_PLACE_EGG_" + std::to_string(slimeType), nlohmann::json::array({Param("user_id", deviceID)})});
}

void AttributionManager::LevelAchieved(int level, float allCoin) {
  SendAnalytics({"level_achieved", nlohmann::json::array({Param("level", level), Param("score", FloatJson(allCoin))}), "attribution"});
}
void PublisherAnalytics::SetPlayerLevel(int level) {
  SendAnalytics({"SetPlayerLevel", nlohmann::json::array({Param("level", level)}), "publisher"});
}
