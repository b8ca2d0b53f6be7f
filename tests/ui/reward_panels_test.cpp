/*
 * Plays the reward panels end to end in a live scene: gift slime, open-land bonus, carrot rain and
 * the coin shower that pays them. A scripted ad layer stands in for the network; a test sets its
 * answer, clicks a panel's video button by widget path, and the posted answer reaches the panel
 * within the next few frames. Wallet, lifetime coins, game state and HUD are then compared with
 * values read before the click. Tests drive time by frames, 60 to the second, so waits and their
 * limits are frame counts.
 */
#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/format/Format.h"
#include "engine/ui/PanelKit.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameController.h"
#include "game/core/PoolManager.h"
#include "game/player/CameraController.h"
#include "game/ranch/Farm.h"
#include "game/ranch/FlyingCoin3D.h"
#include "game/ranch/GiftSlime.h"
#include "game/ranch/Land.h"
#include "game/scenes/RanchPrefabs.h"
#include "game/seams/AdService.h"
#include "game/ui/RewardPanels.h"
#include "tests/player/play_fixture.h"

namespace {

// An ad layer that ends every rewarded video the way the test says, on a later frame as a
// real network would.
struct ScriptedAds : AdService {
  // Must be set before the first ShowRewarded, which posts through it without a null check; the
  // fixture's SetUp does so.
  eng::World* world = nullptr;
  // Also decides what counts as loaded: with Closed or Failed a video is there and ends badly,
  // while NotLoaded means there was none to show.
  AdResult answer = AdResult::NotLoaded;
  std::vector<std::string> asked;
  bool IsFullScreenAdShowing() const override { return false; }
  void ShowAppOpenAdIfAvailable() override {}
  bool IsRewardedLoaded(const std::string&) const override { return answer != AdResult::NotLoaded; }
  void ShowRewarded(const std::string& placement, std::function<void(AdResult)> done) override {
    asked.push_back(placement);
    // The answer is copied now and captured by value, so a test that changes it before the posted
    // call runs does not alter a video already asked for.
    AdResult a = answer;
    world->mainThread().Post([done, a] { done(a); });
  }
};

// The scene fixture with the scripted ads put in place of the ad service. The ads are declared
// before the token, so on teardown the token is destroyed first, while the object it registered
// still exists.
struct Rewards : PlayScene {
  ScriptedAds ads;
  eng::ServiceToken served;
  RewardPanels* panels = nullptr;
  GameController* gc = nullptr;

  void SetUp() override {
    PlayScene::SetUp();
    // The avatar choice has to be out of the way before a test starts, or it would still be
    // waiting for input when the panels are tried.
    ChooseAvatarByTaps();  // a first game asks for it before anything else
    ads.world = &w();
    served = w().services().ProvideScoped<AdService>(ads);
    panels = w().FindObjectOfType<RewardPanels>(true);
    gc = GameController::Existing();
    ASSERT_NE(panels, nullptr);
    ASSERT_NE(gc, nullptr);
    gc->indicator.Reset();
  }

  // Counts pooled coin pieces still out, not what they are worth; zero means that no shower is
  // running.
  int CoinsInFlight() { return PoolManager::Instance()->CountSpawned(&RanchPrefabs::FlyCoin3D()); }

  // A gift slime dropped beside the player, touched once its volume is armed.
  GiftSlime* TouchGift() {
    Farm* farm = collision->farm ? collision->farm.get() : nullptr;
    // The player's collision may hold no farm at this moment, so any farm found in the scene
    // serves instead.
    if (!farm) farm = w().FindObjectOfType<Farm>(false);
    eng::GameObject* at = w().CreateObject("GiftSpot");
    at->transform.SetPosition(Pos() + eng::Vec3{0.5f, 0.5f, 0});
    gc->SpawnGiftSlime(*farm, at->transform);
    EXPECT_TRUE(FramesUntil([&] { return panels->IsGiftPanelOpen(); }, 300));
    return panels->giftObj.get();
  }

