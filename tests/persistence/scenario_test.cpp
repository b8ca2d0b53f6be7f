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
#include <map>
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
#include "game/persistence/SaveManager.h"
#include "game/persistence/TimeManager.h"
#include "tests/loader_wait.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// mkdtemp replaces the trailing X's in place and creates the folder, so two tests get different
// folders. On failure the result is an empty string, which DataDirFixture::SetUp turns into a
// fatal failure.
std::string MakeDataDir() {
  std::string pattern = ::testing::TempDir() + "mirelot_persist_XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  // mkdtemp needs a writable C string, and the iterator range above copies the characters without
  // a terminator.
  buf.push_back('\0');
  const char* dir = mkdtemp(buf.data());
  return dir ? dir : "";
}

// Reads the bytes unchanged, so a test can compare a file exactly. A file that can't be opened
// comes back as an empty string, not as an error.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// One run of `mirelot run` on the folder: one answer per command; the input ends with quit.
std::vector<json> RunLines(const std::string& dir, const std::string& clock, const std::vector<json>& commands) {
  // The process id and this counter together give each call its own script name, even when several
  // runs share one data folder.
  static int calls = 0;
  std::string script = dir + "/input_" + std::to_string(getpid()) + "_" + std::to_string(++calls) + ".jsonl";
  {
    // The inner block closes the stream, so the whole script is on disk before the child process
    // opens it.
    std::ofstream out(script);
    // dump() without an indent escapes line breaks inside strings, which keeps each command on one
    // line.
    for (auto& c : commands) out << c.dump() << "\n";
    out << R"({"cmd":"quit"})"
        << "\n";
  }
  // Only standard output is piped back. Standard error is dropped because every line read below
  // must parse as JSON.
  std::string cmd = std::string(MIRELOT_BIN) + " run --data-dir " + dir + " --clock " + clock + " --script " + script +
                    " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // pclose waits for the child to end, so whatever it wrote while quitting is in the folder when
  // RunLines returns.
  int status = pclose(p);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  fs::remove(script);
  std::vector<json> lines;
  std::istringstream ss(out);
  for (std::string line; std::getline(ss, line);) lines.push_back(json::parse(line));
  // The extra answer belongs to the quit command added above.
  EXPECT_EQ(lines.size(), commands.size() + 1);
  // Every answer is checked here, so a command that fails breaks the test even if it was added
  // with Do and nobody looks at its answer.
  for (auto& l : lines) EXPECT_EQ(l["ok"], true) << l.dump();
  // Drops the answer to quit, so that lines[i] answers commands[i]. If the run printed too little,
  // this pads with nulls and the stored indexes stay in range.
  lines.resize(commands.size());
  return lines;
}

// The commands of one run; the answers a test checks are read back by the name given to their
// command, so adding a command to a script never shifts what an expectation looks at.
struct Script {
  std::vector<json> commands;
  // Maps a name to the position of its command in `commands`. RunLines keeps that order, so the
  // same index finds the answer.
  std::map<std::string, size_t> names;
  Script& Do(json command) {
    commands.push_back(std::move(command));
    return *this;
  }
  // The size is taken before Do appends, so it is the index the command is about to get: after a
  // single Do(Frames(3)), the first Ask stores 1. A repeated name fails the test and keeps its
  // first index, though the command is still added.
  Script& Ask(const std::string& name, json command) {
    EXPECT_TRUE(names.emplace(name, commands.size()).second) << "two commands named " << name;
    return Do(std::move(command));
  }
};

struct Answers {
  std::vector<json> lines;
  std::map<std::string, size_t> names;
  // An unknown name records a failure and yields a null value. That value is static because the
  // operator returns a reference, which must outlive the call.
  const json& operator[](const std::string& name) const {
    static const json kNone;
    auto it = names.find(name);
    if (it == names.end()) {
      ADD_FAILURE() << "no command named " << name;
      return kNone;
    }
    return lines.at(it->second);
  }
};

