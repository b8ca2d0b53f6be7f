/*
 * Tests how a plot is paid for and opened, on the full play scene. Payment runs frame by frame
 * through the player's collision object: coins drain first, then rock, and the plot opens when
 * nothing is owed. Some tests set the price and purse by hand and start a drain directly, others
 * walk the player onto a sign or enter and leave plot volumes. The last ones check how a tutorial
 * guide, provided as a service, changes which plot takes payment and whether the corral offers its
 * button.
 */
#include <algorithm>

#include "game/seams/TutorialGuide.h"
#include "tests/player/play_fixture.h"

namespace {

using LandPayment = PlayScene;

struct Drain {
  float price, coins;
};

// Starts a coin drain on the plot "20/0" with the given remaining price and purse.
Land* StartDrain(LandPayment& t, Drain d) {
  Land* land = t.LandById("20/0");
  land->landInfo->landIndex.currentPrice = d.price;
  t.gm->playerCoin = d.coins;
  // The drain pays for whichever plot the collision object holds, so this must be set before
  // GetLandByCoin starts it.
  t.collision->land.Reset(land);
  t.collision->GetLandByCoin();
  return land;
}

TEST_F(LandPayment, CoinDrainGrowsByOneCoinPerFrameAndStopsAtZero) {
  Land* land = StartDrain(*this, {10, 1000});
  std::vector<float> moved;
  for (int i = 0; i < 5; ++i) {
    float before = gm->playerCoin;
    Frames(1);
    moved.push_back(before - gm->playerCoin);
  }
  // The step starts at 0 and grows by one each frame: 0 + 1 + 2 + 3 + 4 = 10, exactly the price,
  // so the fifth frame finishes it.
  EXPECT_EQ(moved, (std::vector<float>{0, 1, 2, 3, 4}));
  EXPECT_EQ(land->landInfo->landIndex.currentPrice, 0);
  EXPECT_FLOAT_EQ(gm->playerCoin, 990);
  // The rock stage begins in the frame that clears the coin price; the coin flag and its step are
  // reset one frame later.
  EXPECT_TRUE(collision->isBuyingLandByRock);
  Frames(1);
  EXPECT_FALSE(collision->isBuyingLandByCoin);
  EXPECT_EQ(collision->coinParam, 0);
}

TEST_F(LandPayment, PaymentLargerThanThePriceLeftTakesOnlyWhatIsOwed) {
  Land* land = StartDrain(*this, {2, 1000});
  // Forces a step of 4 against a price of 2. Only 2 may be taken, leaving 998, and the price must
  // not go below zero.
  collision->coinParam = 4;
  Frames(1);
  EXPECT_EQ(land->landInfo->landIndex.currentPrice, 0);
  EXPECT_FLOAT_EQ(gm->playerCoin, 998);
}

TEST_F(LandPayment, ShortPurseEmptiesAndTheRestStaysOwed) {
  Land* land = StartDrain(*this, {100, 5});
  // The steps take 0, 1 and 2, and then only the 2 coins left instead of 3. The purse is empty
  // after four frames, and the other four show that nothing more moves.
  Frames(8);
  EXPECT_EQ(gm->playerCoin, 0);
  EXPECT_FLOAT_EQ(land->landInfo->landIndex.currentPrice, 95);
  EXPECT_FALSE(collision->isBuyingLandByCoin);
  EXPECT_EQ(land->Status(), "forSale");
}

TEST_F(LandPayment, RockDrainStopsWhenRockRunsOutAndThePlotStaysClosed) {
  Land* land = LandById("20/0");
  // With no coins owed, only the rock matters: 3 owed and 2 held leave 1 to pay, so the plot stays
  // for sale.
  land->landInfo->landIndex.currentPrice = 0;
  land->landInfo->landIndex.currentRock = 3;
  gm->playerRock = 2;
  collision->land.Reset(land);
  collision->GetLandByRock();
  Frames(5);
  EXPECT_EQ(gm->playerRock, 0);
  EXPECT_EQ(land->landInfo->landIndex.currentRock, 1);
  EXPECT_EQ(land->Status(), "forSale");
}

TEST_F(LandPayment, SignTextsSwitchToThousandsAtOneThousand) {
  Land* land = LandById("20/0");
  // 12345 becomes 12.345 thousand, cut to one decimal. 999 and 1000 sit on either side of the
  // switch.
  for (auto [price, text] : std::vector<std::pair<float, std::string>>{{12345, "12.3k"}, {999, "999"}, {1000, "1.0k"}}) {
    land->landInfo->landIndex.currentPrice = price;
    land->WriteLabels();
    EXPECT_EQ(land->currentPriceText, text) << price;
  }
}

TEST_F(LandPayment, WalkingOntoTheSignPaysAndOpensThePlot) {
  auto r = Exec({{"cmd", "walk_to"}, {"target", "Market 20/0"}});
  EXPECT_TRUE(r["arrived"]) << r;
  EXPECT_EQ(LandById("20/0")->Status(), "open");
  EXPECT_FLOAT_EQ(gm->playerCoin, 10);  // 30 in a new purse, 20 for the plot
  // Its neighbours now carry signs.
  EXPECT_EQ(LandById("40/0")->Status(), "forSale");
  EXPECT_EQ(LandById("20/20")->Status(), "forSale");
}

TEST_F(LandPayment, LinkedPlotOpensInAChainAndSignsItsNeighbours) {
  Land* beach = LandById("-40/0");
  ASSERT_EQ(beach->Status(), "linked");
  EXPECT_EQ(LandById("-40/20")->Status(), "closed");
  // Opened directly, with no payment. The linked plot must then open by itself, and only after
  // that does its own neighbour get a sign.
  LandById("-20/0")->OnLandOpen();
  EXPECT_TRUE(FramesUntil([&] { return beach->Status() == "open"; }, 200));
  EXPECT_TRUE(FramesUntil([&] { return LandById("-40/20")->Status() == "forSale"; }, 200));
  EXPECT_EQ(LandById("-40/-20") ? LandById("-40/-20")->Status() : "none", "none");
}

TEST_F(LandPayment, ExactlyMinusFiftyIsNeitherOpenNorLinked) {
  game::LandIndex r{"x", 0, -50, 0, 0};
  EXPECT_FALSE(Land::IsOpen(r));
  EXPECT_FALSE(Land::IsLinked(r));
}

struct Guide : TutorialGuide {};

TEST_F(LandPayment, DuringTheTutorialOnlyThePointedPlotTakesPayment) {
  Guide guide;
  guide.tutState = TutorialState::OpenLand;
  // The token keeps the guide in service for this scope. It is declared after the guide, so it is
  // destroyed first and the service never outlives its object.
  auto served = eng::World::Current().services().ProvideScoped<TutorialGuide>(guide);
  gm->playerCoin = 500;
  collision->EnterVolume(*LandById("20/0")->landCollider);  // tutorial plot 0
  EXPECT_FALSE(collision->isBuyingLandByCoin);
  // The second tutorial plot is not for sale yet, so it is remembered but takes nothing.
  LandById("0/20")->textObj->SetActive(true);
  collision->EnterVolume(*LandById("0/20")->landCollider);
  EXPECT_TRUE(collision->isBuyingLandByCoin);
}

// Plots' volumes overlap at their edges: stepping out of a neighbour's volume while paying for
// the plot underfoot goes on paying, with or without a guide.
TEST_F(LandPayment, LeavingANeighboursVolumeKeepsPayingForThePlotUnderfoot) {
  for (bool withGuide : {true, false}) {
    Guide guide;
    guide.tutState = TutorialState::OpenLand;
    // Stays empty in the second pass, which therefore runs without a guide.
    eng::ServiceToken served;
    if (withGuide) served = eng::World::Current().services().ProvideScoped<TutorialGuide>(guide);
    gm->playerCoin = 500;
    Land* paid = LandById("0/20");
    paid->textObj->SetActive(true);
    // The order matters: the neighbour is entered first and left first, so its exit arrives while
    // the other plot is being paid for. Only leaving the paid plot may stop the drain.
    collision->EnterVolume(*LandById("20/20")->landCollider);
    collision->EnterVolume(*paid->landCollider);
    ASSERT_TRUE(collision->isBuyingLandByCoin) << (withGuide ? "with" : "without") << " a guide";
    collision->ExitVolume(*LandById("20/20")->landCollider);
    EXPECT_TRUE(collision->isBuyingLandByCoin) << (withGuide ? "with" : "without") << " a guide";
    collision->ExitVolume(*paid->landCollider);
    EXPECT_FALSE(collision->isBuyingLandByCoin) << (withGuide ? "with" : "without") << " a guide";
  }
}

// The step gate is the guide's: with a guide at its first step the corral offers nothing; with
// no guide (a game that has none) the corral offers its action from the first step on.
TEST_F(LandPayment, CorralBeforeTheFirstTutorialLandShowsNoButtonWhileAGuideLeads) {
  gm->tutorialState = 0;
  for (bool withGuide : {true, false}) {
    Guide guide;
    eng::ServiceToken served;
    if (withGuide) served = eng::World::Current().services().ProvideScoped<TutorialGuide>(guide);
    // Leaving and coming back makes the player enter the corral afresh, so the buttons reflect
    // this pass's guide and not the previous one's.
    Exec({{"cmd", "walk_to"}, {"x", 6}, {"z", 6}});
    Exec({{"cmd", "walk_to"}, {"x", 0}, {"z", 0}});
    auto buttons = hud->VisibleButtons();
    bool hatch = std::find(buttons.begin(), buttons.end(), "hatchEggButton") != buttons.end();
    EXPECT_EQ(hatch, !withGuide) << (withGuide ? "with" : "without") << " a guide";
  }
}

}  // namespace
