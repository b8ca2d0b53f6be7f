// Barns and their workers played through the real play scene: the barn panel's buttons, a worker
// running a corral on its own, the player collecting, and what a restart and time away do.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/common/Session.h"
#include "engine/format/DateTimeText.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Storage.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/GameManager.h"
#include "engine/render/Renderable.h"
#include "game/ui/PlayCanvas.h"
#include "game/ui/WorldLabelGuard.h"
#include "tests/loader_wait.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

const eng::DateTime kStart = eng::DateTime::FromCivil(2026, 12, 23, 9, 0, 0, 0, 60);
const std::string kBarn = "PlayCanvas/barnPanel/";

struct BarnRuns : ::testing::Test {
  std::string dir;
  std::unique_ptr<Session> s;

  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "mirelot_barn_XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const char* made = mkdtemp(buf.data());
    ASSERT_NE(made, nullptr);
    dir = made;
  }
  void TearDown() override {
    s.reset();
    eng::Storage::Set(std::make_shared<eng::MemoryStorage>());
    eng::Preferences::SetBackend(std::make_shared<eng::MemoryPreferences>());
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // A fresh process on the data folder. Before the play scene is built, the plots of the first
  // barn (0/40) and of a corral of its first kind (0/20) are opened, that corral set to take an
  // egg and its kind marked hatched, unless the save brings its own.
  void Start(eng::DateTime clock, bool openPlots = true) {
    Quit();
    Session::Options o;
    o.dataDir = dir;
    o.clock = clock;
    s = std::make_unique<Session>(o);
    if (openPlots) {
      for (const char* id : {"0/20", "0/40"}) {
        std::string land = "LandData.landInfos." + std::to_string(LandIndex(id)) + ".landIndex.";
        Do({{"cmd", "set"}, {"path", land + "currentPrice"}, {"value", 0}});
        Do({{"cmd", "set"}, {"path", land + "currentRock"}, {"value", 0}});
      }
      Do({{"cmd", "set"}, {"path", "SlimeData.slimeInfos.0.isHatched"}, {"value", true}});
    }
    Do(WaitForPlayScene());
    Do({{"cmd", "tap"}});
    Do({{"cmd", "frames"}, {"n", 3}});
    if (openPlots) Do({{"cmd", "set"}, {"path", "farms.0/20.farmState"}, {"value", 1}});
  }
  void Quit() {
    if (s) s->Exec({{"cmd", "quit"}});
    s.reset();
  }
  int LandIndex(const std::string& id) {
    json lands = Get("LandData.landInfos");
    for (size_t i = 0; i < lands.size(); ++i)
      if (lands[i]["landIndex"]["id"] == id) return static_cast<int>(i);
    ADD_FAILURE() << "no plot " << id;
    return 0;
  }
  json Do(json c) {
    json r = s->Exec(c);
    EXPECT_TRUE(r.value("ok", false)) << c.dump() << " -> " << r.dump();
    return r;
  }
  json Get(const std::string& path) { return Do({{"cmd", "get"}, {"path", path}})["value"]; }
  void Coins(double c) { Do({{"cmd", "set"}, {"path", "GameManager.playerCoin"}, {"value", c}}); }
  double CoinsNow() { return Get("GameManager.playerCoin").get<double>(); }
  void Seconds(double t) { Do({{"cmd", "seconds"}, {"s", t}}); }
  json Barn() { return Get("barns.1"); }
  json Worker0() { return Get("barns.1.workers.0"); }
  // Walks in through the barn's doors (the panel opens), or back out onto the open plot below.
  void EnterBarn() {
    Do({{"cmd", "teleport"}, {"x", 0}, {"z", 30}});
    Seconds(0.2);
    Do({{"cmd", "teleport"}, {"x", 0}, {"z", 42}});
    Seconds(0.2);
  }
  void LeaveBarn() {
    Do({{"cmd", "click"}, {"widget", kBarn + "barnUI/closeButton"}});
    Do({{"cmd", "teleport"}, {"x", 8}, {"z", 10}});
    Seconds(0.2);
  }
  void Click(const std::string& button) { Do({{"cmd", "click"}, {"widget", kBarn + button}}); }
  static std::string HireButton(int row) { return "card/workerRow" + std::to_string(row) + "/upgradeWorkerButton"; }
  std::string Text(const std::string& widget) { return Do({{"cmd", "text"}, {"widget", kBarn + widget}}).value("text", ""); }
  // Barn 1's record, as the game holds it.
  static game::BarnInfo& Record() {
    for (auto& b : game::BarnData::Instance().barnInfos)
      if (b.barnID == 1) return b;
    ADD_FAILURE() << "no barn 1";
    return game::BarnData::Instance().barnInfos.front();
  }
  // The record as set, saved and read back by a new process, no time away: hired workers show.
  void Reopen() {
    Quit();
    Start(kStart, false);
  }
  // Runs until the first worker is in `state` (or a bound of game time passes).
  bool WaitWorker(const std::string& state) {
    for (int i = 0; i < 600; ++i) {
      if (Worker0()["workerState"] == state) return true;
      Seconds(0.25);
    }
    return false;
  }
};

