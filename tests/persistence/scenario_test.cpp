// Whole runs of the game on a data folder: the executable for the file and the daily counters,
// in-process sessions where the test must hear the timers' events.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <any>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/common/Session.h"
#include "engine/format/DateTimeText.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Storage.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameManager.h"
#include "game/persistence/SaveData.h"
#include "game/persistence/TimeManager.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

std::string MakeDataDir() {
  std::string pattern = ::testing::TempDir() + "mirelot_persist_XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const char* dir = mkdtemp(buf.data());
  return dir ? dir : "";
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// One run of `mirelot run` on the folder: one answer per command; the input ends with quit.
std::vector<json> RunGame(const std::string& dir, const std::string& clock, const std::vector<json>& commands) {
  static int calls = 0;
  std::string script = dir + "/input_" + std::to_string(getpid()) + "_" + std::to_string(++calls) + ".jsonl";
  {
    std::ofstream out(script);
    for (auto& c : commands) out << c.dump() << "\n";
    out << R"({"cmd":"quit"})"
        << "\n";
  }
  std::string cmd = std::string(MIRELOT_BIN) + " run --data-dir " + dir + " --clock " + clock + " --script " + script +
                    " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int status = pclose(p);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  fs::remove(script);
  std::vector<json> lines;
  std::istringstream ss(out);
  for (std::string line; std::getline(ss, line);) lines.push_back(json::parse(line));
  EXPECT_EQ(lines.size(), commands.size() + 1);
  for (auto& l : lines) EXPECT_EQ(l["ok"], true) << l.dump();
  lines.resize(commands.size());
  return lines;
}

json Get(const std::string& path) { return {{"cmd", "get"}, {"path", path}}; }
json Set(const std::string& path, json value) { return {{"cmd", "set"}, {"path", path}, {"value", std::move(value)}}; }
json Frames(int n) { return {{"cmd", "frames"}, {"n", n}}; }
json Pref(const std::string& key) { return {{"cmd", "prefs"}, {"key", key}}; }
json Daily(const std::string& op) { return {{"cmd", "daily"}, {"op", op}}; }
json Log() { return {{"cmd", "log"}}; }

bool LogHas(const json& answer, const std::string& level, const std::string& part) {
  for (auto& l : answer["lines"])
    if (l["level"] == level && l["text"].get<std::string>().find(part) != std::string::npos) return true;
  return false;
}

constexpr const char* kMorning = "2026-12-23T10:00:00.0000000+01:00";

struct DataDirFixture : ::testing::Test {
  std::string dir;
  void SetUp() override {
    dir = MakeDataDir();
    ASSERT_FALSE(dir.empty());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

using SaveRuns = DataDirFixture;

TEST_F(SaveRuns, FirstRunStartsFreshAndTheSecondRunLoadsWhatItSaved) {
  auto a = RunGame(
      dir, kMorning,
      {Frames(3), Pref("IsNotFirstOpen"), Pref("Music"), Pref("Sfx"), Get("SaveManager"), Get("GameManager.playerCoin"),
       Get("TimeManager.UnPlayTime"), Set("GameManager.playerCoin", 1234.5), Set("GameManager.plortCount.15", 7),
       Set("GameManager.eggCount.15", 2), Set("LandData.landInfos.2.landIndex.currentPrice", 11.5),
       Set("FarmData.farmInfos.0.plortCount", 12), Set("OutfitData.outfitInfos.3.isBought", true),
       Set("BarnData.barnInfos.1.levelWorker", json::array({2, 0, 1})), Frames(100), Log()});
  EXPECT_EQ(a[1]["value"], 1);
  EXPECT_EQ(a[2]["value"], 1);
  EXPECT_EQ(a[3]["value"], 1);
  EXPECT_EQ(a[4]["value"]["firstRun"], true);
  EXPECT_EQ(a[4]["value"]["saveLoaded"], false);
  EXPECT_EQ(a[5]["value"], 30);  // the new game's purse
  EXPECT_EQ(a[6]["value"], 0);   // never left before
  EXPECT_TRUE(LogHas(a[15], "info", "Save Successful"));
  EXPECT_FALSE(LogHas(a[15], "error", "Failed to read"));  // the first run reads no file

  // An hour later.
  auto b = RunGame(dir, "2026-12-23T11:00:00.0000000+01:00",
                   {Frames(3), Get("SaveManager"), Get("GameManager.playerCoin"), Get("GameManager.plortCount.15"),
                    Get("GameManager.eggCount.15"), Get("LandData.landInfos.2.landIndex.currentPrice"),
                    Get("FarmData.farmInfos.0.plortCount"), Get("OutfitData.outfitInfos"),
                    Get("BarnData.barnInfos.1.levelWorker"), Get("TimeManager.UnPlayTime"), Log()});
  EXPECT_EQ(b[1]["value"]["saveLoaded"], true);
  EXPECT_EQ(b[1]["value"]["firstRun"], false);
  EXPECT_EQ(b[2]["value"], 1234.5);
  EXPECT_EQ(b[3]["value"], 7);
  EXPECT_EQ(b[4]["value"], 2);
  EXPECT_EQ(b[5]["value"], 11.5);
  EXPECT_EQ(b[6]["value"], 12);
  EXPECT_EQ(b[7]["value"][0]["isBought"], true);  // the default outfit comes with any saved list
  EXPECT_EQ(b[7]["value"][3]["isBought"], true);
  EXPECT_EQ(b[8]["value"], json::array({2, 0, 1}));
  // The first run left 103 frames after its start.
  EXPECT_NEAR(b[9]["value"].get<double>(), 3600 - 100.0 / 60, 1e-3);
  EXPECT_TRUE(LogHas(b[10], "info", "LoadComplete"));
}

TEST_F(SaveRuns, NoAutosaveBeforeAGameRunsButQuittingWrites) {
  auto a = RunGame(dir, kMorning, {Frames(3), Set("GameManager.gameState", "None"), Frames(250), Get("SaveManager")});
  EXPECT_EQ(a[3]["value"]["saveCount"], 0);
  EXPECT_EQ(a[3]["value"]["fileExists"], false);
  EXPECT_TRUE(SaveData().LoadFromJson(ReadFile(fs::path(dir) / "SaveData.dat")));
}

TEST_F(SaveRuns, CorruptedSaveIsSetAsideAndTheNextAutosavesLeaveItAlone) {
  RunGame(dir, kMorning, {Frames(3), Set("GameManager.playerRock", 9)});
  const std::string garbage = "{\"playerLevel\": 3, \"rockCount\": ";
  std::ofstream(fs::path(dir) / "SaveData.dat", std::ios::trunc) << garbage;

  auto b = RunGame(dir, kMorning,
                   {Frames(3), Get("SaveManager"), Get("GameManager.playerRock"), Get("GameManager.playerCoin"), Log(),
                    Frames(100), Set("GameManager.playerRock", 5), Frames(100), Get("SaveManager")});
  EXPECT_EQ(b[1]["value"]["saveSetAside"], true);
  EXPECT_EQ(b[1]["value"]["saveLoaded"], false);
  EXPECT_EQ(b[2]["value"], 0);   // nothing of the broken file was applied
  EXPECT_EQ(b[3]["value"], 30);  // play goes on as a new game
  EXPECT_TRUE(LogHas(b[4], "error", "SaveData.dat.bad"));
  EXPECT_GE(b[8]["value"]["saveCount"], 2);
  EXPECT_EQ(ReadFile(fs::path(dir) / "SaveData.dat.bad"), garbage);
  EXPECT_TRUE(SaveData().LoadFromJson(ReadFile(fs::path(dir) / "SaveData.dat")));

  // The new save is the one read next time; the set-aside copy stays as it was.
  auto c = RunGame(dir, kMorning, {Frames(3), Get("SaveManager")});
  EXPECT_EQ(c[1]["value"]["saveLoaded"], true);
  EXPECT_EQ(c[1]["value"]["badFileExists"], true);
  EXPECT_EQ(ReadFile(fs::path(dir) / "SaveData.dat.bad"), garbage);
}

TEST_F(SaveRuns, PrefsCommandWritesByJsonKindAndSurvivesARestart) {
  auto pref = [](const std::string& key, json extra) {
    json c = Pref(key);
    for (auto& [k, v] : extra.items()) c[k] = v;
    return c;
  };
  auto a = RunGame(dir, kMorning,
                   {pref("Music", {}), pref("Nothing", {}), pref("i", {{"value", 3}}), pref("f", {{"value", 0.25}}),
                    pref("t", {{"value", "text"}}), pref("gone", {{"value", 1}}), pref("gone", {{"delete", true}})});
  EXPECT_EQ(a[0]["value"], 1);  // the start-up ran when the game was made, before any frame
  EXPECT_EQ(a[1]["value"], nullptr);
  EXPECT_EQ(a[6]["value"], nullptr);
  auto b = RunGame(dir, kMorning, {{{"cmd", "prefs"}}});
  const json& all = b[0]["prefs"];
  EXPECT_EQ(all["i"], 3);
  EXPECT_TRUE(all["i"].is_number_integer());
  EXPECT_EQ(all["f"], 0.25);
  EXPECT_TRUE(all["f"].is_number_float());
  EXPECT_EQ(all["t"], "text");
  EXPECT_FALSE(all.contains("gone"));
}

using DailyRuns = DataDirFixture;

TEST_F(DailyRuns, FirstRerollAtOneMinuteToMidnightIsBackAfterMidnight) {
  auto a =
      RunGame(dir, "2026-12-23T23:59:00.0000000+01:00",
              {Frames(3), Daily("LoadData"), Log(), Daily("PlusReroll"), Frames(60 * 90), Daily("CheckFirstReroll")});
  EXPECT_TRUE(LogHas(a[2], "info", "===> first play of the day"));
  EXPECT_EQ(a[1]["daily"]["LastDayPlay"], "2026-12-23");
  // Midnight passed within the run: the counters wait for the next start of the play scene.
  EXPECT_EQ(a[5]["value"], false);

  auto b = RunGame(dir, "2026-12-23T23:59:50.0000000+01:00",
                   {Frames(3), Daily("LoadData"), Log(), Daily("CheckFirstReroll")});
  EXPECT_TRUE(LogHas(b[2], "info", "===> today == last day"));
  EXPECT_EQ(b[3]["value"], false);

  auto c = RunGame(dir, "2026-12-24T00:00:30.0000000+01:00",
                   {Frames(3), Daily("LoadData"), Log(), Daily("CheckFirstReroll")});
  EXPECT_TRUE(LogHas(c[2], "info", "===> first play of the day"));
  EXPECT_EQ(c[1]["daily"]["LastDayPlay"], "2026-12-24");
  EXPECT_EQ(c[3]["value"], true);
}

TEST_F(DailyRuns, FiftyRockDropsCloseTheAllowanceUntilTheNextDay) {
  std::vector<json> cmds = {Frames(3), Daily("LoadData"), Daily("CheckFirstRock")};
  for (int i = 0; i < 49; ++i) cmds.push_back(Daily("PlusRockCount"));
  cmds.push_back(Daily("CheckRockLimit"));
  cmds.push_back(Daily("CheckFirstRock"));
  cmds.push_back(Daily("PlusRockCount"));
  cmds.push_back(Daily("CheckRockLimit"));
  auto a = RunGame(dir, kMorning, cmds);
  EXPECT_EQ(a[2]["value"], true);
  EXPECT_EQ(a[52]["value"], true);  // 49 given
  EXPECT_EQ(a[53]["value"], false);
  EXPECT_EQ(a[55]["value"], false);  // 50 given
  EXPECT_EQ(a[55]["daily"]["CountRockInday"], 50);

  auto b = RunGame(dir, "2026-12-23T22:00:00.0000000+01:00", {Frames(3), Daily("LoadData"), Daily("CheckRockLimit")});
  EXPECT_EQ(b[2]["value"], false);
  auto c = RunGame(dir, "2026-12-24T08:00:00.0000000+01:00",
                   {Frames(3), Daily("LoadData"), Daily("CheckRockLimit"), Daily("CheckFirstRock")});
  EXPECT_EQ(c[2]["value"], true);
  EXPECT_EQ(c[3]["value"], true);
}

// ---- timers, in-process so that the test hears the events ----

struct TimerRuns : DataDirFixture {
  std::unique_ptr<Session> session;
  int chestEvents = 0;
  int loginEvents = 0;

  void TearDown() override {
    session.reset();
    game::ReloadAllCatalogues();
    eng::Storage::Set(std::make_shared<eng::MemoryStorage>());
    eng::Preferences::SetBackend(std::make_shared<eng::MemoryPreferences>());
    DataDirFixture::TearDown();
  }
  // A new process on the folder with the device clock at `start`; the test listens from the
  // first frame on, in the loading scene and again in the play scene (each has its own bus).
  void Start(eng::DateTime start, int reward1Days = 2) {
    Quit();
    game::ReloadAllCatalogues();
    game::RewardData::Instance().rewardInfos.at(1).day = reward1Days;
    Session::Options o;
    o.dataDir = dir;
    o.clock = start;
    session = std::make_unique<Session>(o);
    Listen();
    Frames(3);
    Listen();
  }
  void Listen() {
    Events::RegisterListener(EventID::OnFreeChestAvailable, this, [this](const std::any&) { ++chestEvents; });
    Events::RegisterListener(EventID::OnLoginRewardReady, this, [this](const std::any&) { ++loginEvents; });
  }
  void Frames(int n) { session->Exec({{"cmd", "frames"}, {"n", n}}); }
  void Quit() {
    if (session) session->Exec({{"cmd", "quit"}});
    session.reset();
  }
  // The device clock moves while the game is in the background.
  void Background(double seconds) {
    session->Exec({{"cmd", "pause"}});
    session->Exec({{"cmd", "clock"}, {"advance", seconds}});
    session->Exec({{"cmd", "resume"}});
  }
  TimeManager& tm() { return *TimeManager::Instance(); }
};

const eng::DateTime kStart = eng::DateTime::FromCivil(2026, 12, 23, 10, 0, 0, 0, 60);

TEST_F(TimerRuns, FreeChestCooldownRunsAcrossRestarts) {
  Start(kStart);
  tm().SetClaimFreeChestTime();
  const eng::DateTime claim = tm().lastClaimFreeChestTime;
  EXPECT_EQ(eng::Preferences::GetString("LastClaimFreeChestTime"), eng::fmt::FormatRoundTrip(claim));

  // Three hours later (half a second short, for the first frames' own time): an hour to go.
  Start(claim.AddHours(3).AddSeconds(-0.5));
  EXPECT_TRUE(tm().IsFreeChestOnCooldown());
  EXPECT_EQ(tm().FreeChestTimeLeft(), "01:00:00");
  EXPECT_EQ(eng::Preferences::GetInt("FreeChestClaim"), 1);

  // Five hours after the claim it ended while the game was closed: no event for it.
  Start(claim.AddHours(5));
  Frames(30);
  EXPECT_FALSE(tm().IsFreeChestOnCooldown());
  EXPECT_EQ(eng::Preferences::GetInt("FreeChestClaim"), 0);
  EXPECT_EQ(chestEvents, 0);
}

TEST_F(TimerRuns, ClockMovedForwardInTheBackgroundEndsTheCooldownAtTheNextFrame) {
  Start(kStart);
  tm().SetClaimFreeChestTime();
  Frames(10);
  Background(4 * 3600);
  EXPECT_EQ(chestEvents, 0);
  Frames(1);
  EXPECT_EQ(chestEvents, 1);
  EXPECT_FALSE(tm().IsFreeChestOnCooldown());
  EXPECT_EQ(eng::Preferences::GetInt("FreeChestClaim"), 0);
  EXPECT_EQ(eng::Preferences::GetString("LastClaimFreeChestTime", "absent"), "");
  Frames(10);
  EXPECT_EQ(chestEvents, 1);
}

TEST_F(TimerRuns, LoginCooldownWaitsTheDaysOfTheNextReward) {
  Start(kStart);
  GameManager::Instance()->currentReward = 1;  // reward 0 received; reward 1 waits 2 days
  tm().SetReceiveLoginRewardTime();
  const eng::DateTime received = tm().lastClaimLoginRewardTime;

  Start(received.AddSeconds(0.5));
  tm().StartCheckLoginReward();
  EXPECT_TRUE(tm().IsLoginRewardOnCooldown());
  EXPECT_EQ(tm().LoginRewardTimeLeft(), "23:59:59");  // 1 day 23:59:59 left; whole days are not shown

  // A day later a one-day rung would be ready; this one is not.
  Start(received.AddDays(1).AddSeconds(0.5));
  tm().StartCheckLoginReward();
  EXPECT_TRUE(tm().IsLoginRewardOnCooldown());
  EXPECT_TRUE(GameManager::Instance()->isLoginRewardOnCooldown);
  Background(24 * 3600);
  Frames(1);
  EXPECT_EQ(loginEvents, 1);
  EXPECT_FALSE(tm().IsLoginRewardOnCooldown());
  EXPECT_FALSE(GameManager::Instance()->isLoginRewardOnCooldown);
  EXPECT_EQ(GameManager::Instance()->lastDayGetLoginReward, "");
}

TEST_F(TimerRuns, LoginRewardThatBecameReadyWhileClosedPostsNothing) {
  Start(kStart);
  GameManager::Instance()->currentReward = 1;
  tm().SetReceiveLoginRewardTime();
  const eng::DateTime received = tm().lastClaimLoginRewardTime;
  Start(received.AddDays(2));
  tm().StartCheckLoginReward();
  Frames(10);
  EXPECT_FALSE(tm().IsLoginRewardOnCooldown());
  EXPECT_FALSE(GameManager::Instance()->isLoginRewardOnCooldown);
  EXPECT_EQ(loginEvents, 0);
}

TEST_F(TimerRuns, StoredClaimTimeThatDoesNotParseLeavesTheChestOffCooldown) {
  Start(kStart);
  Quit();
  eng::Preferences::SetInt("FreeChestClaim", 1);
  eng::Preferences::SetString("LastClaimFreeChestTime", "23/12/2026 10:00");
  eng::Log::Drain();
  Start(kStart);
  EXPECT_FALSE(tm().IsFreeChestOnCooldown());
  bool logged = false;
  for (auto& l : eng::Log::Drain())
    logged |= l.level == eng::LogLevel::Error && l.text.find("23/12/2026 10:00") != std::string::npos;
  EXPECT_TRUE(logged);
  EXPECT_EQ(chestEvents, 0);
}

}  // namespace