  // Clicks the shown button and lets the video's answer arrive.
  void Click(const std::string& path) {
    auto r = Exec({{"cmd", "click"}, {"widget", path}});
    ASSERT_TRUE(r["ok"]) << r;
    // The scripted answer sits in the main-thread queue after the click, so checks made without
    // these frames would see the panel before its result.
    Frames(3);
  }
  // Runs two frames before looking, because a shower that has not spawned yet also counts zero
  // pieces. After that it allows 1800 frames, 30 seconds, for the last piece to land.
  void WaitForShower() {
    Frames(2);
    EXPECT_TRUE(FramesUntil([&] { return CoinsInFlight() == 0; }, 1800));
  }
};

TEST_F(Rewards, GiftOffersItsCoinsAndTheRefuseButtonWaitsTwoSeconds) {
  gm->playerLevel = 5;
  GiftSlime* gift = TouchGift();
  ASSERT_NE(gift, nullptr);
  EXPECT_EQ(gm->gameState, GameState::Gift);
  EXPECT_FALSE(eng::ui::IsShown(hud->playButtons));
  // 100 + 50 × 5 designer values, rolled between 80 % and all of it.
  EXPECT_GE(hud->giftCoins, 280);
  EXPECT_LE(hud->giftCoins, 350);
  EXPECT_EQ(PlayCanvas::TextOf(panels->giftCoinsText), "+" + std::to_string(int(hud->giftCoins)));
  EXPECT_EQ(Exec({{"cmd", "view"}})["camera"], "giftCamera");
  EXPECT_FALSE(eng::ui::IsShown(panels->loseItBtn));
  // 110 frames are about 1.83 seconds, just short of the two; the 15 after them bring it to 125,
  // about 2.08 seconds, so the button must appear between the two checks.
  Frames(110);
  EXPECT_FALSE(eng::ui::IsShown(panels->loseItBtn));
  Frames(15);
  EXPECT_TRUE(eng::ui::IsShown(panels->loseItBtn));
  // Its own 30 s do not run out under the open panel.
  Frames(60 * 31);
  EXPECT_TRUE(gift->gameObject().activeSelf());
  EXPECT_TRUE(panels->IsGiftPanelOpen());
  // The corral's action, held back under the panel, is back once it closes.
  ASSERT_NE(collision->farm, nullptr);
  ASSERT_EQ(collision->farm->state(), FarmState::ReadyHatch);
  // Clears the buttons first, so that a hatch button seen after the click can only have been
  // brought back by closing the panel.
  hud->HideAllButton();
  Click("PlayCanvas/giftPanel/loseItButton");
  EXPECT_TRUE(eng::ui::IsShown(hud->hatchEggButton));
  EXPECT_EQ(gm->gameState, GameState::Playing);
}

// Being inside the gift's volume while a hatch is on must neither open the panel nor use up the
// gift. The player then leaves and comes back, because the offer is made on a fresh touch.
TEST_F(Rewards, GiftTouchedDuringAHatchWaitsForTheNextTouch) {
  gm->gameState = GameState::Hatch;
  Farm* farm = collision->farm.get();
  ASSERT_NE(farm, nullptr);
  eng::GameObject* at = w().CreateObject("GiftSpot");
  at->transform.SetPosition(Pos() + eng::Vec3{0.3f, 0.5f, 0});
  gc->SpawnGiftSlime(*farm, at->transform);
  Frames(120);
  EXPECT_FALSE(panels->IsGiftPanelOpen());
  EXPECT_EQ(gm->gameState, GameState::Hatch);
  gm->gameState = GameState::Playing;
  GiftSlime* gift = w().FindObjectOfType<GiftSlime>(false);
  ASSERT_NE(gift, nullptr);
  const eng::Vec3 here = Pos();
  // Eight units away takes the player out of the gift's volume, and the three frames let that exit
  // register before the return.
  Exec({{"cmd", "teleport"}, {"x", here.x + 8}, {"z", here.z}});
  Frames(3);
  Exec({{"cmd", "teleport"}, {"x", gift->transform().position().x}, {"z", gift->transform().position().z}});
  EXPECT_TRUE(FramesUntil([&] { return panels->IsGiftPanelOpen(); }, 30));
}

struct VideoCase {
  AdResult result;
  bool pays;
};

TEST_F(Rewards, GiftPaysOnlyForAFinishedVideo) {
  const VideoCase cases[] = {{AdResult::Closed, false}, {AdResult::NotLoaded, false}, {AdResult::Failed, false},
                             {AdResult::Rewarded, true}};
  for (auto& c : cases) {
    SCOPED_TRACE(int(c.result));
    GiftSlime* gift = TouchGift();
    ASSERT_NE(gift, nullptr);
    // Read before the click, since a paid video changes both coin totals.
    const float before = gm->playerCoin, beforeAll = gm->playerAllCoin, offer = hud->giftCoins;
    ads.answer = c.result;
    Click("PlayCanvas/giftPanel/watchVideoButton");
    EXPECT_EQ(ads.asked.back(), "GoldSlime");
    if (!c.pays) {
      // Long enough for a wrongly started payment to show, and also past the two seconds the
      // refuse button needs before it can be clicked below.
      Frames(200);
      EXPECT_TRUE(panels->IsGiftPanelOpen());
      EXPECT_EQ(gm->gameState, GameState::Gift);
      EXPECT_EQ(CoinsInFlight(), 0);
      EXPECT_EQ(gm->playerCoin, before);
      // A video closed early did exist, so only NotLoaded and Failed bring up the no-video panel,
      // which is dismissed before the gift panel's own button is used.
      if (c.result != AdResult::Closed) {
        ASSERT_TRUE(eng::ui::IsShown(hud->noVideoPanel)) << "no video: the no-video panel says so";
        Click("PlayCanvas/noVideoPanel/closeButton");
      }
      Click("PlayCanvas/giftPanel/loseItButton");
      EXPECT_FALSE(panels->IsGiftPanelOpen());
      Frames(70);
      EXPECT_EQ(gm->playerCoin, before);
      continue;
    }
    EXPECT_FALSE(panels->IsGiftPanelOpen());
    EXPECT_EQ(gm->gameState, GameState::Playing);
    EXPECT_TRUE(eng::ui::IsShown(hud->playButtons));
    EXPECT_GT(CoinsInFlight(), 0);
    WaitForShower();
    EXPECT_EQ(gm->playerCoin, before + offer);
    EXPECT_EQ(gm->playerAllCoin, beforeAll + offer);
    EXPECT_FALSE(gift->gameObject().activeSelf());
  }
  // Refused gifts must leave the count as well as the paid one, so four rounds end at zero.
  EXPECT_EQ(gc->giftCount, 0);
}

// The shower pays exactly the reward, also for totals too small to give every piece a coin.
TEST_F(Rewards, CoinShowerCountsExactlyIntoTheWallet) {
  ads.answer = AdResult::Rewarded;
  for (float total : {7.f, 13.f, 49.f, 137.f, 12345.f}) {
    SCOPED_TRACE(total);
    TouchGift();
    // Replaces the rolled offer while the panel is open; the payment has to use the value held at
    // the click.
    hud->giftCoins = total;
    const float before = gm->playerCoin;
    Click("PlayCanvas/giftPanel/watchVideoButton");
    // Starts at zero and only ever drops, so the check after the loop fails exactly when some
    // piece carried a negative amount.
    float lowest = 0;
    // Paid with the video; the counter holds the flying coins back and catches up as they land.
    EXPECT_EQ(gm->playerCoin, before + total);
    EXPECT_EQ(PlayCanvas::TextOf(hud->coinText), eng::fmt::CounterText(before));
    bool rose = false;
    EXPECT_TRUE(FramesUntil([&] {
      for (auto* c : w().FindObjectsOfType<FlyingCoin3D>(false)) lowest = std::min(lowest, c->coin);
      rose = rose || (hud->ShownCoins() > before && hud->ShownCoins() < before + total);
      return CoinsInFlight() == 0;
    }, 1800));
    EXPECT_GE(lowest, 0);
    // Totals of 7 and 13 are excused, as so few coins may give no moment when the counter stands
    // strictly between start and end.
    EXPECT_TRUE(rose || total < 25) << "the counter rises piece by piece";
    EXPECT_EQ(gm->playerCoin, before + total);
    EXPECT_DOUBLE_EQ(hud->CoinsInFlight(), 0);
  }
  EXPECT_EQ(PlayCanvas::TextOf(hud->coinText), eng::fmt::CounterText(gm->playerCoin));
}

TEST_F(Rewards, GiftTextsSwitchToThousands) {
  // 9999 is still written in full, while 12345 is divided by 1000 and cut to one decimal, 12.3k.
  const std::pair<float, const char*> cases[] = {{120, "+120"}, {9999, "+9999"}, {12345, "+12.3k"}};
  for (auto [coins, text] : cases) EXPECT_EQ(RewardPanels::CoinText(coins), text);
}

TEST_F(Rewards, OpenLandRewardIsARockOrCoinsAndOnlyAFinishedVideoPaysIt) {
  gm->playerLevel = 2;
  bool sawRock = false, sawCoins = false;
  // The kind of reward is random, so rounds repeat until both have been paid, 40 at most. Round 0
  // is the unpaid one and sets neither flag, whatever it rolled.
  for (int round = 0; round < 40 && !(sawRock && sawCoins); ++round) {
    panels->ShowOpenNewLandPanel();
    ASSERT_TRUE(panels->IsOpenLandPanelOpen());
    EXPECT_EQ(gm->gameState, GameState::Gift);
    const bool rock = panels->openLandRand < 0.3f;
    EXPECT_EQ(eng::ui::IsShown(panels->openLandGemImage), rock);
    EXPECT_EQ(eng::ui::IsShown(panels->openLandCoinImage), !rock);
    if (!rock) {
      // 200 + 100 × 2, rolled between 80 % and 120 %.
      EXPECT_GE(hud->giftCoins, 320);
      EXPECT_LE(hud->giftCoins, 480);
    } else {
      EXPECT_EQ(PlayCanvas::TextOf(panels->openLandCoinText), "+ 1");
    }
    const float coins = gm->playerCoin, offer = hud->giftCoins;
    const int rocks = gm->playerRock;
    ads.answer = round == 0 ? AdResult::Closed : AdResult::Rewarded;
    Click("PlayCanvas/openLandPanel/watchVideoButton");
    EXPECT_EQ(ads.asked.back(), "OpenLand");
    if (round == 0) {
      EXPECT_TRUE(panels->IsOpenLandPanelOpen());
      Frames(120);
      Click("PlayCanvas/openLandPanel/loseItButton");
      EXPECT_FALSE(panels->IsOpenLandPanelOpen());
      EXPECT_EQ(gm->gameState, GameState::Playing);
      // Four seconds for a late coin or rock to turn up before the wallet is compared.
      Frames(240);
      EXPECT_EQ(gm->playerCoin, coins);
      EXPECT_EQ(gm->playerRock, rocks);
      continue;
    }
    EXPECT_FALSE(panels->IsOpenLandPanelOpen());
    EXPECT_EQ(gm->gameState, GameState::Playing);
    if (rock) {
      sawRock = true;
      // The rock is credited some time after the video, so the test waits for the count to change
      // rather than reading it at once.
      EXPECT_TRUE(FramesUntil([&] { return gm->playerRock == rocks + 1; }, 900));
      EXPECT_EQ(gm->playerCoin, coins);
    } else {
      sawCoins = true;
      WaitForShower();
      EXPECT_EQ(gm->playerCoin, coins + offer);
      EXPECT_EQ(gm->playerRock, rocks);
    }
  }
  EXPECT_TRUE(sawRock);
  EXPECT_TRUE(sawCoins);
}

// A plot bought by standing on it offers the bonus, once the player's lifetime coins pass 5000.
TEST_F(Rewards, BuyingAPlotOffersTheOpenLandRewardPastTheCoinThreshold) {
  // One value on each side of 5000. The plot bought in the first round is open in the second, so
  // the search then settles on another one.
  for (float lifetime : {4000.f, 6000.f}) {
    SCOPED_TRACE(lifetime);
    // A plot for sale and the edge of its open neighbour, inside the plot's purchase volume.
    Land* plot = nullptr;
    eng::Vec3 edge;
    auto lands = w().FindObjectsOfType<Land>(true);
    for (auto* l : lands) {
      // The break below leaves only the inner loop; testing plot here is what keeps the first
      // match.
      if (plot || l->Status() != "forSale" || l->basePrice <= 0) continue;
      for (auto* n : lands) {
        eng::Vec3 d = l->transform().position() - n->transform().position();
        if (n->Status() != "open" || std::abs(d.Length() - 20) > 0.1f) continue;
        plot = l;
        // The vector d runs from the open neighbour to the plot, 20 units long, so 8.8 / 20 = 0.44
        // of it stops 8.8 units from the neighbour's centre and 11.2 from the plot's.
        edge = n->transform().position() + d * (8.8f / 20);
        break;
      }
    }
    ASSERT_NE(plot, nullptr);
    gm->playerCoin = 100000;
    gm->playerRock = 100;
    // Set apart from the spendable coins, so the 100000 given for the price does not itself pass
    // the threshold.
    gm->playerAllCoin = lifetime;
    Exec({{"cmd", "teleport"}, {"x", edge.x}, {"z", edge.z}});
    ASSERT_TRUE(FramesUntil([&] { return plot->Status() == "open"; }, 900));
    Frames(150);
    // Those coins raise the level to the rate prompt's: the bonus waits its turn behind it.
    if (eng::ui::IsShown(hud->ratePanel)) {
      EXPECT_FALSE(panels->IsOpenLandPanelOpen());
      EXPECT_EQ(hud->WaitingPanels().size(), lifetime > 5000 ? 1u : 0u);
      ASSERT_TRUE(Exec({{"cmd", "click"}, {"widget", "PlayCanvas/ratePanel/closeButton"}})["ok"].get<bool>());
      Frames(2);
    }
    EXPECT_EQ(panels->IsOpenLandPanelOpen(), lifetime > 5000);
    if (panels->IsOpenLandPanelOpen()) {
      EXPECT_EQ(gm->gameState, GameState::Gift);
    }
  }
}

TEST_F(Rewards, RainOfferComesOnItsTimerAndTheRainFillsTheNearCorrals) {
  gm->playerAllCoin = 6000;
  const double due = panels->rainShowTime;
  // The delay from the HUD's start; the loader's last second runs after that start.
  EXPECT_NEAR(due - w().time.time, 120, 2);
  // Stops a second before the offer is due to prove it is not early; the limit of 130 seconds
  // leaves room beyond the 120-second delay.
  EXPECT_TRUE(FramesUntil([&] { return w().time.time > due - 1; }, 60 * 130));
  EXPECT_FALSE(panels->IsRainPanelOpen());
  // The jump to 6000 lifetime coins passed level 4, whose rate prompt the offer waits behind.
  if (eng::ui::IsShown(hud->ratePanel)) Click("PlayCanvas/ratePanel/closeButton");
  EXPECT_TRUE(FramesUntil([&] { return panels->IsRainPanelOpen(); }, 120));
  EXPECT_TRUE(gc->carrotRain->activeSelf());
  EXPECT_FALSE(player->canMove);
  EXPECT_EQ(Exec({{"cmd", "get"}, {"path", "camera.shot"}})["value"], "vcam4");
  // Unlike the gift and open-land panels, the rain offer holds the player through canMove and
  // leaves the game state at Playing.
  EXPECT_EQ(gm->gameState, GameState::Playing);

  Farm* farm = collision->farm.get();
  ASSERT_NE(farm, nullptr);
  Click("PlayCanvas/rainPanel/rainButton");
  EXPECT_FALSE(panels->IsRainPanelOpen());
  EXPECT_FALSE(gc->carrotRain->activeSelf());
  EXPECT_TRUE(player->canMove);
  EXPECT_EQ(Exec({{"cmd", "get"}, {"path", "camera.shot"}})["value"], "vcam1");
  // The delay starts again from the click; the 0.2 covers the three frames, 0.05 seconds, that
  // Click has run since.
  EXPECT_NEAR(panels->rainShowTime - w().time.time, 120, 0.2);
  // The first rain before the event panel was ever shown marks the lifetime coins.
  EXPECT_EQ(hud->coinAfterFirstInter, 6000);
  if (farm->state() != FarmState::ReadyHatch && farm->state() != FarmState::Plort) {
    EXPECT_TRUE(farm->cloud->activeSelf());
  }
  bool logged = false;
  auto ev = Exec({{"cmd", "events"}});
  for (auto& e : ev["events"]) logged |= e.value("name", "") == "ADS_RAIN";
  EXPECT_TRUE(logged) << ev.dump().substr(0, 2000);
  // The next offer waits its whole delay again.
  Frames(60 * 110);
  EXPECT_FALSE(panels->IsRainPanelOpen());
}

TEST_F(Rewards, RainOfferStaysAwayAtTheCoinThresholdAndForThreeSecondsAfterAPanel) {
  gm->playerAllCoin = 5000;
  // Makes the offer due at once, so that only the coin threshold can hold it back; exactly 5000 is
  // not enough, 5001 is.
  panels->rainShowTime = w().time.time;
  Frames(200);
  EXPECT_FALSE(panels->IsRainPanelOpen());

  gm->playerAllCoin = 5001;
  // Not over another panel either, the HUD's own or a navigation panel: it waits until that closes.
  for (auto panel : {hud->toolShopPanel, hud->ratePanel, hud->loginRewardPanel, hud->missionPanel, hud->touchPanel}) {
    ASSERT_TRUE(panel);
    eng::ui::SetShown(panel, true);
    Frames(120);
    EXPECT_FALSE(panels->IsRainPanelOpen()) << panel->name;
    // No frame runs between hiding this panel and showing the next, so the overdue offer gets no
    // gap to open in.
    eng::ui::SetShown(panel, false);
  }

  panels->ShowOpenNewLandPanel();
  Frames(130);
  Click("PlayCanvas/openLandPanel/loseItButton");
  // Taken after Click's three frames, so slightly later than the close itself. The offer must then
  // come no sooner than 3 seconds and within 55 frames more, about 3.92 seconds.
  const double closed = w().time.time;
  ASSERT_TRUE(FramesUntil([&] { return panels->IsRainPanelOpen(); }, 400));
  EXPECT_GE(w().time.time - closed, 3.0);
  EXPECT_LT(w().time.time - closed, 3.0 + 55.0 / 60);
}

}  // namespace
