// The tutorial guide in the real play scene: its steps and the events that move them, the arrow,
// the shop marker, the saved step, the skip rule at start and what the guide holds back.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "app/cli/BotCommand.h"
#include "app/common/Session.h"
#include "engine/platform/Preferences.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/GameController.h"
#include "game/player/Indicator.h"
#include "game/ranch/BarnUpgradeUI.h"
#include "game/ranch/Land.h"
#include "game/seams/Missions.h"
#include "game/ui/PlayCanvas.h"
#include "tests/loader_wait.h"

using nlohmann::json;

namespace {

struct Tutorial : ::testing::Test {
  std::string dir;
  std::unique_ptr<Session> s;

  void SetUp() override {
    dir = (std::filesystem::path(::testing::TempDir()) / ("mirelot_tutorial_" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(dir);
  }
  void TearDown() override {
    s.reset();
    std::filesystem::remove_all(dir);
  }
  // A game on disk, started and past its first tap; `before` runs before the play scene loads.
  void Start(const std::vector<json>& before = {}) {
    s.reset();
    Session::Options o;
    o.dataDir = dir;
    s = std::make_unique<Session>(o);
    for (auto& c : before) Do(c);
    Do(WaitForPlayScene());
    Do({{"cmd", "tap"}});
  }
  void Restart(const std::vector<json>& before = {}) {
    Do({{"cmd", "quit"}});
    Start(before);
  }
  json Do(const json& c) {
    json r = s->Exec(c);
    EXPECT_TRUE(r.value("ok", false)) << c.dump() << " -> " << r.dump();
    return r;
  }
  json Get(const std::string& path) { return Do({{"cmd", "get"}, {"path", path}})["value"]; }
  json Guide() { return Get("TutorialGuide"); }
  Indicator* Live() { return s->world().services().Find<TutorialGuide>() ? s->world().FindObjectOfType<Indicator>() : nullptr; }
  Land* LandById(const std::string& id) {
    for (auto* l : s->world().FindObjectsOfType<Land>(true))
      if (l->landId == id) return l;
    return nullptr;
  }
  static eng::Vec3 V(const json& a) { return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()}; }
  std::vector<std::string> TutValues() {
    std::vector<std::string> out;
    json events = Do({{"cmd", "events"}})["events"];
    for (auto& e : events)
      if (e.value("name", "") == "TutorialState") out.push_back(e["parameters"][0][1].get<std::string>());
    return out;
  }
};

}  // namespace

// Far from its target the arrow floats two units from the player toward it; within five units of
// a plot it hovers four units above it.
TEST_F(Tutorial, ANewGamePointsAtTheShopPlotFromBesideThePlayerThenFromAboveIt) {
  Start();
  json g = Guide();
  ASSERT_TRUE(g.is_object());
  EXPECT_EQ(g["step"], "OpenShop");
  EXPECT_EQ(g["target"], "Land 20/0");
  Do({{"cmd", "frames"}, {"n", 2}});
  eng::Vec3 player = V(Get("player.position")), arrow = V(Guide()["arrowPosition"]);
  eng::Vec3 toward = (eng::Vec3{20, 0, 0} - player).Normalized();
  eng::Vec3 expected = player + eng::Vec3{0, 1, 0} + toward * 2.f;
  EXPECT_NEAR(eng::Distance(arrow, expected), 0, 0.05f) << arrow.x << "," << arrow.y << "," << arrow.z;

  Do({{"cmd", "teleport"}, {"x", 16.5}, {"z", 0}});
  Do({{"cmd", "frames"}, {"n", 2}});
  arrow = V(Guide()["arrowPosition"]);
  EXPECT_NEAR(eng::Distance(arrow, {20, 4, 0}), 0, 0.01f);
}

// The events of one step leave every other step where it is; each moves only its own.
TEST_F(Tutorial, EachStepMovesOnlyOnItsOwnEvent) {
  Start();
  Indicator* guide = Live();
  ASSERT_NE(guide, nullptr);
  struct Event {
    const char* name;
    std::function<void()> fire;
    int movesFrom;  // the step this event completes; -1 for none
  };
  auto open = [this](const char* id) { return [this, id] { LandById(id)->OnLandOpen(); }; };
  std::vector<Event> events = {
      {"an ordinary plot opens", open("-20/0"), -1},
      {"the shop plot opens", open("20/0"), 0},
      {"the second plot opens", open("0/20"), 3},
      {"the upper plot opens", open("0/40"), 7},
      {"the shop marker is reached", [guide] { guide->GoToLand(); }, -2},
      {"the barn panel closes", [this] { s->world().services().Find<BarnUpgradeUI>()->CloseBarnPanel(); }, 8},
  };
  for (int step = 0; step <= 8; ++step)
    for (auto& e : events) {
      if (e.movesFrom == step || (e.movesFrom == -2 && (step == 2 || step == 6))) continue;
      guide = Live();
      ASSERT_NE(guide, nullptr) << "step " << step << ", " << e.name;
      guide->tutState = static_cast<TutorialState>(step);
      GameManager::Instance()->tutorialState = step;
      // A plot that is open already would open again: close it for each try.
      for (const char* id : {"-20/0", "20/0", "0/20", "0/40"}) LandById(id)->landInfo->landIndex.currentPrice = 10;
      e.fire();
      EXPECT_EQ(static_cast<int>(Live() ? Live()->tutState : TutorialState::Done), step) << "step " << step << ", " << e.name;
      EXPECT_EQ(GameManager::Instance()->tutorialState, step) << "step " << step << ", " << e.name;
    }
  // Each of them does move its own step.
  for (auto& e : events) {
    if (e.movesFrom < 0) continue;
    guide = Live();
    ASSERT_NE(guide, nullptr) << e.name;
    guide->tutState = static_cast<TutorialState>(e.movesFrom);
    e.fire();
    EXPECT_EQ(GameManager::Instance()->tutorialState, e.movesFrom + 1) << e.name;
  }
  Do({{"cmd", "frames"}, {"n", 1}});
  EXPECT_TRUE(Guide().is_null()) << "the barn visit ends the tutorial";
}

// A newcomer's game, played through the guide alone, passes every step in order and ends it.
TEST_F(Tutorial, TheBotFollowsTheGuideFromTheFirstPlotThroughTheBarn) {
  Start();
  std::vector<int> seen;
  std::ostringstream out;
  PlayRanch(*s, 6, out, nullptr, [&](long, const json& state, long) {
    int step = state["GameManager"].value("tutorialState", -1);
    if (seen.empty() || seen.back() != step) seen.push_back(step);
  });
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 9) << "the tutorial ends within six minutes";
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]) << "no step goes back";
  EXPECT_TRUE(Guide().is_null());
  EXPECT_EQ(Do({{"cmd", "prefs"}, {"key", "DoneTutorial"}})["value"], 1);
  std::vector<std::string> expected = {"0_OpenShop",   "1_FirstHatch", "2_FirstSell",    "3_FirstLand", "4_SecondHatch",
                                       "5_DoneReroll", "6_SecondShop", "7_UpLandOpened", "8_OpenBarn"};
  EXPECT_EQ(TutValues(), expected);
}

