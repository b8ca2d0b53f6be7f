/*
 * Sells plorts at a market stall and buys tool upgrades, checking both the amounts and the texts
 * shown. Selling starts with a call on the market and then runs over frames: the plort counts fall
 * first and the coins arrive later, so tests wait on each separately. The tool shop panel works
 * differently: its texts and colours are refreshed by LoadUI, which has to be called again after
 * the purse changes.
 */
#include "engine/render/Renderable.h"
#include "game/core/EventDispatcher.h"
#include "engine/ui/PanelKit.h"
#include "game/ui/ToolShopUI.h"
#include "tests/player/play_fixture.h"

namespace {

// Puts the market in a state where it can sell: its plot is opened, given 150 frames to settle,
// and the player's collision object is pointed at the stall. A failed ASSERT in SetUp keeps the
// test body from running on a null market.
struct Selling : PlayScene {
  Shop* market = nullptr;
  void SetUp() override {
    PlayScene::SetUp();
    market = Market("Market 20/0");
    ASSERT_NE(market, nullptr);
    LandById("20/0")->OnLandOpen();
    Frames(150);
    collision->shopTransform.Reset(&market->gameObject());
  }
};

TEST_F(Selling, SellsTheLastKindOfTheSignFirst) {
  // Market 1 lists Pink, Baby Blue, Cat.
  for (int id : {0, 1, 2}) gm->plortCount[size_t(id)] = 2;
  market->Selling();
  // A sale is noticed as a count lower than in the previous frame, so the snapshot is renewed each
  // frame. Six sales end the loop early, and 60 frames bound it.
  std::vector<int> order;
  auto before = gm->plortCount;
  for (int i = 0; i < 60 && order.size() < 6; ++i) {
    Frames(1);
    for (int id : {0, 1, 2})
      if (gm->plortCount[size_t(id)] < before[size_t(id)]) order.push_back(id);
    before = gm->plortCount;
  }
  EXPECT_EQ(order, (std::vector<int>{2, 2, 1, 1, 0, 0}));
}

TEST_F(Selling, AHundredLeaveOneByOneAndTheRestAsOneBundleThatPaysInFull) {
  gm->plortCount[0] = 250;
  float coins = gm->playerCoin;
  market->Selling();
  ASSERT_TRUE(FramesUntil([&] { return gm->plortCount[0] <= 150; }, 400));
  // The wait above would also accept fewer than 150, so this line proves that exactly 100 left
  // singly before the bundle.
  EXPECT_EQ(gm->plortCount[0], 150);
  // The bundle takes everything left within a few frames.
  EXPECT_TRUE(FramesUntil([&] { return gm->plortCount[0] == 0; }, 10));
  // 250 Pink plorts at 5 each, with the fairy's 10 %.
  EXPECT_TRUE(FramesUntil([&] { return gm->playerCoin >= coins + 1375 - 0.5f; }, 600)) << gm->playerCoin;
  // 250 * 5 * 1.1 = 1375. The wait checks only the lower limit; this also catches an overpayment,
  // with half a coin allowed for float sums.
  EXPECT_NEAR(gm->playerCoin, coins + 1375, 0.5);
}

TEST_F(Selling, LeavingStopsAtOnce) {
  gm->plortCount[1] = 50;
  market->Selling();
  Frames(10);
  market->ExitVolume(player->gameObject());
  // Read straight after the exit with no frame in between, so even one late sale would show.
  int left = gm->plortCount[1];
  Frames(30);
  EXPECT_EQ(gm->plortCount[1], left);
  // Without this the test would also pass if everything had been sold before the player left.
  EXPECT_GT(left, 0);
}

TEST_F(Selling, CursorPastTheFirstKindGoesRoundAgainInsteadOfReadingOutside) {
  gm->plortCount[0] = 1;
  market->Selling();
  ASSERT_TRUE(FramesUntil([&] { return gm->plortCount[0] == 0; }, 60));
  // Cat plorts arrive while the cursor stands on the first kind.
  gm->plortCount[2] = 3;
  // The kinds are sold from last to first, so reaching the third kind again takes a wrap from the
  // front of the list to its end.
  EXPECT_TRUE(FramesUntil([&] { return gm->plortCount[2] == 0; }, 60));
  // The cursor may rest at the list's size, one past the last index, but never beyond it.
  EXPECT_LE(market->intParam, int(market->slimeInfos.size()));
}

// The drawn labels of the sign: plain below 1000, thousands with one decimal and "K" from there.
TEST_F(Selling, SignShowsPricesWithCapitalK) {
  EXPECT_EQ(market->plortPrices, (std::vector<std::string>{"5", "8", "12"}));
  // 999 is the largest price written in full; 1550 becomes 1.55 thousand and is rounded up to
  // "1.6K", not cut to 1.5.
  market->slimeInfos[1].price = 999;
  market->slimeInfos[2].price = 1550;
  market->LoadSign();
  ASSERT_EQ(market->plortPriceObjects.size(), 3u);
  std::vector<std::string> drawn;
  for (auto& label : market->plortPriceObjects) drawn.push_back(label->GetComponent<eng::Renderable>()->text);
  EXPECT_EQ(drawn, (std::vector<std::string>{"5", "999", "1.6K"}));
}

using ToolShopPanel = PlayScene;

TEST_F(ToolShopPanel, PricesClimbAndTheButtonNeedsStrictlyMoreCoins) {
  ToolShopUI* ui = hud->toolShopUI.get();
  // The tuned base of 300: the first price reads plain, the rest in thousands.
  const std::vector<std::pair<float, std::string>> prices{{300, "300"}, {1200, "1.2k"}, {2100, "2.1k"}, {3000, "3.0k"}, {3900, "3.9k"}};
  // Prices rise by 900 a level from 300. Each round tries the exact price first, which is refused
  // with a grey button, then one coin more, which buys the level and leaves that single coin.
  for (int level = 0; level < 5; ++level) {
    gm->toolLevel = level;
    gm->playerCoin = prices[size_t(level)].first;
    ui->LoadUI();
    EXPECT_EQ(PlayCanvas::TextOf(ui->priceText), prices[size_t(level)].second);
    EXPECT_EQ(ui->buttonColor, ui->grayColor);
    ui->UpgradeTool();
    EXPECT_EQ(gm->toolLevel, level) << "exactly the price is refused";
    gm->playerCoin += 1;
    // The colour is worked out when the panel loads, so it is loaded again after the purse
    // changes.
    ui->LoadUI();
    EXPECT_EQ(ui->buttonColor, ui->greenColor);
    ui->UpgradeTool();
    EXPECT_EQ(gm->toolLevel, level + 1);
    EXPECT_FLOAT_EQ(gm->playerCoin, 1);
  }
  EXPECT_EQ(PlayCanvas::TextOf(ui->upgradeText), "MAX");
  EXPECT_FALSE(eng::ui::IsShown(ui->priceText));
  EXPECT_EQ(ui->buttonColor, ui->grayColor);
  // With this much money only the level cap can be what refuses a sixth upgrade.
  gm->playerCoin = 1e9f;
  ui->UpgradeTool();
  EXPECT_EQ(gm->toolLevel, 5);
  EXPECT_EQ(PlayCanvas::TextOf(ui->levelText), "Level 5");
  EXPECT_EQ(PlayCanvas::TextOf(ui->luckText), "25%");
}

TEST_F(ToolShopPanel, WalkingIntoTheToolShopOpensThePanel) {
  // Opens the plot without any payment, so the test depends only on the shop and not on the purse.
  LandById("20/20")->OpenLandBySpecialEventStatue();
  Frames(150);
  // Starts the player close to the shop, so that the walk itself carries them into its volume.
  Exec({{"cmd", "teleport"}, {"x", 16}, {"z", 16}});
  Exec({{"cmd", "walk_to"}, {"target", "ToolShop 20/20"}});
  EXPECT_TRUE(eng::ui::IsShown(hud->toolShopPanel));
  // The camera is checked only after these frames, whereas the panel must already be showing when
  // the walk ends.
  Frames(40);
  EXPECT_EQ(Exec({{"cmd", "get"}, {"path", "camera.shot"}})["value"], "vcam3");
  EXPECT_TRUE(Exec({{"cmd", "click"}, {"widget", "PlayCanvas/toolShopPanel/closeButton"}})["ok"]);
  EXPECT_FALSE(eng::ui::IsShown(hud->toolShopPanel));
}

}  // namespace
