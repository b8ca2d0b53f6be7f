/*
 * Steps the game controller through small worlds and checks what crosses the interfaces between it
 * and the HUD, a minigame slime, the ad layer and analytics. The hand-built controller tests
 * provide counting panels as scoped services, add the manager before the controller, and run
 * frames before they assert. The null-service tests provide nothing and check what a bare world
 * answers. The last tests take a ready scene from the play fixture and reach the controller
 * through its static instance.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Widget.h"
#include "engine/platform/Preferences.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/persistence/TimeManager.h"
#include "game/player/CameraController.h"
#include "game/retention/LoginReward.h"
#include "game/seams/AdService.h"
#include "game/seams/TrackingEvent.h"
#include "game/seams/MinigameSlime.h"
#include "game/seams/HudPanels.h"
#include "game/seams/MinigamePanels.h"
#include "game/seams/NavigationPanels.h"
#include "tests/player/play_fixture.h"

namespace {
// The HUD side of the world controller's hand-overs, counted.
struct CountingPanels : HudPanels, NavigationPanels, MinigamePanels {
  // ChangeIsland keeps each argument rather than a count, so a test can check both how often it
  // was called and with what.
  int rockEnds = 0, christmasCoins = 0;
  std::vector<bool> islands;
  void ChangeIsland(bool eventIsland) override { islands.push_back(eventIsland); }
  void EndRock() override { ++rockEnds; }
  void ShowChristmasCoin() override { ++christmasCoins; }
};

// Being both a component and a MinigameSlime, it can be attached to an object and passed to the
// controller as a component; the plain GameManager used further down lacks the second half.
struct RockSlimeStandIn : eng::Component, MinigameSlime {
  int attacks = 0, refills = 0, ends = 0;
  void Attacked() override { ++attacks; }
  void Refill() override { ++refills; }
  void End() override { ++ends; }
};
}  // namespace

// The login check runs at scene start only while login rewards remain, and ends at the login
// reward's button.
TEST(WorldControllerStart, LoginCheckRunsOnlyWhileRewardsRemain) {
  eng::Preferences::SetBackend(std::make_shared<eng::MemoryPreferences>());
  const int rewards = static_cast<int>(game::RewardData::Instance().rewardInfos.size());
  ASSERT_GT(rewards, 0);
  // At 0 every reward is still to come, so the button must switch on; at the full count
  // currentReward < rewards is false and it must stay off.
  for (int currentReward : {0, rewards}) {
    eng::World world;
    CountingPanels panels;
    auto served = world.services().ProvideScoped<HudPanels>(panels);
    auto navigation = world.services().ProvideScoped<NavigationPanels>(panels);
    auto* gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
    // These fields must be set before the first Frame, because the scene-start check that reads
    // them runs inside it.
    gm->currentReward = currentReward;
    gm->tutorialState = 9;
    gm->isLoginRewardOnCooldown = true;
    gm->lastDayGetLoginReward = "2026-12-23T10:00:00.0000000+00:00";
    eng::ui::Widget button;
    button.SetActive(false);
    world.CreateObject("LoginReward")->AddComponent<LoginReward>()->loginRewardButton = &button;
    world.CreateObject("TimeManager")->AddComponent<TimeManager>();
    world.CreateObject("GameController")->AddComponent<GameController>();
    world.Frame(1.0f / 60);
    EXPECT_EQ(button.activeSelf(), currentReward < rewards) << "currentReward " << currentReward;
    // Exactly one island call, with false, is expected in both rounds, so that hand-over does not
    // depend on the rewards left.
    EXPECT_EQ(panels.islands, std::vector<bool>{false});
  }
}

TEST(WorldControllerMinigame, TheRockSlimeHearsTapsRefillAndEndThroughItsInterface) {
  eng::World world;
  CountingPanels panels;
  auto served = world.services().ProvideScoped<MinigamePanels>(panels);
  auto* gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
  auto* gc = world.CreateObject("GameController")->AddComponent<GameController>();
  auto* rock = world.CreateObject("RockSlime")->AddComponent<RockSlimeStandIn>();
  world.Frame(1.0f / 60);
  gc->OnHavestRockSlime(*rock);
  gm->gameState = GameState::Rock;
  // Press and release get a frame each, and together they must count as one attack, not two.
  world.input.QueuePointer({10, 10}, true);
  world.Frame(1.0f / 60);
  world.input.QueuePointer({10, 10}, false);
  world.Frame(1.0f / 60);
  gc->TapRockAgain();
  gc->CloseTapRock();
  EXPECT_EQ(rock->attacks, 1);
  EXPECT_EQ(rock->refills, 1);
  EXPECT_EQ(rock->ends, 1);
  EXPECT_EQ(panels.rockEnds, 1);
  // Closing also drops the controller's reference to the slime, besides the single End and EndRock
  // calls counted above.
  EXPECT_FALSE(gc->rockSlime);
  // A component that is no minigame slime is held but never called.
  auto* plain = world.CreateObject("Plain")->AddComponent<GameManager>();
  gc->OnHavestRockSlime(*plain);
  gc->TapRockAgain();
  gc->CloseTapRock();
}

TEST(NullServices, AnAbsentAdLayerNeverRewards) {
  eng::World world;
  // No ad service was provided to this world, yet Get returns a reference that can be called.
  AdService& ads = world.services().Get<AdService>();
  EXPECT_FALSE(ads.IsRewardedLoaded("gift"));
  EXPECT_FALSE(ads.IsFullScreenAdShowing());
  std::vector<AdResult> results;
  // The callback has to run before ShowRewarded returns, since results is read straight after; one
  // NotLoaded tells the caller no reward is due.
  ads.ShowRewarded("gift", [&](AdResult r) { results.push_back(r); });
  EXPECT_EQ(results, std::vector<AdResult>{AdResult::NotLoaded});
}

// Events belong to the world that logged them: a new world starts with none.
TEST(NullServices, AnalyticsEventsStayWithTheirWorld) {
  {
    eng::World first;
    TrackingEvent::LogEventPlayerLevel(12);
    // Draining empties the log, so the event logged next is the one still pending when the first
    // world ends.
    EXPECT_EQ(DrainAnalytics().size(), 1u);
    TrackingEvent::LogEventPlayerLevel(13);
  }
  eng::World second;
  EXPECT_TRUE(DrainAnalytics().empty());
}

using WorldControllerScene = PlayScene;

TEST_F(WorldControllerScene, TheFireflyGunIsTheCameraRigsAndShowsOnlyWhileShooting) {
  auto* gc = GameController::Instance();
  ASSERT_TRUE(gc->fireflyGun);
  ASSERT_TRUE(gc->fireflyGunCarrotSpawner);
  // Both must point to the same object, so switching the controller's gun on or off switches the
  // rig's.
  EXPECT_EQ(gc->fireflyGun.get(), gc->cameraController->gun.get());
  EXPECT_EQ(gc->fireflyGunCarrotSpawner->transform.parent(), &gc->fireflyGun->transform);
  EXPECT_FALSE(gc->fireflyGun->activeSelf());
  gc->ShotCarrotToFirefly();
  EXPECT_TRUE(gc->fireflyGun->activeSelf());
  gc->CloseFeedFirefly();
  EXPECT_FALSE(gc->fireflyGun->activeSelf());
}

TEST_F(WorldControllerScene, TheChristmasTreeOpensItsLandTurnsTheCameraAndShowsTheCoins) {
  CountingPanels panels;
  auto served = w().services().ProvideScoped<HudPanels>(panels);
  auto* gc = GameController::Instance();
  // The last land with a price above 0 is kept. Lands without landInfo are passed over first, as
  // the price is read through it.
  Land* closed = nullptr;
  for (auto* l : w().FindObjectsOfType<Land>(true))
    if (l->landInfo && l->landInfo->landIndex.currentPrice > 0) closed = l;
  ASSERT_NE(closed, nullptr);
  gc->christmasTreeLand.Reset(closed);
  gc->BuildChristmasTree(nullptr);
  // The camera has to turn within the short limit and the land be open by then, while the built
  // flag gets up to 240; the coins are counted after that.
  EXPECT_TRUE(FramesUntil([&] { return gc->cameraController->CurrentShot() == "vcam10"; }, 2));
  EXPECT_TRUE(Land::IsOpen(closed->landInfo->landIndex));
  EXPECT_TRUE(FramesUntil([&] { return gm->christmasTreeBuilded; }, 240));
  EXPECT_EQ(panels.christmasCoins, 1);
}