// The step is saved with the game; the marker is not, so a selling step places a fresh one.
TEST_F(Tutorial, TheSavedStepResumesAfterARestartWithAFreshShopMarker) {
  Start();
  LandById("20/0")->OnLandOpen();
  ASSERT_EQ(GameManager::Instance()->tutorialState, 1);
  Restart();
  EXPECT_EQ(Guide()["step"], "FirstHatch");
  EXPECT_EQ(Guide()["target"], "Farm 0/0");

  Do({{"cmd", "set"}, {"path", "GameManager.tutorialState"}, {"value", 2}});
  Restart();
  json g = Guide();
  ASSERT_TRUE(g.is_object());
  EXPECT_EQ(g["step"], "Shop0");
  ASSERT_TRUE(g["marker"].is_array()) << g.dump();
  EXPECT_EQ(g["target"], "IndicatorShop");
  // Walking into the marker moves on to the second plot and takes the marker away.
  eng::Vec3 m = V(g["marker"]);
  Do({{"cmd", "walk_to"}, {"x", m.x}, {"z", m.z}, {"within", 0.3}});
  Do({{"cmd", "frames"}, {"n", 3}});
  g = Guide();
  EXPECT_EQ(g["step"], "OpenLand");
  EXPECT_TRUE(g["marker"].is_null());
  EXPECT_EQ(g["target"], "Land 0/20");
}

