// Fishing at the bridge in the real play scene: the sign, a cast to a catch, the offers to cast
// again, the end of a visit with its payout, and the cooldowns.
#include <cmath>

#include "engine/render/Renderable.h"
#include "game/fishing/FishShop.h"
#include "game/fishing/FishingLine.h"
#include "game/player/CharacterBoy.h"
#include "tests/fishing/fishing_fixture.h"

namespace {
const std::vector<int> kFlockKinds = {4, 9, 4, 8, 8, 10};
}

TEST(FishingSign, TimeStringShowsMinutesAndSecondsOfTheWaitLeft) {
  struct Case {
    float seconds;
    const char* text;
  } cases[] = {{299.5f, "04:59"}, {65.4f, "01:05"}, {60, "01:00"}, {59.99f, "00:59"}, {0.4f, "00:00"}, {0, "00:00"}, {-3, "00:00"}};
  for (auto& c : cases) EXPECT_EQ(Bridge::TimeString(c.seconds), c.text) << c.seconds;
}

TEST_F(FishingScene, SignReadsFindFishShopThenTheCountdownThenReady) {
  // Closed shop: whatever the cooldown, no button.
  bridge->nextTime = Now() - 10;
  ToBridge();
  EXPECT_TRUE(bridge->cooldownImage->activeInHierarchy());
  EXPECT_EQ(bridge->SignText(), "Find Fish Shop");
  EXPECT_FALSE(panel->fishingButton->IsVisible());
  OffBridge();
  EXPECT_FALSE(bridge->cooldownImage->activeInHierarchy());

  OpenFishShop();
  bridge->nextTime = Now() + 65.4;
  ToBridge();
  Frames(2);
  EXPECT_EQ(bridge->SignText(), Bridge::TimeString(float(bridge->nextTime - Now())));
  EXPECT_EQ(bridge->SignText().substr(0, 3), "01:");
  EXPECT_FALSE(panel->fishingButton->IsVisible());
  // The countdown runs while the player waits on the bridge, then the button comes.
  ASSERT_TRUE(FramesUntil([&] { return bridge->SignText() == "Ready"; }, 70 * 60));
  EXPECT_GE(Now(), bridge->nextTime);
  EXPECT_TRUE(panel->fishingButton->IsVisible());
  EXPECT_EQ(player->bridge.get(), bridge);
  OffBridge();
  EXPECT_FALSE(panel->fishingButton->IsVisible());
  EXPECT_EQ(player->bridge.get(), nullptr);
  // Ready on arrival.
  ToBridge();
  EXPECT_EQ(bridge->SignText(), "Ready");
  EXPECT_TRUE(panel->fishingButton->IsVisible());
}

TEST_F(FishingScene, OpeningTheFishShopWhileItsPointerShowsMakesTheBridgeReadyAtOnce) {
  auto* check = w().FindObjectOfType<FishShopCheckOpen>(true);
  ASSERT_TRUE(check && check->fishShopIndicator);
  check->fishShopIndicator->SetActive(true);
  bridge->nextTime = Now() + 250;
  OpenFishShop();
  EXPECT_FALSE(check->fishShopIndicator);
  ToBridge();
  EXPECT_EQ(bridge->SignText(), "Ready");
}

TEST_F(FishingScene, WithoutTapsTheMeterFallsToZeroAndWaitsThenFastTapsLandTheFish) {
  OpenFishShop();
  bridge->nextTime = Now();
  StartVisit();
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_FALSE(panel->IsOfferShown());
  CastUntilBite();
  // The cast hook registered with the school, one fish took it.
  ASSERT_GE(flock->baitedFish, 0);
  EXPECT_EQ(flock->allUnits[size_t(flock->baitedFish)]->state, FishState::Bitten);
  EXPECT_EQ(player->characterBoy->isPullRod, true);
  // Ten seconds without a tap: the fish never escapes, the meter rests at 0, the hint shows.
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    ASSERT_EQ(hook->state, HookState::FishBaited);
    ASSERT_EQ(hook->percent, 0);
  }
  EXPECT_TRUE(panel->fishingHand->IsVisible());
  EXPECT_NEAR(hook->transform().position().y, hook->hookDeepest, 1e-4);
  // The space bar pulls too, once a press: the hint goes.
  const int pulls = player->fishingPulls;
  Exec({{"cmd", "key"}, {"code", 32}, {"down", true}});
  Frames(3);
  Exec({{"cmd", "key"}, {"code", 32}, {"down", false}});
  Frames(1);
  EXPECT_EQ(player->fishingPulls, pulls + 1);
  EXPECT_FALSE(panel->fishingHand->IsVisible());
  // One tap is a pull as well; the meter climbs while they come fast, never past 120.
  Tap();
  EXPECT_FALSE(panel->fishingHand->IsVisible());
  float top = 0;
  eng::Vec3 atCatch{};
  while (hook->state == HookState::FishBaited) {
    Tap();
    atCatch = hook->transform().position();
    top = std::max(top, hook->percent);
    ASSERT_LE(hook->percent, Hook::kMaxPercent);
  }
  EXPECT_GE(top, 99.f);
  EXPECT_EQ(hook->state, HookState::FishCaught);
  // The path home starts where the hook was at the catch and ends at the rod.
  EXPECT_LT(eng::Distance(hook->vectorMoves.front(), atCatch), 0.2f);
  EXPECT_FALSE(bridge->fishingLine->gameObject().activeInHierarchy());
  ASSERT_TRUE(FramesUntil([&] { return panel->IsOfferShown(); }, 200));
  EXPECT_EQ(hook->state, HookState::FollowRod);
  EXPECT_EQ(flock->CaughtCount(), 1);
  EXPECT_FALSE(panel->fishSliderImage->IsVisible());
  EXPECT_EQ(PlayCanvas::TextOf(panel->gemsForPlayMermaidAgain.get()), std::to_string(gm->playAgainGemsCount));
}