TEST_F(BarnRuns, AHiredWorkerRunsItsCorralIntoTheBarnAndThePlayerCollects) {
  Start(kStart);
  Coins(1000);
  EnterBarn();
  ASSERT_EQ(Get("barns.1.panelOpen"), true);
  Click(HireButton(0));
  EXPECT_EQ(CoinsNow(), 800);  // the first worker's price
  EXPECT_EQ(Worker0()["active"], true);
  LeaveBarn();

  // Watch the worker until it has emptied a backpack into the barn.
  std::set<std::string> seen;
  bool unloaded = false;
  for (int i = 0; i < 300 && !unloaded; ++i) {
    Seconds(0.5);
    seen.insert(Worker0()["workerState"].get<std::string>());
    unloaded = Barn()["plortInBarn"][0].get<int>() > 0;
  }
  ASSERT_TRUE(unloaded) << Barn().dump();
  for (const char* state : {"MoveToFarm", "PlaceEgg", "FeedCarrot", "Vacuum", "MoveToBarn"})
    EXPECT_TRUE(seen.count(state)) << state << " never seen";
  EXPECT_EQ(Worker0()["farm"], "0/20");
  int stored = Barn()["plortInBarn"][0].get<int>();
  EXPECT_LE(stored, Barn()["capacity"][0].get<int>());

  int held = Get("GameManager.plortCount.0").get<int>();
  EnterBarn();
  EXPECT_EQ(Get("GameManager.plortCount.0").get<int>(), held + stored);
  EXPECT_EQ(Barn()["plortInBarn"][0], 0);
  EXPECT_EQ(Barn()["lastCollected"], stored);
  EXPECT_EQ(Get("barns.1.panelOpen"), true);
  EXPECT_EQ(Barn()["slimePercents"][0], "0%");
}

// Coins must exceed the price: exactly the price buys nothing, one coin more buys the level.
TEST_F(BarnRuns, UpgradesNeedStrictlyMoreCoinsThanThePrice) {
  Start(kStart);
  struct Case {
    const char* button;
    const char* level;  // the record's field that the purchase raises
    double price;
  };
  // Barn 1 at level 1: 400 + 300 x 1; its second worker, unhired: 400 + 200 x 0.
  const Case cases[] = {{"card/barnRow/upgradeBarnButton", "barnLevel", 700},
                        {"card/workerRow1/upgradeWorkerButton", "levelWorker.1", 400}};
  EnterBarn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    int before = Get(std::string("barns.1.") + c.level).get<int>();
    Coins(c.price);
    Click(c.button);
    EXPECT_EQ(Get(std::string("barns.1.") + c.level).get<int>(), before);
    EXPECT_EQ(CoinsNow(), c.price);
    Coins(c.price + 1);
    Click(c.button);
    EXPECT_EQ(Get(std::string("barns.1.") + c.level).get<int>(), before + 1);
    EXPECT_EQ(CoinsNow(), 1);
  }
}

