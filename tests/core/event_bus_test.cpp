/*
 * Pins down how the event bus keeps, runs and drops listeners. Static Events calls register, post
 * and remove on the EventDispatcher of the current world, and callbacks made by the fixture append
 * their name to one shared list, so that list shows both who ran and in what order. Loading
 * another scene throws the dispatcher away with its listeners, and the next use makes a new one.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "game/core/EventDispatcher.h"

using namespace eng;

namespace {
struct BusFixture : ::testing::Test {
  World world;
  std::vector<std::string> calls;
  // Their addresses serve as the owner keys; the values are not read.
  int a = 0, b = 0;  // owner identities
  std::function<void(const std::any&)> Record(std::string name) {
    return [this, name](const std::any&) { calls.push_back(name); };
  }
};
}  // namespace

TEST_F(BusFixture, PostWithNoEntryRunsNothingAndCreatesNoEntry) {
  Events::PostEvent(EventID::OnCoinChange);
  EXPECT_FALSE(EventDispatcher::Instance()->HasEntry(EventID::OnCoinChange));
  EXPECT_TRUE(calls.empty());
}

TEST_F(BusFixture, SameCallbackTwiceRunsTwiceAndRemoveTakesTheLastOne) {
  Events::RegisterListener(EventID::OnCoinChange, &a, Record("A1"));
  Events::RegisterListener(EventID::OnCoinChange, &b, Record("B"));
  Events::RegisterListener(EventID::OnCoinChange, &a, Record("A2"));
  Events::PostEvent(EventID::OnCoinChange);
  EXPECT_EQ(calls, (std::vector<std::string>{"A1", "B", "A2"}));
  calls.clear();
  // Removal goes by owner, and &a has two entries: A2, the later one, goes, while A1 keeps its
  // place before B.
  Events::RemoveListener(EventID::OnCoinChange, &a);
  Events::PostEvent(EventID::OnCoinChange);
  EXPECT_EQ(calls, (std::vector<std::string>{"A1", "B"}));
}

TEST_F(BusFixture, EmptiedListIsRemovedAtTheNextPost) {
  Events::RegisterListener(EventID::OnRockChange, &a, Record("A"));
  Events::RemoveListener(EventID::OnRockChange, &a);
  auto* bus = EventDispatcher::Instance();
  EXPECT_TRUE(bus->HasEntry(EventID::OnRockChange));  // the entry stays, empty
  // The post is what drops the entry: the removal before it left an empty list behind.
  Events::PostEvent(EventID::OnRockChange);
  EXPECT_FALSE(bus->HasEntry(EventID::OnRockChange));
  EXPECT_TRUE(calls.empty());
}

TEST_F(BusFixture, PayloadReachesListenersInOrder) {
  std::vector<int> seen;
  Events::RegisterListener(EventID::OnPlayerChooseOutfit, &a, [&](const std::any& p) { seen.push_back(std::any_cast<int>(p)); });
  Events::RegisterListener(EventID::OnPlayerChooseOutfit, &b, [&](const std::any& p) { seen.push_back(std::any_cast<int>(p) * 10); });
  Events::PostEvent(EventID::OnPlayerChooseOutfit, 3);
  EXPECT_EQ(seen, (std::vector<int>{3, 30}));
}

TEST_F(BusFixture, ThrowingCallbackStopsTheRestOfThatPost) {
  // Registered first, so its exception leaves the post before B gets its turn and reaches the
  // caller of PostEvent.
  Events::RegisterListener(EventID::OnRain, &a, [](const std::any&) { throw std::runtime_error("boom"); });
  Events::RegisterListener(EventID::OnRain, &b, Record("B"));
  EXPECT_THROW(Events::PostEvent(EventID::OnRain), std::runtime_error);
  EXPECT_TRUE(calls.empty());
}

TEST_F(BusFixture, SceneChangeDiscardsTheBusAndItsRegistrations) {
  world.RegisterScene(0, "A", [](World&) {});
  world.RegisterScene(1, "B", [](World&) {});
  world.LoadScene(0);
  Events::RegisterListener(EventID::OnCoinChange, &a, Record("old scene"));
  world.LoadScene(1);
  EXPECT_FALSE(EventDispatcher::HasInstance());
  // This call makes the new bus, as HasInstance was false just before it.
  Events::PostEvent(EventID::OnCoinChange);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(EventDispatcher::HasInstance());  // made fresh on demand
}

TEST_F(BusFixture, SecondDispatcherObjectDestroysItself) {
  auto* first = EventDispatcher::Instance();
  // A handle can still be tested after its component is gone, which a raw pointer cannot.
  Handle<EventDispatcher> second(world.CreateObject("another")->AddComponent<EventDispatcher>());
  world.Frame(0.016f);
  EXPECT_EQ(EventDispatcher::Instance(), first);
  EXPECT_FALSE(second);
}