TEST_F(FishingScene, CastingAgainByRockNeedsThePriceAndByVideoAVideoWatchedToItsEnd) {
  ScriptedVideo ads;
  ads.world = &w();
  auto served = w().services().ProvideScoped<AdService>(ads);
  OpenFishShop();
  bridge->nextTime = Now();
  Exec({{"cmd", "events"}});  // only this visit's plays are counted below
  StartVisit();
  CastUntilBite();
  ReelIn();
  ASSERT_TRUE(panel->IsOfferShown());

  // Too little rock: refused, the pop-up says so, the offer stays.
  gm->playerRock = gm->playAgainGemsCount - 1;
  Exec({{"cmd", "click"}, {"widget", "PlayCanvas/fishingPanel/fishingAgainButton"}});
  Frames(2);
  EXPECT_TRUE(panel->IsOfferShown());
  EXPECT_EQ(gm->playerRock, gm->playAgainGemsCount - 1);
  EXPECT_TRUE(hud->notEnoughGems->IsVisible());
  EXPECT_EQ(hook->state, HookState::FollowRod);

  // A video closed early or missing casts nothing.
  for (AdResult early : {AdResult::Closed, AdResult::NotLoaded, AdResult::Failed}) {
    ads.answer = early;
    Exec({{"cmd", "click"}, {"widget", "PlayCanvas/fishingPanel/fishingAgainVideoButton"}});
    Frames(60);
    EXPECT_TRUE(panel->IsOfferShown()) << AdResultName(early);
    EXPECT_EQ(hook->state, HookState::FollowRod) << AdResultName(early);
  }
  ads.answer = AdResult::Rewarded;
  Exec({{"cmd", "click"}, {"widget", "PlayCanvas/fishingPanel/fishingAgainVideoButton"}});
  ASSERT_TRUE(FramesUntil([&] { return hook->state == HookState::Release; }, 120));
  EXPECT_FALSE(panel->IsOfferShown());
  EXPECT_EQ(gm->playerRock, gm->playAgainGemsCount - 1);  // nothing charged
  EXPECT_EQ(ads.asked.back(), "FishAgain");
  CastUntilBite();
  ReelIn();

  // Exactly the price: paid to 0 and cast again.
  gm->playerRock = gm->playAgainGemsCount;
  Exec({{"cmd", "click"}, {"widget", "PlayCanvas/fishingPanel/fishingAgainButton"}});
  ASSERT_TRUE(FramesUntil([&] { return hook->state == HookState::Release; }, 120));
  EXPECT_EQ(gm->playerRock, 0);

  // The plays were logged: the first, one again by video, one again by rock.
  std::vector<std::string> names;
  const nlohmann::json logged = Exec({{"cmd", "events"}})["events"];
  for (auto& e : logged) names.push_back(e.value("name", ""));
  auto count = [&](const std::string& n) { return std::count(names.begin(), names.end(), n); };
  EXPECT_EQ(count("GAME_MermaidCount"), 1);
  EXPECT_EQ(count("GAME_MermaidCount_Again_Ad"), 1);
  EXPECT_EQ(count("GAME_MermaidCount_Again_Gem"), 1);
}