// Each call is a separate process, so two calls share nothing but the files in `dir`. The names
// are copied along with the answers, which lets the script be a temporary.
Answers RunGame(const std::string& dir, const std::string& clock, const Script& script) {
  return {RunLines(dir, clock, script.commands), script.names};
}

json Get(const std::string& path) { return {{"cmd", "get"}, {"path", path}}; }
json Set(const std::string& path, json value) { return {{"cmd", "set"}, {"path", path}, {"value", std::move(value)}}; }
json Frames(int n) { return {{"cmd", "frames"}, {"n", n}}; }
json Pref(const std::string& key) { return {{"cmd", "prefs"}, {"key", key}}; }
json Daily(const std::string& op) { return {{"cmd", "daily"}, {"op", op}}; }
json Log() { return {{"cmd", "log"}}; }

// Level and text must match on the same line. The text is a substring match, so `part` can leave
// out whatever surrounds it.
bool LogHas(const json& answer, const std::string& level, const std::string& part) {
  for (auto& l : answer["lines"])
    if (l["level"] == level && l["text"].get<std::string>().find(part) != std::string::npos) return true;
  return false;
}

constexpr const char* kMorning = "2026-12-23T10:00:00.0000000+01:00";

// One folder per test, kept for the whole test: a second run in the same test finds what the first
// one left, while another test starts empty.
struct DataDirFixture : ::testing::Test {
  std::string dir;
  void SetUp() override {
    dir = MakeDataDir();
    // A fatal failure in SetUp keeps the test body from running, so no run is started with an
    // empty folder name.
    ASSERT_FALSE(dir.empty());
  }
  void TearDown() override {
    // With an error code remove_all doesn't throw, so a failed clean-up can't fail the test.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

using SaveRuns = DataDirFixture;

TEST_F(SaveRuns, FirstRunStartsFreshAndTheSecondRunLoadsWhatItSaved) {
  // What the first run writes, one field of each saved part, and the second must read back.
  const std::vector<std::pair<std::string, json>> kept = {
      {"GameManager.playerCoin", 1234.5},
      {"GameManager.plortCount.15", 7},
      {"GameManager.eggCount.15", 2},
      {"LandData.landInfos.2.landIndex.currentPrice", 11.5},
      {"FarmData.farmInfos.0.plortCount", 12},
      {"OutfitData.outfitInfos.3.isBought", true},
      {"BarnData.barnInfos.1.levelWorker", json::array({2, 0, 1})},
  };
  Script first;
  first.Do(Frames(3))
      .Ask("first open", Pref("IsNotFirstOpen"))
      .Ask("music", Pref("Music"))
      .Ask("sfx", Pref("Sfx"))
      .Ask("save", Get("SaveManager"))
      .Ask("coins", Get("GameManager.playerCoin"))
      .Ask("away", Get("TimeManager.UnPlayTime"));
  for (auto& [path, value] : kept) first.Do(Set(path, value));
  first.Do(Frames(100 + SaveManager::kAutosaveResultFrames)).Ask("log", Log());  // an autosave, and its result taken in
  auto a = RunGame(dir, kMorning, first);
  EXPECT_EQ(a["first open"]["value"], 1);
  EXPECT_EQ(a["music"]["value"], 1);
  EXPECT_EQ(a["sfx"]["value"], 1);
  EXPECT_EQ(a["save"]["value"]["firstRun"], true);
  EXPECT_EQ(a["save"]["value"]["saveLoaded"], false);
  EXPECT_EQ(a["coins"]["value"], 30);  // the new game's purse
  EXPECT_EQ(a["away"]["value"], 0);    // never left before
  EXPECT_TRUE(LogHas(a["log"], "info", "Save Successful"));
  EXPECT_FALSE(LogHas(a["log"], "error", "Failed to read"));  // the first run reads no file

  // An hour later.
  Script second;
  second.Do(Frames(3)).Ask("save", Get("SaveManager"));
  for (auto& [path, value] : kept) second.Ask(path, Get(path));
  second.Ask("default outfit", Get("OutfitData.outfitInfos.0.isBought"))
      .Ask("away", Get("TimeManager.UnPlayTime"))
      .Ask("log", Log());
  auto b = RunGame(dir, "2026-12-23T11:00:00.0000000+01:00", second);
  EXPECT_EQ(b["save"]["value"]["saveLoaded"], true);
  EXPECT_EQ(b["save"]["value"]["firstRun"], false);
  for (auto& [path, value] : kept) EXPECT_EQ(b[path]["value"], value) << path;
  EXPECT_EQ(b["default outfit"]["value"], true);  // the default outfit comes with any saved list
  // The first run left 103 frames and the autosave's result frames after its start.
  EXPECT_NEAR(b["away"]["value"].get<double>(), 3600 - (100.0 + SaveManager::kAutosaveResultFrames) / 60, 1e-3);
  EXPECT_TRUE(LogHas(b["log"], "info", "LoadComplete"));
}

// With the state set to None, 250 frames pass without an autosave. The folder starts empty, so
// fileExists being false also rules out a save during loading.
TEST_F(SaveRuns, NoAutosaveBeforeAGameRunsButQuittingWrites) {
  auto a = RunGame(dir, kMorning,
                   Script().Do(WaitForPlayScene()).Do(Set("GameManager.gameState", "None")).Do(Frames(250)).Ask("save", Get("SaveManager")));
  EXPECT_EQ(a["save"]["value"]["saveCount"], 0);
  EXPECT_EQ(a["save"]["value"]["fileExists"], false);
  // RunGame returns after the process has ended, so this reads the file written on quitting, which
  // must parse as a complete save.
  EXPECT_TRUE(SaveData().LoadFromJson(ReadFile(fs::path(dir) / "SaveData.dat")));
}

// No frames run between the pause and the question after it, so the added save must come from the
// pause itself and not from an autosave that fell due.
TEST_F(SaveRuns, GoingToTheBackgroundWritesARunningGameAtOnce) {
  json pause = {{"cmd", "pause"}};
  json resume = {{"cmd", "resume"}};
  auto a = RunGame(dir, kMorning,
                   Script()
                       .Do(WaitForPlayScene())
                       .Do(Set("GameManager.playerCoin", 777))
                       .Ask("before", Get("SaveManager"))
                       .Do(pause)
                       .Ask("paused", Get("SaveManager"))
                       .Do(resume)
                       .Do(Set("GameManager.gameState", "None"))
                       .Do(pause)
                       .Ask("paused before a game", Get("SaveManager")));
  // Autosaves may already have run while the play scene loaded, so the test compares with this
  // count instead of a fixed number.
  const int before = a["before"]["value"]["saveCount"].get<int>();
  EXPECT_EQ(a["paused"]["value"]["saveCount"], before + 1);
  EXPECT_EQ(a["paused before a game"]["value"]["saveCount"], before + 1);  // like the autosave, nothing half made
}

TEST_F(SaveRuns, CorruptedSaveIsSetAsideAndTheNextAutosavesLeaveItAlone) {
  RunGame(dir, kMorning, Script().Do(Frames(3)).Do(Set("GameManager.playerRock", 9)));
  const std::string garbage = "{\"playerLevel\": 3, \"rockCount\": ";
  std::ofstream(fs::path(dir) / "SaveData.dat", std::ios::trunc) << garbage;

  auto b = RunGame(dir, kMorning,
                   Script()
                       .Do(Frames(3))
                       .Ask("save", Get("SaveManager"))
                       .Ask("rock", Get("GameManager.playerRock"))
                       .Ask("coins", Get("GameManager.playerCoin"))
                       .Ask("log", Log())
                       .Do(Frames(100))
                       .Do(Set("GameManager.playerRock", 5))
                       .Do(Frames(100 + SaveManager::kAutosaveResultFrames))
                       .Ask("save later", Get("SaveManager")));
  EXPECT_EQ(b["save"]["value"]["saveSetAside"], true);
  EXPECT_EQ(b["save"]["value"]["saveLoaded"], false);
  EXPECT_EQ(b["rock"]["value"], 0);    // nothing of the broken file was applied
  EXPECT_EQ(b["coins"]["value"], 30);  // play goes on as a new game
  EXPECT_TRUE(LogHas(b["log"], "error", "SaveData.dat.bad"));
  EXPECT_GE(b["save later"]["value"]["saveCount"], 2);
  EXPECT_EQ(ReadFile(fs::path(dir) / "SaveData.dat.bad"), garbage);
  EXPECT_TRUE(SaveData().LoadFromJson(ReadFile(fs::path(dir) / "SaveData.dat")));

  // The new save is the one read next time; the set-aside copy stays as it was.
  auto c = RunGame(dir, kMorning, Script().Do(Frames(3)).Ask("save", Get("SaveManager")));
  EXPECT_EQ(c["save"]["value"]["saveLoaded"], true);
  EXPECT_EQ(c["save"]["value"]["badFileExists"], true);
  EXPECT_EQ(ReadFile(fs::path(dir) / "SaveData.dat.bad"), garbage);
}

TEST_F(SaveRuns, PrefsCommandWritesByJsonKindAndSurvivesARestart) {
  // Adds the extra fields to a plain prefs command: none reads the key, "value" writes it and
  // "delete" removes it. Empty braces become a null value, over which the loop makes no rounds.
  auto pref = [](const std::string& key, json extra) {
    json c = Pref(key);
    for (auto& [k, v] : extra.items()) c[k] = v;
    return c;
  };
  auto a = RunGame(dir, kMorning,
                   Script()
                       .Ask("music", pref("Music", {}))
                       .Ask("absent", pref("Nothing", {}))
                       .Do(pref("i", {{"value", 3}}))
                       .Do(pref("f", {{"value", 0.25}}))
                       .Do(pref("t", {{"value", "text"}}))
                       .Do(pref("gone", {{"value", 1}}))
                       .Ask("deleted", pref("gone", {{"delete", true}})));
  EXPECT_EQ(a["music"]["value"], 1);  // the start-up ran when the game was made, before any frame
  EXPECT_EQ(a["absent"]["value"], nullptr);
  EXPECT_EQ(a["deleted"]["value"], nullptr);
  // Without a key the command answers with all preferences at once, under "prefs" instead of
  // "value".
  auto b = RunGame(dir, kMorning, Script().Ask("all", {{"cmd", "prefs"}}));
  const json& all = b["all"]["prefs"];
  EXPECT_EQ(all["i"], 3);
  // JSON numbers compare by value, so 3.0 would pass the check above too. The kind has to be
  // tested separately.
  EXPECT_TRUE(all["i"].is_number_integer());
  EXPECT_EQ(all["f"], 0.25);
  EXPECT_TRUE(all["f"].is_number_float());
  EXPECT_EQ(all["t"], "text");
  EXPECT_FALSE(all.contains("gone"));
}

using DailyRuns = DataDirFixture;

TEST_F(DailyRuns, FirstRerollAtOneMinuteToMidnightIsBackAfterMidnight) {
  // Returns a fresh script each time. Ask gives a reference into the temporary, but the lambda's
  // return type is a plain Script, so the caller gets a copy.
  auto start = [] { return Script().Do(Frames(3)).Ask("daily", Daily("LoadData")).Ask("log", Log()); };
  // 60 * 90 frames at 60 a second are 90 seconds, which takes the clock from 23:59:00 to about
  // 00:00:30 without a restart.
  auto a = RunGame(dir, "2026-12-23T23:59:00.0000000+01:00",
                   start().Do(Daily("PlusReroll")).Do(Frames(60 * 90)).Ask("first reroll", Daily("CheckFirstReroll")));
  EXPECT_TRUE(LogHas(a["log"], "info", "===> first play of the day"));
  EXPECT_EQ(a["daily"]["daily"]["LastDayPlay"], "2026-12-23");
  // Midnight passed within the run: the counters wait for the next start of the play scene.
  EXPECT_EQ(a["first reroll"]["value"], false);

  // This clock is about forty seconds earlier than where the first run ended, back on the stored
  // day, so the used reroll still counts.
  auto b = RunGame(dir, "2026-12-23T23:59:50.0000000+01:00", start().Ask("first reroll", Daily("CheckFirstReroll")));
  EXPECT_TRUE(LogHas(b["log"], "info", "===> today == last day"));
  EXPECT_EQ(b["first reroll"]["value"], false);

  auto c = RunGame(dir, "2026-12-24T00:00:30.0000000+01:00", start().Ask("first reroll", Daily("CheckFirstReroll")));
  EXPECT_TRUE(LogHas(c["log"], "info", "===> first play of the day"));
  EXPECT_EQ(c["daily"]["daily"]["LastDayPlay"], "2026-12-24");
  EXPECT_EQ(c["first reroll"]["value"], true);
}

TEST_F(DailyRuns, FiftyRockDropsCloseTheAllowanceUntilTheNextDay) {
  Script s;
  s.Do(Frames(3)).Do(Daily("LoadData")).Ask("first rock", Daily("CheckFirstRock"));
  // This only queues commands; the whole script runs later in one process. The checks on either
  // side of the last PlusRockCount pin the limit: 49 drops are still allowed, 50 are not.
  for (int i = 0; i < 49; ++i) s.Do(Daily("PlusRockCount"));
  s.Ask("allowed after 49", Daily("CheckRockLimit")).Ask("first rock after 49", Daily("CheckFirstRock"));
  s.Do(Daily("PlusRockCount")).Ask("allowed after 50", Daily("CheckRockLimit"));
  auto a = RunGame(dir, kMorning, s);
  EXPECT_EQ(a["first rock"]["value"], true);
  EXPECT_EQ(a["allowed after 49"]["value"], true);
  EXPECT_EQ(a["first rock after 49"]["value"], false);
  EXPECT_EQ(a["allowed after 50"]["value"], false);
  EXPECT_EQ(a["allowed after 50"]["daily"]["CountRockInday"], 50);

  auto start = [] { return Script().Do(Frames(3)).Do(Daily("LoadData")).Ask("allowed", Daily("CheckRockLimit")); };
  auto b = RunGame(dir, "2026-12-23T22:00:00.0000000+01:00", start());
  EXPECT_EQ(b["allowed"]["value"], false);
  // Only 22 hours after the drops, yet the allowance is open again: the counters go by the
  // calendar date, not by 24 hours elapsed.
  auto c = RunGame(dir, "2026-12-24T08:00:00.0000000+01:00", start().Ask("first rock", Daily("CheckFirstRock")));
  EXPECT_EQ(c["allowed"]["value"], true);
  EXPECT_EQ(c["first rock"]["value"], true);
}

// ---- timers, in-process so that the test hears the events ----

struct TimerRuns : DataDirFixture {
  std::unique_ptr<Session> session;
  // Neither Start nor Quit resets the two counters, so they add up over all sessions of a test,
  // and an expected 0 covers the earlier sessions too.
  int chestEvents = 0;
  int loginEvents = 0;

  void TearDown() override {
    session.reset();
    eng::Storage::Set(std::make_shared<eng::MemoryStorage>());
    eng::Preferences::SetBackend(std::make_shared<eng::MemoryPreferences>());
    DataDirFixture::TearDown();
  }
  // A new process on the folder with the device clock at `start`; the test listens from the
  // first frame on, in the loading scene and again in the play scene (each has its own bus).
  void Start(eng::DateTime start, int reward1Days = 2) {
    Quit();
    Session::Options o;
    o.dataDir = dir;
    o.clock = start;
    session = std::make_unique<Session>(o);
    game::RewardData::Instance().rewardInfos.at(1).day = reward1Days;  // the new world's catalogue
    Listen();
    session->Exec(WaitForPlayScene());
    Listen();
    startup = session->Exec({{"cmd", "state"}})["state"]["time"].get<double>();
  }
  // Game seconds the last start took to reach the play scene; the device clock moved as much.
  double startup = 0;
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
  // Copied out, because the next Start destroys the manager that holds it.
  const eng::DateTime claim = tm().lastClaimFreeChestTime;
  EXPECT_EQ(eng::Preferences::GetString("LastClaimFreeChestTime"), eng::fmt::FormatRoundTrip(claim));

  // Three hours later, once the start is over, less half a second: an hour to go.
  Start(claim.AddHours(3).AddSeconds(-0.5 - startup));
  // The clock now stands at the claim plus 2:59:59.5. Of the four-hour cooldown 1:00:00.5 is left,
  // and the fraction isn't shown. The half second keeps a small drift from turning the text into
  // 00:59:59.
  EXPECT_TRUE(tm().IsFreeChestOnCooldown());
  EXPECT_EQ(tm().FreeChestTimeLeft(), "01:00:00");
  EXPECT_EQ(eng::Preferences::GetInt("FreeChestClaim"), 1);

  // Five hours after the claim it ended while the game was closed: no event for it.
  Start(claim.AddHours(5));
  // Thirty frames give a late event the chance to arrive before the count is checked.
  Frames(30);
  EXPECT_FALSE(tm().IsFreeChestOnCooldown());
  EXPECT_EQ(eng::Preferences::GetInt("FreeChestClaim"), 0);
  EXPECT_EQ(chestEvents, 0);
}

TEST_F(TimerRuns, ClockMovedForwardInTheBackgroundEndsTheCooldownAtTheNextFrame) {
  Start(kStart);
  tm().SetClaimFreeChestTime();
  Frames(10);
  // The ten frames already played come on top of these four hours, so the clock is surely past the
  // end of the cooldown.
  Background(4 * 3600);
  EXPECT_EQ(chestEvents, 0);
  Frames(1);
  EXPECT_EQ(chestEvents, 1);
  EXPECT_FALSE(tm().IsFreeChestOnCooldown());
  EXPECT_EQ(eng::Preferences::GetInt("FreeChestClaim"), 0);
  EXPECT_EQ(eng::Preferences::GetString("LastClaimFreeChestTime", "absent"), "");
  // More frames show that the event is posted once and not again on each frame after the end.
  Frames(10);
  EXPECT_EQ(chestEvents, 1);
}

TEST_F(TimerRuns, LoginCooldownWaitsTheDaysOfTheNextReward) {
  Start(kStart);
  GameManager::Instance()->currentReward = 1;  // reward 0 received; reward 1 waits 2 days
  tm().SetReceiveLoginRewardTime();
  const eng::DateTime received = tm().lastClaimLoginRewardTime;

  // Half a second after the reward once the start is over.
  Start(received.AddSeconds(0.5 - startup));
  // The login check is started by hand after each restart in these tests, whereas the chest
  // cooldown is read straight after Start.
  tm().StartCheckLoginReward();
  EXPECT_TRUE(tm().IsLoginRewardOnCooldown());
  EXPECT_EQ(tm().LoginRewardTimeLeft(), "23:59:59");  // 1 day 23:59:59 left; whole days are not shown

  // A day later a one-day rung would be ready; this one is not.
  Start(received.AddDays(1).AddSeconds(0.5));
  tm().StartCheckLoginReward();
  EXPECT_TRUE(tm().IsLoginRewardOnCooldown());
  EXPECT_TRUE(GameManager::Instance()->isLoginRewardOnCooldown);
  // One day and half a second had passed at the start, so another 24 hours crosses the two-day
  // mark. As with the chest, the event comes with the next frame.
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
  // The two days were already over when this session began, so the frames must bring no event;
  // only a wait that ends during play posts one.
  Frames(10);
  EXPECT_FALSE(tm().IsLoginRewardOnCooldown());
  EXPECT_FALSE(GameManager::Instance()->isLoginRewardOnCooldown);
  EXPECT_EQ(loginEvents, 0);
}

TEST_F(TimerRuns, StoredClaimTimeThatDoesNotParseLeavesTheChestOffCooldown) {
  Start(kStart);
  // The bad values are planted while no session is alive. Start calls Quit again, which then does
  // nothing, so no closing step of the first session runs after them.
  Quit();
  eng::Preferences::SetInt("FreeChestClaim", 1);
  eng::Preferences::SetString("LastClaimFreeChestTime", "23/12/2026 10:00");
  // Empties the log, so the lines searched below come from the second Start alone.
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