// Time away with the game closed: ten plorts per full minute for each hired worker, into the
// barn up to its room and the rest into the worker's backpack up to what it carries.
TEST_F(BarnRuns, TimeAwayProducesTenPlortsAMinuteBoundedByBarnAndBackpack) {
  struct Case {
    const char* what;
    double away;
    int barnLevel, hired, stored, backpack;
    int wantStored, wantBackpack;
  };
  // Slot 0 of barn 1 holds 50 per barn level; a backpack carries 30.
  const Case cases[] = {
      {"7:30 fits the barn", 450, 2, 1, 0, 0, 70, 0},
      {"7:30 fills the barn, the rest to the backpack", 450, 1, 1, 0, 0, 50, 20},
      {"the backpack keeps at most what it carries", 450, 1, 1, 40, 25, 50, 30},
      {"59 s make nothing", 59, 1, 1, 5, 0, 5, 0},
      {"an unhired worker makes nothing", 450, 1, 0, 5, 0, 5, 0},
      {"a barn of level 0 stores nothing", 450, 0, 1, 0, 0, 0, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    Start(kStart);
    // Set and closed at once: the worker has no step to unload or work before the game closes.
    for (auto& b : game::BarnData::Instance().barnInfos)
      if (b.barnID == 1) {
        b.barnLevel = c.barnLevel;
        b.levelWorker = {c.hired, 0, 0};
        b.plortInBarn = {c.stored, 0, 0};
        b.plortInWorker = {c.backpack, 0, 0};
      }
    auto leftAt = eng::fmt::ParseRoundTrip(Get("TimeManager.now").get<std::string>(), 60);
    ASSERT_TRUE(leftAt.has_value());
    Quit();
    Start(leftAt->AddSeconds(c.away), false);
    json barn = Barn();
    EXPECT_EQ(barn["plortInBarn"][0], c.wantStored) << barn.dump();
    EXPECT_EQ(barn["plortInWorker"][0], c.wantBackpack) << barn.dump();
  }
}

// The play scene may load again in one run (after the boss fight, a reload prompt): the time
// away was paid at the first load and is not paid again.
TEST_F(BarnRuns, TimeAwayIsPaidOnceWhenThePlaySceneLoadsAgain) {
  Start(kStart);
  for (auto& b : game::BarnData::Instance().barnInfos)
    if (b.barnID == 1) {
      b.barnLevel = 3;
      b.levelWorker = {1, 0, 0};
      b.plortInBarn = {0, 0, 0};
      b.plortInWorker = {0, 0, 0};
    }
  auto leftAt = eng::fmt::ParseRoundTrip(Get("TimeManager.now").get<std::string>(), 60);
  ASSERT_TRUE(leftAt.has_value());
  Quit();
  Start(leftAt->AddSeconds(450), false);
  ASSERT_EQ(Barn()["plortInBarn"][0], 70);
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    s->world().LoadScene(static_cast<int>(SceneIndex::Menu));
    Do({{"cmd", "frames"}, {"n", 5}});
    Do({{"cmd", "tap"}});
    Do({{"cmd", "frames"}, {"n", 3}});
    EXPECT_EQ(Barn()["plortInBarn"][0], 70);
    EXPECT_EQ(Barn()["plortInWorker"][0], 0);
  }
  // the next run pays its own absence again
  leftAt = eng::fmt::ParseRoundTrip(Get("TimeManager.now").get<std::string>(), 60);
  Quit();
  Start(leftAt->AddSeconds(120), false);
  EXPECT_EQ(Barn()["plortInBarn"][0], 90);
}

