/*
 * Drives a GameManager through world frames and checks how its periodic step turns coin and rock
 * totals into player levels, milestones, events and the rate prompt. The progression tests share a
 * fixture with a small threshold table, so each one sets totals and then runs frames up to the
 * next step that evaluates them. The remaining tests build a World of their own and cover the app
 * open ad on resume, the singleton lookup and the access to fields by name.
 */
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/seams/AdService.h"
#include "game/seams/NavigationPanels.h"
#include "game/seams/TrackingEvent.h"

using namespace eng;

namespace {
struct ProgressionFixture : ::testing::Test {
  World world;
  GameManager* gm = nullptr;
  int levelEvents = 0;
  void SetUp() override {
    world.time.fixedDeltaTime = 1.0f / 60;  // one fixed step per frame keeps the cadence plain
    gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
    gm->coinRequireToUpLevel.clear();
    // With the level at 1, more than 100 coins in total leads to level 2, more than 200 to level
    // 3, and so on in steps of 100.
    for (int i = 1; i <= 20; ++i) gm->coinRequireToUpLevel.push_back(100.f * i);
    gm->playerLevel = 1;
    gm->gameState = GameState::Playing;
    Events::RegisterListener(EventID::OnPlayerLevelChange, this, [this](const std::any&) { ++levelEvents; });
  }
  // Runs frames until the next frame number that is a multiple of 10 has had its fixed step.
  void RunToNextTenth() {
    // The counter has already moved on when it is tested, so the frame just run is frameCount - 1.
    // On a new world the first call stops after frame 0; each later call runs ten frames, to 10,
    // 20 and so on.
    do world.Frame(1.0f / 60);
    while ((world.time.frameCount - 1) % 10 != 0);
  }
  // Reading empties the analytics queue, so a result covers just the events since the last drain,
  // and a call whose result is dropped clears the queue.
  std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (auto& e : DrainAnalytics()) names.push_back(e.name);
    return names;
  }
};
}  // namespace

TEST_F(ProgressionFixture, ThresholdItselfDoesNotRaiseTheLevelOneCoinMoreDoes) {
  gm->playerAllCoin = 100;
  RunToNextTenth();
  RunToNextTenth();
  EXPECT_EQ(gm->playerLevel, 1);
  gm->playerAllCoin = 101;
  RunToNextTenth();
  EXPECT_EQ(gm->playerLevel, 2);
  EXPECT_EQ(levelEvents, 1);
}

// The total is beyond the whole threshold table, so the frame number alone holds the level back:
// frame 0 gives level 2, frames 1 to 9 change nothing and frame 10 gives level 3.
TEST_F(ProgressionFixture, RunsOnlyOnFramesThatAreMultiplesOfTen) {
  gm->playerAllCoin = 10000;
  world.Frame(1.0f / 60);  // frame 0
  EXPECT_EQ(gm->playerLevel, 2);
  for (int i = 1; i < 10; ++i) world.Frame(1.0f / 60);
  EXPECT_EQ(gm->playerLevel, 2);
  world.Frame(1.0f / 60);  // frame 10
  EXPECT_EQ(gm->playerLevel, 3);
}

TEST_F(ProgressionFixture, LargeJumpClimbsOneLevelPerRunningStepToTheCap) {
  gm->playerAllCoin = 1e9f;
  // Going from level 1 to 20 takes 19 steps, so the last 6 of the 25 show that the cap holds and
  // posts no further event.
  for (int step = 0; step < 25; ++step) RunToNextTenth();
  EXPECT_EQ(gm->playerLevel, 20);
  EXPECT_EQ(levelEvents, 19);
}

TEST_F(ProgressionFixture, NoneStateStopsLevelsAndMilestones) {
  gm->gameState = GameState::None;
  gm->playerAllCoin = 1e6f;
  RunToNextTenth();
  EXPECT_EQ(gm->playerLevel, 1);
  EXPECT_EQ(gm->earnCoinLevel, 0);
}

TEST_F(ProgressionFixture, MilestonesAdvanceOnePerStepWithTheirTexts) {
  // Thresholds out of reach keep the level at 1, so that milestones are all that moves.
  gm->coinRequireToUpLevel.assign(20, 1e30f);
  gm->playerAllCoin = 2e7f;
  gm->playerCoin = 2e7f - 150;  // 150 spent
  gm->playerAllRock = 6;
  gm->playerRock = 6;
  std::vector<std::string> earned;
  // One more pass than the six milestones expected: the seventh must add nothing for this total.
  for (int i = 0; i < 7; ++i) {
    RunToNextTenth();
    for (auto& e : DrainAnalytics())
      if (e.name == "EARNED_Coin") earned.push_back(e.parameters[0][1]);
  }
  EXPECT_EQ(earned, (std::vector<std::string>{"100", "1000", "10000", "100000", "1000000", "1E+07"}));
  EXPECT_EQ(gm->earnCoinLevel, 6);
  EXPECT_EQ(gm->spentCoinLevel, 1);  // 150 passes 100 only
  EXPECT_EQ(gm->earnRockLevel, 1);   // 6 passes 5 only
  EXPECT_EQ(gm->spentRockLevel, 0);
}

TEST_F(ProgressionFixture, SpendingPastOneHundredLogsSpentCoinOnce) {
  gm->coinRequireToUpLevel.assign(20, 1e30f);
  // Total and purse are equal, so nothing counts as spent yet. The drain after this step drops
  // whatever it reported.
  gm->playerAllCoin = 50;
  gm->playerCoin = 50;
  RunToNextTenth();
  EventNames();
  gm->playerAllCoin = 500;
  gm->playerCoin = 399;  // 101 spent
  RunToNextTenth();
  RunToNextTenth();
  // Counted by name, because a total of 500 also passes the earned milestone of 100 and reports
  // that too.
  int spent = 0;
  for (auto& n : EventNames()) spent += n == "SPENT_Coin";
  EXPECT_EQ(spent, 1);
  EXPECT_EQ(gm->spentCoinLevel, 1);
}

