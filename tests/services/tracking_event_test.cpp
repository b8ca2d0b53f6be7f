/*
 * Calls the tracking functions and compares what they queue for analytics, by name, order and
 * parameters, with fixed expectations. Each test swaps in an empty in-memory preference store and
 * has a live world. It may then seed a stored count, makes the call and drains the queue. The
 * queue and the store are shared state: events left undrained would turn up in the next
 * comparison, and a seeded count must go in after the store is swapped. Counts are also read back
 * from the store, since the names and parameters depend on them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "game/seams/TrackingEvent.h"

using nlohmann::json;

namespace {

// Takes the queued events away and keeps only their names. An event for another target gets that
// target as a prefix, so EggCount sent to publisher reads "publisher:EggCount" and cannot be
// mistaken for an analytics event.
std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (auto& e : DrainAnalytics()) names.push_back(e.target == "analytics" ? e.name : e.target + ":" + e.name);
  return names;
}

// One row: the function to call, the preference key it counts under, and the complete list of
// events expected in order. An extra or missing event fails the row as much as a wrong name.
struct CounterCase {
  void (*log)();
  const char* counter;
  int before;  // the stored count before the action
  std::vector<std::string> sent;
};

// The counter rises before its event; milestones at the family's chosen counts; eggs, lands and
// rerolls also tell the publisher kit.
TEST(TrackingEvent, CounterFamiliesSendTheirCountAndMilestonesAtTheChosenCounts) {
  // Rows sit on and beside milestones, which are judged by the count after the call: an egg count
  // of 2 becomes 3 and adds GAME_EggCount_3, while 3 becomes 4 and adds nothing. The publisher's
  // name has to be written out because it does not always follow the key: GAME_UnlockTime goes out
  // as OpenLandCount.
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
    // A new store for each row, so nothing saved by an earlier row carries over. The count is
    // seeded after this, or it would land in the store being replaced.
    eng::Preferences::SetBackend(std::make_shared<eng::MemoryPreferences>());
    eng::World world;
    eng::Preferences::SetInt(c.counter, c.before);
    c.log();
    // Drained into a variable rather than through Names(), because the parameters are checked
    // below as well and a drain can be done only once.
    auto events = DrainAnalytics();
    std::vector<std::string> names;
    for (auto& e : events) names.push_back(e.target == "analytics" ? e.name : e.target + ":" + e.name);
    EXPECT_EQ(names, c.sent) << c.counter << " after " << c.before;
    EXPECT_EQ(eng::Preferences::GetInt(c.counter), c.before + 1);
    // Stops here on an empty list, since indexing events[0] would then be undefined behaviour.
    ASSERT_FALSE(events.empty());
    // Each parameter is a [key, value] pair. With 2 stored before the call, the first pair holds
    // the number 3 and the second the text "3".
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
  // From a stored -7 the count becomes 1, not -6.
  TrackingEvent::LogEventFeed();
  EXPECT_EQ(eng::Preferences::GetInt("GAME_FeedCount"), 1);
}

}  // namespace

namespace {
using EventNames = std::vector<std::string>;

// The world is a member, so it is built before SetUp swaps the store. The device id set here is
// the one the expected user_id parameters carry.
struct Tracking : ::testing::Test {
  eng::World world;
  void SetUp() override {
    eng::Preferences::SetBackend(std::make_shared<eng::MemoryPreferences>());
    TrackingEvent::device().deviceID = "device-1";
  }
  EventNames Logged() {
    std::vector<std::string> out;
    for (auto& e : DrainAnalytics()) out.push_back(e.target == "analytics" ? e.name : e.target + ":" + e.name);
    return out;
  }
  // The events of one call.
  EventNames After(const std::function<void()>& call) {
    // Discards whatever earlier calls left queued, so the result holds only what this call sent.
    DrainAnalytics();
    call();
    return Logged();
  }
};

// The outer json::array matters: a plain braced list of pairs that start with a string would
// become a JSON object. CountParams(3) gives [["value",3],["Count","3"],["user_id","device-1"]].
json CountParams(int n) { return json::array({json::array({"value", n}), json::array({"Count", std::to_string(n)}), json::array({"user_id", "device-1"})}); }
}  // namespace

TEST_F(Tracking, AMilestoneCarriesOnlyTheUserAndTheKitTheCountAsText) {
  // The store is empty, so this is egg number 1, itself a milestone: hence three events, the
  // count, the milestone and the publisher's.
  TrackingEvent::LogEventEgg();
  auto events = DrainAnalytics();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].parameters, CountParams(1));
  EXPECT_EQ(events[1].parameters, json::array({json::array({"user_id", "device-1"})}));
  EXPECT_EQ(events[2].parameters, json::array({json::array({"Count", "1"})}));
}

// The first flag picks the plain event or the _Again one; for a repeat, the second flag picks
// _Again_Ad when true and _Again_Gem when false. Both kinds raise one counter, so the milestones
// 1, 2 and 3 run across them and the fourth play has none.
TEST_F(Tracking, MiniGamesSendFirstOrAgainEventsAndTheUnlockOnlyOnTheVeryFirstPlay) {
  EXPECT_EQ(After([] { TrackingEvent::LogEventFirefly(true, false); }),
            (EventNames{"GAME_FireflyCount", "publisher:MiniGameUnlock", "GAME_FireflyCount_1"}));
  EXPECT_EQ(After([] { TrackingEvent::LogEventFirefly(false, false); }),
            (EventNames{"GAME_FireflyCount_Again", "GAME_FireflyCount_Again_Gem", "GAME_FireflyCount_2"}));
  EXPECT_EQ(After([] { TrackingEvent::LogEventFirefly(true, false); }), (EventNames{"GAME_FireflyCount", "GAME_FireflyCount_3"}));
  EXPECT_EQ(After([] { TrackingEvent::LogEventFirefly(false, true); }),
            (EventNames{"GAME_FireflyCount_Again", "GAME_FireflyCount_Again_Ad"}));
  EXPECT_EQ(eng::Preferences::GetInt("GAME_FireflyCount"), 4);

  // The stored key and the event name are separate: rock plays count under GAME_RockCount but are
  // sent as GAME_PlayRock.
  struct Family {
    std::function<void(bool, bool)> call;
    const char* counter;
    EventNames first;
  };
  const Family families[] = {
      {TrackingEvent::LogEventRock, "GAME_RockCount", {"GAME_PlayRock", "publisher:MiniGameUnlock", "GAME_PlayRock_1"}},
      {TrackingEvent::LogEventMermaid, "GAME_MermaidCount", {"GAME_MermaidCount", "publisher:MiniGameUnlock", "GAME_MermaidCount_1"}},
      {TrackingEvent::LogEventBunny, "GAME_BunnyCount", {"GAME_PlayBunny", "publisher:MiniGameUnlock", "GAME_PlayBunny_1"}},
  };
  for (auto& f : families) {
    // Each game has its own counter, so the unlock event is expected again here although the
    // firefly game has already been played.
    f.call(true, false);
    EXPECT_EQ(Logged(), f.first);
    EXPECT_EQ(eng::Preferences::GetInt(f.counter), 1) << f.counter;
  }
  TrackingEvent::LogEventBunny(true, false);
  auto events = DrainAnalytics();
  EXPECT_EQ(events[0].parameters, CountParams(2));
  TrackingEvent::LogEventMermaid(true, false);
  (void)DrainAnalytics();
  // Seeded one below a milestone: the next play is number 100. As a repeat through an ad it sends
  // _Again, _Again_Ad and then the milestone, which is why index 2 is checked.
  eng::Preferences::SetInt("GAME_MermaidCount", 99);
  TrackingEvent::LogEventMermaid(false, true);
  events = DrainAnalytics();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[2].name, "GAME_MermaidCount_100");
  TrackingEvent::LogEventRock(true, false);
  for (auto& e : DrainAnalytics())
    if (e.name == "MiniGameUnlock") {
      EXPECT_EQ(e.parameters, json::array({json::array({"Type", "Rock"})}));
    }
}

TEST_F(Tracking, SingleEventsCarryTheirNamesAndParameters) {
  const json user = json::array({json::array({"user_id", "device-1"})});
  struct Case {
    std::function<void()> call;
    std::string name;
    json parameters;
  };
  // An expected json::array() means an empty list, which is not equal to a null value. The level
  // event's name really ends in an underscore, as the level travels in its parameters.
  const Case cases[] = {
      {[] { TrackingEvent::LogEventPlayerLevel(11); }, "GAME_PlayerLevel_", CountParams(11)},
      {[] { TrackingEvent::LogEventEarnCoin("5000"); }, "EARNED_Coin", json::array({json::array({"Miles_stones", "5000"}), json::array({"user_id", "device-1"})})},
      {[] { TrackingEvent::LogEventSpentRock("50"); }, "SPENT_Rock", json::array({json::array({"Miles_stones", "50"}), json::array({"user_id", "device-1"})})},
      {[] { TrackingEvent::LogEventUpgrade("UPGRADE_BARN_2", 4); }, "UPGRADE_BARN_2", CountParams(4)},
      {[] { TrackingEvent::LogEventMission("FEED_10"); }, "MISSION_FEED_10_DONE", user},
      {[] { TrackingEvent::LogEventNewSlime("Pink"); }, "GAME_NEW_SLIME_Pink", user},
      {[] { TrackingEvent::LogEventBuildSlimeKing(); }, "EVENT_BUILD_SLIME_KING", user},
      {[] { TrackingEvent::LogEventBuildChristmasTree(); }, "EVENT_BUILD_CHRISTMAS_TREE", user},
      {[] { TrackingEvent::LogEventBrickChange(30); }, "EVENT_BRICK", CountParams(30)},
      {[] { TrackingEvent::LogEventPlaceEventEgg(12); }, "EVENT_PLACE_EGG_12", user},
      {[] { TrackingEvent::LogEventRanking(3); }, "EVENT_RANKING", CountParams(3)},
      {[] { TrackingEvent::LogEventReceiveLoginReward(6); }, "LOGIN_REWARD_DAY_6", user},
      {[] { TrackingEvent::LogEventAdsReward("GIFT"); }, "ADS_REWARD_GIFT", json::array()},
      {[] { TrackingEvent::LogEventGift(); }, "ADS_GIFT", json::array()},
      {[] { TrackingEvent::LogEventGiftLoseIt(); }, "ADS_GIFT_LOSEIT", json::array()},
      {[] { TrackingEvent::LogEventOpenLandReward(); }, "ADS_OPENLAND", json::array()},
      {[] { TrackingEvent::LogEventOpenLandRewardLoseIt(); }, "ADS_OPENLAND_LOSEIT", json::array()},
      {[] { TrackingEvent::LogEventAdsRain(); }, "ADS_RAIN", json::array()},
      {[] { TrackingEvent::LogEventAdRewardOffer("gift"); }, "ads_reward_offer", json::array({json::array({"placement", "gift"})})},
  };
  for (auto& c : cases) {
    c.call();
    auto events = DrainAnalytics();
    // Exactly one event per row; the drain in each turn keeps rows from seeing each other's
    // events.
    ASSERT_EQ(events.size(), 1u) << c.name;  // level 11: no per-level event
    EXPECT_EQ(events[0].name, c.name);
    EXPECT_EQ(events[0].parameters, c.parameters) << c.name;
  }
  // Level 10 adds an event with the level in its name, unlike level 11 in the table.
  TrackingEvent::LogEventPlayerLevel(10);
  EXPECT_EQ(Logged(), (EventNames{"GAME_PlayerLevel_", "GAME_PlayerLevel_10"}));
  TrackingEvent::LogEventUnlockHouse("BARN");
  EXPECT_EQ(Logged(), (EventNames{"GAME_UNLOCK_BARN", "publisher:BuildingUnlock"}));

  // The stored 4 becomes "5", sent only as text, with no numeric value parameter beside it.
  eng::Preferences::SetInt("EVENT_SLIMEINVASION", 4);
  TrackingEvent::LogEventPlaySpecialEvent("SLIMEINVASION", "AD");
  auto events = DrainAnalytics();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "EVENT_SLIMEINVASION");
  EXPECT_EQ(events[0].parameters, json::array({json::array({"Count", "5"}), json::array({"Miles_stones", "AD"}),
                                               json::array({"user_id", "device-1"})}));
}

TEST_F(Tracking, TheCountryCountsAsSetOnlyWhenOneOtherThanNoCountryIsSaved) {
  EXPECT_EQ(TrackingEvent::device().country, "NO_COUNTRY") << "a new world's device has no country";
  EXPECT_FALSE(TrackingEvent::CountryIsSet());
  TrackingEvent::SaveCountry("NO_COUNTRY");
  EXPECT_FALSE(TrackingEvent::CountryIsSet());
  // Written straight to the store without SaveCountry, so the answers below must follow the saved
  // value and not one kept from when the world was made.
  eng::Preferences::SetString("Country", "Vietnam");
  EXPECT_TRUE(TrackingEvent::CountryIsSet());
  EXPECT_EQ(TrackingEvent::device().country, "Vietnam");
}