TEST_F(BarnRuns, ARestartKeepsLevelsAndStoredPlorts) {
  Start(kStart);
  Coins(5000);
  EnterBarn();
  Click(HireButton(0));
  Click(HireButton(0));
  Click("card/barnRow/upgradeBarnButton");
  LeaveBarn();
  for (int i = 0; i < 300 && Barn()["plortInBarn"][0].get<int>() == 0; ++i) Seconds(0.5);
  json before = Barn();
  ASSERT_GT(before["plortInBarn"][0].get<int>(), 0);
  EXPECT_EQ(before["barnLevel"], 2);
  EXPECT_EQ(before["levelWorker"][0], 2);
  Quit();

  Start(kStart, false);
  json after = Barn();
  for (const char* field : {"barnLevel", "levelWorker", "plortInBarn"}) EXPECT_EQ(after[field], before[field]) << field;
  EXPECT_EQ(after["workers"][0]["active"], true);
  EXPECT_FLOAT_EQ(after["workers"][0]["speed"].get<float>(), 5.5f);  // level 2: 10 % faster
  EXPECT_EQ(after["workers"][1]["active"], false);
}

// What the panel shows for a worker's and the barn's level, and that level 20 buys nothing more.
TEST_F(BarnRuns, PanelLabelsFollowTheLevelsAndLevelTwentyIsTheLast) {
  Start(kStart);
  struct Case {
    int level;
    const char *levelText, *buttonText, *speedText, *priceText;
  };
  // Row 0 of barn 1: 200 + 100 x level.
  const Case cases[] = {{0, "", "Unlock", "90%", "200"},
                        {2, "Level 2", "Upgrade", "110%", "400"},
                        {19, "Level 19", "Upgrade", "280%", "2100"},
                        {20, "Level 20", "MAX", "290%", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Record().levelWorker[0] = c.level;
    Record().barnLevel = c.level == 0 ? 1 : c.level;
    EnterBarn();
    Seconds(0.1);
    const std::string row = "card/workerRow0/";
    EXPECT_EQ(Text(row + "workersLevel"), c.levelText);
    EXPECT_EQ(Text(row + "upgradeWorkerButton/upgradeText"), c.buttonText);
    EXPECT_EQ(Text(row + "workersSpeed"), c.speedText);
    EXPECT_EQ(Text(row + "upgradeWorkerButton/priceText"), c.priceText);
    EXPECT_EQ(Text("card/barnRow/upgradeBarnButton/upgradeText"), c.level == 20 ? "MAX" : "Upgrade");
    LeaveBarn();
  }
  // At 20 neither button takes coins, however many there are.
  EnterBarn();
  Coins(1e6);
  Click(HireButton(0));
  Click("card/barnRow/upgradeBarnButton");
  EXPECT_EQ(CoinsNow(), 1e6);
  EXPECT_EQ(Record().levelWorker[0], 20);
  EXPECT_EQ(Record().barnLevel, 20);
}

// Walking up to a barn shows its board with the bars as they are now, without going in.
TEST_F(BarnRuns, TheBarnsSignRefreshesItsBarsWhenThePlayerComesNear) {
  Start(kStart);
  Record().plortInBarn[0] = 20;  // of 50 at level 1
  Record().plortInBarn[1] = 40;  // of 40
  EXPECT_EQ(Barn()["slimePercents"][0], "0%");
  Do({{"cmd", "teleport"}, {"x", 2}, {"z", 30}});
  Seconds(0.2);
  Do({{"cmd", "teleport"}, {"x", 2}, {"z", 35}});
  Seconds(0.2);
  json barn = Barn();
  EXPECT_EQ(barn["board"], true);
  EXPECT_EQ(barn["slimePercents"], (json{"40%", "100%", "0%"}));
  EXPECT_EQ(barn["panelOpen"], false);  // near, not in
}

// The barn's board stands high in the view, where a passing notice (a gift slime, a new level)
// shows too: the notice is drawn over it for its seconds and the board stays drawn.
TEST_F(BarnRuns, ItsBoardStaysDrawnUnderAPassingNotice) {
  Start(kStart);
  s->world().input.SetScreenSize({720, 1280});  // a small phone, 360x640 at 2x
  PlayCanvas* hud = s->world().FindObjectOfType<PlayCanvas>(true);
  ASSERT_NE(hud, nullptr);
  Do({{"cmd", "teleport"}, {"x", 2}, {"z", 30}});
  Seconds(0.2);
  // coming up to the doors, the board passes under the card at the top of the screen
  bool covered = false;
  for (float z = 34; z <= 40 && !covered; z += 0.5f) {
    Do({{"cmd", "teleport"}, {"x", 2}, {"z", z}});
    Seconds(1.5);  // the camera settles
    eng::Renderable* board = nullptr;
    for (auto* r : s->world().FindObjectsOfType<eng::Renderable>())
      if (r->style.find("barn_board") != std::string::npos && r->gameObject().activeInHierarchy()) board = r;
    ASSERT_NE(board, nullptr) << z;
    hud->ShowNotice("A gift slime! Touch it for coins", 3.f);
    Seconds(0.1);
    eng::ui::Rect box = WorldLabelGuard::ScreenBox(*board, s->world()), card = hud->noticeCard->ScreenRect();
    covered = box.y < card.y + card.h && card.y < box.y + box.h && box.x < card.x + card.w && card.x < box.x + box.w;
    EXPECT_TRUE(board->visible) << "at z " << z;
  }
  EXPECT_TRUE(covered) << "somewhere on the way the board lies under the notice";
}

// Each level above 1 adds a tenth of the base speed: level 3 walks at 1.2 x 5.
TEST_F(BarnRuns, WorkerSpeedGrowsATenthPerLevel) {
  Start(kStart);
  Coins(5000);
  EnterBarn();
  for (int i = 0; i < 3; ++i) Click(HireButton(0));
  EXPECT_EQ(Record().levelWorker[0], 3);
  EXPECT_FLOAT_EQ(Worker0()["speed"].get<float>(), 6.f);
}

// A barn of level 0 has no room: the board reads 0 % (no division by its zero capacity) and a
// worker with a full backpack waits at its corral.
TEST_F(BarnRuns, ALevelZeroBarnStoresNothingAndItsBarsReadZero) {
  Start(kStart);
  Record().barnLevel = 0;
  Record().levelWorker[0] = 1;
  Record().plortInWorker[0] = 30;
  Reopen();
  EnterBarn();
  json barn = Barn();
  EXPECT_EQ(barn["capacity"][0], 0);
  EXPECT_EQ(barn["slimeSliders"][0], 0.0);
  EXPECT_EQ(barn["slimePercents"][0], "0%");
  LeaveBarn();
  ASSERT_TRUE(WaitWorker("Full")) << Worker0().dump();
  EXPECT_EQ(Barn()["plortInBarn"][0], 0);
}

// A barn full for a kind leaves its worker standing at the corral with its sign; once the player
// empties the barn the worker carries its still-full backpack back and unloads.
TEST_F(BarnRuns, AWorkerWaitsForAFullBarnThenUnloadsItsBackpack) {
  Start(kStart);
  Record().barnLevel = 1;
  Record().levelWorker[0] = 1;
  Record().plortInBarn[0] = 50;
  Record().plortInWorker[0] = 30;
  Reopen();
  ASSERT_TRUE(WaitWorker("Full")) << Worker0().dump();
  EXPECT_EQ(Worker0()["farm"], "0/20");
  // The player walks up to it: the sign shows, facing the camera.
  json at = Worker0()["position"];
  Do({{"cmd", "teleport"}, {"x", at[0].get<double>() + 3}, {"z", at[2].get<double>()}});
  Seconds(0.2);
  EXPECT_EQ(Worker0()["fullSign"], true);

  int held = Get("GameManager.plortCount.0").get<int>();
  EnterBarn();
  EXPECT_EQ(Get("GameManager.plortCount.0").get<int>(), held + 50);
  EXPECT_NE(Worker0()["workerState"], "Full");
  EXPECT_EQ(Worker0()["fullSign"], false);
  Seconds(2.2);  // the panel's buttons wait for the collected plorts to fly
  LeaveBarn();
  for (int i = 0; i < 400 && Barn()["plortInBarn"][0].get<int>() == 0; ++i) Seconds(0.25);
  EXPECT_EQ(Barn()["plortInBarn"][0], 30);
  EXPECT_EQ(Worker0()["backpack"], 0);
}

}  // namespace