TEST_F(ProgressionFixture, LevelFourOpensTheRatePromptOnceWithAWorldController) {
  struct RatePrompt : NavigationPanels {
    int prompts = 0;
    void ShowRatePanel(bool direct) override {
      EXPECT_FALSE(direct);
      ++prompts;
    }
  } panels;
  // Keep the returned object in a local: it is declared after panels and so is destroyed before
  // them.
  auto served = world.services().ProvideScoped<NavigationPanels>(panels);
  auto* gc = world.CreateObject("GameController")->AddComponent<GameController>();
  EXPECT_EQ(gm->gameController.get(), gc);
  gm->playerAllCoin = 450;  // passes the thresholds of levels 1 to 4
  // Four steps reach level 5; the other two would show a prompt that repeats.
  for (int i = 0; i < 6; ++i) RunToNextTenth();
  EXPECT_EQ(gm->playerLevel, 5);
  EXPECT_EQ(panels.prompts, 1);
}

TEST_F(ProgressionFixture, LevelEventCarriesAnalyticsAttributionAndPublisherReports) {
  gm->playerAllCoin = 150;
  RunToNextTenth();
  auto names = EventNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "GAME_PlayerLevel_"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "GAME_PlayerLevel_2"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "level_achieved"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "SetPlayerLevel"), names.end());
}

namespace {
// Counts requests and lets a test say whether an ad is on screen; the rest keeps the behaviour of
// AdService::Null.
struct CountingAds : AdService::Null {
  bool showing = false;
  int requests = 0;
  bool IsFullScreenAdShowing() const override { return showing; }
  void ShowAppOpenAdIfAvailable() override { ++requests; }
};
}  // namespace

TEST(PauseRule, AppOpenAdOnResumeOnlyWhenEveryConditionHolds) {
  World world;
  auto ads = std::make_shared<CountingAds>();
  world.services().Provide<AdService>(ads);
  Preferences::SetBackend(std::make_shared<MemoryPreferences>());
  auto* gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
  world.Pause(false);
  EXPECT_EQ(ads->requests, 0);  // flag off, no world controller
  Preferences::SetInt("AppOpenAd", 1);
  world.Pause(false);
  EXPECT_EQ(ads->requests, 0);  // no world controller
  world.CreateObject("GameController")->AddComponent<GameController>();
  world.Pause(true);
  EXPECT_EQ(ads->requests, 0);  // pausing never asks
  world.Pause(false);
  EXPECT_EQ(ads->requests, 1);
  // From here one condition is broken at a time, first the open shop frame, then an ad already
  // showing. The count staying at 1 covers both resumes.
  gm->shopFrameOpen = true;
  world.Pause(false);
  gm->shopFrameOpen = false;
  ads->showing = true;
  world.Pause(false);
  EXPECT_EQ(ads->requests, 1);
}

TEST(Singletons, MissingSceneBoundSingletonLogsAndGivesNothing) {
  World world;
  // Drops lines logged earlier, so that the count of one below belongs to the failed lookup.
  Log::Drain();
  EXPECT_EQ(GameController::Instance(), nullptr);
  auto lines = Log::Drain();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "[Singleton] Class GameController must be added to scene before run!");
}

TEST(Singletons, PersistentSingletonKeepsTheFirstInstanceWhenASceneBringsAnother) {
  World world;
  auto* first = world.CreateObject("GameManager")->AddComponent<GameManager>();
  first->playerCoin = 42;
  // Held by a Handle because the duplicate is gone after the next frame, when a raw pointer to it
  // would dangle.
  Handle<GameManager> second(world.CreateObject("GameManager again")->AddComponent<GameManager>());
  world.Frame(0.016f);
  EXPECT_EQ(GameManager::Instance(), first);
  EXPECT_FLOAT_EQ(GameManager::Instance()->playerCoin, 42);
  EXPECT_FALSE(second);
  EXPECT_TRUE(first->gameObject().persistent());
}

// The running game's own fields go through the same table as the record's: read by name, and
// written only where the table lets them be.
TEST(GameManagerFields, RunningStateIsReadAndWrittenThroughTheTable) {
  World world;
  auto* gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
  nlohmann::json all = gm->ToJson();
  for (auto& f : GameManager::Fields()) EXPECT_TRUE(all.contains(f.name)) << f.name;
  // Together with the loop this proves an exact match: no field is left out and no other key is
  // added.
  EXPECT_EQ(all.size(), GameManager::Fields().size());
  EXPECT_EQ(all["gameController"], false);
  world.CreateObject("GameController")->AddComponent<GameController>();
  gm->gameController.Reset(GameController::Instance());
  EXPECT_EQ(gm->ToJson()["gameController"], true);

  struct Case {
    const char* field;
    nlohmann::json value;
    bool fits;
  };
  // The refusals differ in kind: 1 is not a bool, gameController and attribution may not be
  // written even with a bool, and the last name is not in the table.
  const std::vector<Case> cases = {
      {"shopFrameOpen", true, true}, {"shopFrameOpen", 1, false}, {"gameController", false, false},
      {"attribution", false, false}, {"playerCoin", 5, true},     {"nothing", 1, false},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(gm->SetField(c.field, c.value, error), c.fits) << c.field << " " << error;
  }
  EXPECT_TRUE(gm->shopFrameOpen);
  EXPECT_EQ(gm->ToJson()["gameController"], true);
}
