#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "game/services/TrackingEvent.h"

namespace {

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (auto& e : DrainAnalytics()) names.push_back(e.target == "analytics" ? e.name : e.target + ":" + e.name);
  return names;
}

struct CounterCase {
  void (*log)();
  const char* counter;
  int before;  // the stored count before the action
  std::vector<std::string> sent;
};

// The counter rises before its event; milestones at the family's chosen counts; eggs, lands and
// rerolls also tell the publisher kit.
TEST(TrackingEvent, CounterFamiliesSendTheirCountAndMilestonesAtTheChosenCounts) {
  const CounterCase cases[] = {
      {&TrackingEvent::LogEventEgg, "GAME_EggCount", 2, {"GAME_EggCount", "GAME_EggCount_3", "publisher:EggCount"}},
      {&TrackingEvent::LogEventEgg, "GAME_EggCount", 3, {"GAME_EggCount", "publisher:EggCount"}},
      {&TrackingEvent::LogEventEgg, "GAME_EggCount", 99, {"GAME_EggCount", "GAME_EggCount_100", "publisher:EggCount"}},
      {&TrackingEvent::LogEventFeed, "GAME_FeedCount", 0, {"GAME_FeedCount", "GAME_FeedCount_1"}},
      {&TrackingEvent::LogEventVacuum, "GAME_VacuumCount", 150, {"GAME_VacuumCount"}},
      {&TrackingEvent::LogEventSell, "GAME_SellCount", 199, {"GAME_SellCount", "GAME_SellCount_200"}},
      {&TrackingEvent::LogEventReroll, "GAME_RerollCount", 4, {"GAME_RerollCount", "GAME_RerollCount_5", "publisher:RerollCount"}},
      {&TrackingEvent::LogEventReroll, "GAME_RerollCount", 5, {"GAME_RerollCount", "publisher:RerollCount"}},
      {&TrackingEvent::LogEventReroll, "GAME_RerollCount", 9, {"GAME_RerollCount", "GAME_RerollCount_10", "publisher:RerollCount"}},
      {&TrackingEvent::LogEventUnlock, "GAME_UnlockTime", 9, {"GAME_UnlockTime", "GAME_UnlockTime_10", "publisher:OpenLandCount"}},
      {&TrackingEvent::LogEventUnlock, "GAME_UnlockTime", 14, {"GAME_UnlockTime", "publisher:OpenLandCount"}},
      {&TrackingEvent::LogEventUnlock, "GAME_UnlockTime", 19, {"GAME_UnlockTime", "GAME_UnlockTime_20", "publisher:OpenLandCount"}},
  };
  for (const auto& c : cases) {
    eng::Preferences::SetBackend(std::make_shared<eng::MemoryPreferences>());
    eng::World world;
    eng::Preferences::SetInt(c.counter, c.before);
    c.log();
    auto events = DrainAnalytics();
    std::vector<std::string> names;
    for (auto& e : events) names.push_back(e.target == "analytics" ? e.name : e.target + ":" + e.name);
    EXPECT_EQ(names, c.sent) << c.counter << " after " << c.before;
    EXPECT_EQ(eng::Preferences::GetInt(c.counter), c.before + 1);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].parameters[0][1], c.before + 1) << "the value parameter carries the new count";
    EXPECT_EQ(events[0].parameters[1][1], std::to_string(c.before + 1));
  }
}

TEST(TrackingEvent, HouseUpgradeAndEventEggEvents) {
  eng::Preferences::SetBackend(std::make_shared<eng::MemoryPreferences>());
  eng::World world;
  TrackingEvent::LogEventUnlockHouse("Barn1");
  TrackingEvent::LogEventUpgrade("UPGRADE_TOOL", 3);
  TrackingEvent::LogEventPlaceEventEgg(12);
  EXPECT_EQ(Names(), (std::vector<std::string>{"GAME_UNLOCK_Barn1", "publisher:BuildingUnlock", "UPGRADE_TOOL", "EVENT_PLACE_EGG_12"}));
  // A damaged counter starts again from nothing instead of sending a negative count.
  eng::Preferences::SetInt("GAME_FeedCount", -7);
  TrackingEvent::LogEventFeed();
  EXPECT_EQ(eng::Preferences::GetInt("GAME_FeedCount"), 1);
}

}  // namespace