TEST_F(FishingScene, SixFishEndTheVisitAndEachKindIsPaidOnceAtTheEnd) {
  OpenFishShop();
  bridge->nextTime = Now();
  auto plortsBefore = gm->plortCount;
  const int rockBefore = gm->playerRock;
  const int dayBefore = CheckRockInDay::CountRockInday();
  StartVisit();
  for (int cast = 0; cast < 6; ++cast) {
    if (cast > 0) {
      ASSERT_TRUE(panel->IsOfferShown());
      gm->playerRock += gm->playAgainGemsCount;
      Exec({{"cmd", "click"}, {"widget", "PlayCanvas/fishingPanel/fishingAgainButton"}});
    }
    CastUntilBite();
    ReelIn();
  }
  // The sixth catch closes the panel without a press, and the visit pays then.
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_EQ(gm->gameState, GameState::Playing);
  EXPECT_FALSE(flock->isActive);
  for (size_t k = 0; k < plortsBefore.size(); ++k) {
    int expected = int(std::count(kFlockKinds.begin(), kFlockKinds.end(), int(k)));
    EXPECT_EQ(gm->plortCount[k] - plortsBefore[k], expected) << "kind " << k;
  }
  EXPECT_EQ(gm->playerRock, rockBefore + 3);
  EXPECT_EQ(CheckRockInDay::CountRockInday(), dayBefore + 3);
  // Nothing more when the gems and plorts land.
  auto paid = gm->plortCount;
  const int rockPaid = gm->playerRock;
  Frames(600);
  EXPECT_EQ(gm->plortCount, paid);
  EXPECT_EQ(gm->playerRock, rockPaid);
  EXPECT_FALSE(hook->gameObject().activeInHierarchy());
  EXPECT_TRUE(player->canMove);
}

TEST_F(FishingScene, ClosingPaysTheCaughtKindsAndRockOnlyBelowTheDailyLimit) {
  OpenFishShop();
  struct Case {
    int rockInDay;
    int catches;
    int rockGained;
  } cases[] = {{0, 2, 3}, {49, 1, 3}, {50, 1, 0}, {10, 0, 3}};
  for (auto& c : cases) {
    SCOPED_TRACE("rock today " + std::to_string(c.rockInDay) + ", catches " + std::to_string(c.catches));
    CheckRockInDay::CountRockInday(c.rockInDay);
    bridge->nextTime = Now();
    OffBridge();
    auto before = gm->plortCount;
    const int rockBefore = gm->playerRock;
    StartVisit();
    std::vector<int> caught;
    for (int i = 0; i < c.catches; ++i) {
      if (i > 0) {
        gm->playerRock += gm->playAgainGemsCount;
        Exec({{"cmd", "click"}, {"widget", "PlayCanvas/fishingPanel/fishingAgainButton"}});
      }
      CastUntilBite();
      caught.push_back(flock->allUnits[size_t(flock->baitedFish)]->slimeInfo.sId);
      ReelIn();
    }
    const int rockAfterAgain = gm->playerRock;
    if (c.catches == 0) {
      // Closed before any catch: the visit still pays its rock.
      Frames(200);
      panel->CloseFishingPanel();
    } else {
      Exec({{"cmd", "click"}, {"widget", "PlayCanvas/fishingPanel/closeFishingButton"}});
    }
    EXPECT_EQ(gm->gameState, GameState::Playing);
    for (size_t k = 0; k < before.size(); ++k)
      EXPECT_EQ(gm->plortCount[k] - before[k], int(std::count(caught.begin(), caught.end(), int(k)))) << "kind " << k;
    EXPECT_EQ(gm->playerRock - rockAfterAgain, c.rockGained);
    EXPECT_EQ(CheckRockInDay::CountRockInday(), c.rockInDay + c.rockGained);
    (void)rockBefore;
    // A second close pays nothing more.
    auto paid = gm->plortCount;
    panel->CloseFishingPanel();
    player->StopFishing();
    EXPECT_EQ(gm->plortCount, paid);
  }
}

TEST_F(FishingScene, TheCooldownRunsFromAVisitsStartAndIsShorterOnceTheChristmasTreeStands) {
  OpenFishShop();
  for (bool tree : {false, true}) {
    SCOPED_TRACE(tree ? "christmas tree" : "no tree");
    gm->christmasTreeBuilded = tree;
    bridge->nextTime = Now();
    OffBridge();
    StartVisit();
    const double start = Now();
    EXPECT_NEAR(bridge->nextTime - start, tree ? 180 : 300, 0.05);
    CastUntilBite();
    ReelIn();
    Exec({{"cmd", "click"}, {"widget", "PlayCanvas/fishingPanel/closeFishingButton"}});
    // Still on the bridge: the countdown, then ready at the visit's start plus the cooldown.
    Frames(2);
    EXPECT_NE(bridge->SignText(), "Ready");
    EXPECT_FALSE(panel->fishingButton->IsVisible());
    ASSERT_TRUE(FramesUntil([&] { return panel->fishingButton->IsVisible(); }, 310 * 60));
    EXPECT_NEAR(Now() - start, tree ? 180 : 300, 0.1);
  }
}
