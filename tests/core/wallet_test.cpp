/*
 * Checks the two stores of a GameManager that hold what the player owns: the wallet for coins,
 * rock and bricks, and the stock of eggs. The wallet tests set balances, call one operation and
 * compare the purse, the lifetime totals, the posted change events and the analytics. No frame is
 * run in them, so those effects must come from the call itself. The egg test needs no listeners
 * and builds its own world.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameManager.h"
#include "game/core/Wallet.h"
#include "game/seams/TrackingEvent.h"

namespace {

struct WalletTest : ::testing::Test {
  std::vector<EventID> posted;  // outlives the world, whose bus holds the listeners
  eng::World world;
  GameManager* gm = nullptr;
  void SetUp() override {
    gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
    // One listener per currency event, each noting its own id, so posted keeps both the kind and
    // the order of the changes.
    for (EventID id : {EventID::OnCoinChange, EventID::OnRockChange, EventID::OnBrickChange})
      Events::RegisterListener(id, this, [this, id](const std::any&) { posted.push_back(id); });
  }
  std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (auto& e : DrainAnalytics()) names.push_back(e.name);
    return names;
  }
};

struct SpendCase {
  Currency currency;
  float balance, price;
  bool paid;
};

TEST_F(WalletTest, CoinsNeedStrictlyMoreThanThePriceRockAndBricksAtLeastThePrice) {
  // The price itself is the edge: 100 coins do not pay 100 but 100.5 do and leave 0.5, while 5
  // rock pay 5 and leave 0. A negative or NaN price is refused.
  const SpendCase cases[] = {
      {Currency::Coin, 100, 100, false}, {Currency::Coin, 100.5f, 100, true}, {Currency::Coin, 99, 100, false},
      {Currency::Rock, 5, 5, true},      {Currency::Rock, 4, 5, false},       {Currency::Rock, 9, 5, true},
      {Currency::Brick, 3, 3, true},     {Currency::Brick, 2, 3, false},      {Currency::Coin, 10, -1, false},
      {Currency::Rock, 10, NAN, false},
  };
  for (const auto& c : cases) {
    gm->wallet.Set(c.currency, c.balance);
    // Cleared after Set, so that the size checked below counts events from Spend alone.
    posted.clear();
    bool paid = gm->wallet.Spend(c.currency, c.price);
    EXPECT_EQ(paid, c.paid) << int(c.currency) << " " << c.balance << " for " << c.price;
    float expected = c.paid ? c.balance - c.price : c.balance;
    EXPECT_FLOAT_EQ(gm->wallet.Balance(c.currency), expected);
    EXPECT_EQ(posted.size(), c.paid ? 1u : 0u) << "the change event only when something was paid";
  }
}

TEST_F(WalletTest, EarningRaisesTheLifetimeTotalPostsTheChangeAndReportsTheMilestone) {
  gm->wallet.Earn(Currency::Coin, 150);
  gm->wallet.Earn(Currency::Rock, 6);
  EXPECT_FLOAT_EQ(gm->playerCoin, 150);
  EXPECT_FLOAT_EQ(gm->playerAllCoin, 150);
  EXPECT_EQ(gm->playerRock, 6);
  EXPECT_EQ(gm->playerAllRock, 6);
  EXPECT_EQ(posted, (std::vector<EventID>{EventID::OnCoinChange, EventID::OnRockChange}));
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"EARNED_Coin", "EARNED_Rock"}));
  // Spending leaves the lifetime totals alone; passing 100 spent is reported.
  ASSERT_TRUE(gm->wallet.Spend(Currency::Coin, 120));
  EXPECT_FLOAT_EQ(gm->playerAllCoin, 150);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"SPENT_Coin"}));
  // Bricks come from exchanges: they count in the purse and on the event's board, and analytics
  // hears of the new total.
  gm->playerBrick = 3;
  gm->playerBrickDuringEvent = 1;
  gm->wallet.Earn(Currency::Brick, 4);
  EXPECT_EQ(gm->playerBrick, 7);
  EXPECT_EQ(gm->playerBrickDuringEvent, 5);
  auto events = DrainAnalytics();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "EVENT_BRICK");
  // The event carries the new total, 3 + 4 = 7, and not the 4 bricks just earned.
  EXPECT_EQ(events[0].parameters[0][1], 7);
  // Nothing, or less than nothing, is not an earning.
  posted.clear();
  gm->wallet.Earn(Currency::Coin, 0);
  gm->wallet.Earn(Currency::Coin, -5);
  EXPECT_TRUE(posted.empty());
  // Still 150 - 120 = 30 from the spending above, as neither call changed the purse.
  EXPECT_FLOAT_EQ(gm->playerCoin, 30);
}

TEST_F(WalletTest, AnInstalmentTakesWhatThereIsAndNeverGoesBelowNothing) {
  // The purse runs 2.5, 0.5, 0: the second instalment gets the 0.5 that is left, and the third
  // gets 0. Callers must use the returned amount, which can be less than they asked for.
  gm->wallet.Set(Currency::Coin, 2.5f);
  EXPECT_FLOAT_EQ(gm->wallet.Take(Currency::Coin, 2), 2);
  EXPECT_FLOAT_EQ(gm->wallet.Take(Currency::Coin, 2), 0.5f);
  EXPECT_FLOAT_EQ(gm->wallet.Take(Currency::Coin, 2), 0);
  EXPECT_FLOAT_EQ(gm->playerCoin, 0);
  gm->wallet.Set(Currency::Rock, 1);
  EXPECT_FLOAT_EQ(gm->wallet.Take(Currency::Rock, 3), 1);
  EXPECT_EQ(gm->playerRock, 0);
  EXPECT_FLOAT_EQ(gm->playerAllCoin, 0) << "instalments are not earnings";
}

}  // namespace

namespace {

// The event's eggs change only through the stock: none taken below zero, none for a kind the
// record has no place for, a count that never wraps.
TEST(EggStock, TakesOnlyWhatIsHeldAndKeepsToTheRecordsKinds) {
  eng::World world;
  GameManager* gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
  EggStock& eggs = gm->eggs;
  EXPECT_FALSE(eggs.Take(12));
  EXPECT_EQ(gm->eggCount[12], 0);
  eggs.Add(12, 2);
  EXPECT_TRUE(eggs.Take(12));
  EXPECT_EQ(eggs.Count(12), 1);
  // One below the first kind, the first one past the end, and one far beyond: adding must leave
  // nothing to take or count.
  for (int kind : {-1, kSlimeKinds, 1000}) {
    eggs.Add(kind);
    EXPECT_FALSE(eggs.Take(kind)) << kind;
    EXPECT_EQ(eggs.Count(kind), 0) << kind;
  }
  eggs.Add(12, -5);
  EXPECT_EQ(eggs.Count(12), 1);
  // Adding 5 here would pass the largest int32 by 4, so the count stops at INT32_MAX.
  gm->eggCount[13] = INT32_MAX - 1;
  eggs.Add(13, 5);
  EXPECT_EQ(eggs.Count(13), INT32_MAX);
  eggs.Clear(13);
  EXPECT_EQ(eggs.Count(13), 0);
}

}  // namespace