// At start: "DoneTutorial" removes the guide whatever the step; a game saved in its second
// selling step with more than 320 lifetime coins skips the rest.
TEST_F(Tutorial, TheGuideIsSkippedAtStartByThePreferenceOrByLifetimeCoins) {
  struct Case {
    const char* name;
    int savedStep;
    float lifetime;
    bool done;
    int stepAfter;
    bool guide;
  } cases[] = {
      {"done preference at step 3", 3, 0, true, 9, false},
      {"step 6 at 321 coins", 6, 321, false, 8, false},
      {"step 6 at 320 coins", 6, 320, false, 6, true},
      {"step 9 saved", 9, 0, false, 9, false},
      {"a step no tutorial has", 42, 0, false, 0, true},
  };
  for (auto& c : cases) {
    std::filesystem::remove_all(dir);
    Start({{{"cmd", "prefs"}, {"key", "DoneTutorial"}, {"value", 0}}});
    Do({{"cmd", "set"}, {"path", "GameManager.tutorialState"}, {"value", c.savedStep}});
    Do({{"cmd", "set"}, {"path", "GameManager.playerAllCoin"}, {"value", c.lifetime}});
    Do({{"cmd", "save"}});
    std::vector<json> before;
    if (c.done) before.push_back({{"cmd", "prefs"}, {"key", "DoneTutorial"}, {"value", 1}});
    Restart(before);
    EXPECT_EQ(Get("GameManager.tutorialState"), c.stepAfter) << c.name;
    EXPECT_EQ(Guide().is_object(), c.guide) << c.name;
    if (!c.guide) {
      json shown = Do({{"cmd", "ui"}, {"widget", "PlayCanvas/topLeft"}})["widget"];
      EXPECT_NE(shown.value("alpha", 0.0), 0.0) << c.name;
      EXPECT_TRUE(Do({{"cmd", "prefs"}, {"key", "DoneTutorial"}})["value"] == (c.done ? json(1) : json(0))) << c.name;
    } else if (c.savedStep == 6) {
      EXPECT_TRUE(Guide()["marker"].is_array()) << c.name;
    }
  }
}

// What the guide holds back comes back once it is gone: paying for any plot, the reroll offer of
// an empty corral, the features that wait for the end of the tutorial.
TEST_F(Tutorial, HeldBackFeaturesReturnWhenTheTutorialEnds) {
  struct MissionsSeen : Missions {
    int started = 0;
    void InitializeDate() override { ++started; }
  } missions;
  Start();
  auto served = s->world().services().ProvideScoped<Missions>(missions);
  Do({{"cmd", "set"}, {"path", "GameManager.playerCoin"}, {"value", 1000}});
  LandById("20/0")->OnLandOpen();  // step 1: corrals offer their actions from now on
  LandById("-20/0")->OnLandOpen();  // an ordinary corral plot, which moves no step
  Do({{"cmd", "frames"}, {"n", 200}});
  Do({{"cmd", "events"}});
  auto emptyCorral = [this] {
    Do({{"cmd", "set"}, {"path", "farms.-20/0.farmState"}, {"value", 1}});
    Do({{"cmd", "walk_to"}, {"x", -20}, {"z", 0}});
    Do({{"cmd", "frames"}, {"n", 3}});
    json b = Get("hud.buttons");
    Do({{"cmd", "walk_to"}, {"x", 0}, {"z", 0}});
    return std::find(b.begin(), b.end(), "rerollEggButton") != b.end();
  };
  auto pays = [this] {
    Do({{"cmd", "walk_to"}, {"x", 0}, {"z", -9}});
    Do({{"cmd", "frames"}, {"n", 30}});
    Do({{"cmd", "frames"}, {"n", 90}});
    bool paying = LandById("0/-20")->landInfo->landIndex.currentPrice < 500;
    Do({{"cmd", "walk_to"}, {"x", 0}, {"z", 0}});
    return paying;
  };
  EXPECT_FALSE(emptyCorral()) << "no reroll offer while the guide leads";
  EXPECT_FALSE(pays()) << "an ordinary plot takes nothing while the guide leads";
  EXPECT_FALSE(TutorialReached(TutorialState::GoToBarn));
  EXPECT_EQ(missions.started, 0);

  Do({{"cmd", "tutorial"}, {"op", "finish"}});
  Do({{"cmd", "frames"}, {"n", 1}});
  EXPECT_TRUE(Guide().is_null());
  EXPECT_TRUE(TutorialReached(TutorialState::GoToBarn));
  EXPECT_EQ(missions.started, 1) << "the missions start when the tutorial ends";
  EXPECT_EQ(TutValues(), std::vector<std::string>{"8_OpenBarn"});
  EXPECT_TRUE(emptyCorral());
  EXPECT_TRUE(pays());
}
