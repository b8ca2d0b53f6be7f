// The headless player (`mirelot bot`) and the faults it ran into in the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/Session.h"
#include "game/core/ContentCatalogues.h"
#include "tests/loader_wait.h"

using nlohmann::json;

namespace {

struct Progress {
  int minute = 0, level = 0, plots = 0;
  double coins = 0, lifetime = 0;
  long sold = 0;
  int barnPlorts = 0, workers = 0;
};

// Runs `mirelot bot` and parses its progress lines; a line that does not parse fails the test.
std::vector<Progress> RunBot(const std::string& args, int& exitCode) {
  std::string cmd = std::string(MIRELOT_BIN) + " bot " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  exitCode = WEXITSTATUS(pclose(p));
  static const std::regex line(
      R"(minute (\d+): coins (-?[\d.]+), lifetime ([\d.]+), level (\d+), open plots (\d+), plorts sold this run (\d+), barn plorts (\d+), workers (\d+))");
  std::vector<Progress> rows;
  std::istringstream ss(out);
  for (std::string l; std::getline(ss, l);) {
    std::smatch m;
    EXPECT_TRUE(std::regex_match(l, m, line)) << l;
    if (m.empty()) continue;
    rows.push_back({std::stoi(m[1]), std::stoi(m[4]), std::stoi(m[5]), std::stod(m[2]), std::stod(m[3]), std::stol(m[6]),
                    std::stoi(m[7]), std::stoi(m[8])});
  }
  return rows;
}

std::string TempFolder() {
  auto dir = std::filesystem::path(::testing::TempDir()) / ("mirelot_bot_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

}  // namespace

TEST(Bot, PlaysANewGameAndASecondRunContinuesTheSave) {
  std::string dir = TempFolder();
  int code = -1;
  auto first = RunBot("--minutes 4 --data-dir " + dir, code);
  EXPECT_EQ(code, 0);
  ASSERT_EQ(first.size(), 4u);
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].minute, int(i) + 1);
    if (i > 0) {
      EXPECT_GE(first[i].lifetime, first[i - 1].lifetime);
    }
  }
  const Progress& end = first.back();
  EXPECT_GT(end.lifetime, 30);  // more than the starting purse: plorts were sold
  EXPECT_GT(end.sold, 0);
  EXPECT_GE(end.plots, 4);      // the first corral's plot and at least three bought
  EXPECT_GT(end.level, 1);

  auto second = RunBot("--minutes 2 --data-dir " + dir, code);
  EXPECT_EQ(code, 0);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_GE(second.front().lifetime, end.lifetime);
  EXPECT_GE(second.front().plots, end.plots);
  EXPECT_GE(second.front().level, end.level);
  std::filesystem::remove_all(dir);
}

// The bot hires a barn's workers once their kinds have hatched and buys the barn more room when a
// kind fills up; the barn's store rises between the bot's visits, while it works elsewhere.
TEST(Bot, HiresWorkersAndBuysBarnRoom) {
  std::string dir = TempFolder();
  int code = -1;
  auto rows = RunBot("--minutes 26 --data-dir " + dir, code);
  EXPECT_EQ(code, 0);
  ASSERT_EQ(rows.size(), 26u);
  EXPECT_GE(rows.back().workers, 2);
  int rises = 0;
  for (size_t i = 1; i < rows.size(); ++i) rises += rows[i].barnPlorts > rows[i - 1].barnPlorts;
  EXPECT_GE(rises, 2);
  {
    Session::Options o;
    o.dataDir = dir;
    Session s(o);
    s.Exec(WaitForPlayScene());
    json level = s.Exec({{"cmd", "get"}, {"path", "barns.1.barnLevel"}});
    EXPECT_GE(level.value("value", 0), 2) << level.dump();
    s.Exec({{"cmd", "quit"}});
  }
  std::filesystem::remove_all(dir);
}

TEST(Bot, RejectsBadOptions) {
  int code = -1;
  for (const char* args : {"", "--minutes", "--minutes x", "--minutes 1 --bogus"}) {
    RunBot(args, code);
    EXPECT_EQ(code, 2) << args;
  }
}

// ------------------------------------------------------------ faults the bot found in the game

namespace {
// A fresh game in memory; the catalogues are process-wide, so they are reloaded around it.
struct FirstCorral : ::testing::Test {
  std::unique_ptr<Session> s;
  void SetUp() override {
    s = std::make_unique<Session>(Session::Options{});
    s->Exec({{"cmd", "prefs"}, {"key", "DoneTutorial"}, {"value", 1}});
  }
  void TearDown() override {
    s.reset();
  }
  json Do(json c) {
    json r = s->Exec(c);
    EXPECT_TRUE(r.value("ok", false)) << c.dump() << " -> " << r.dump();
    return r;
  }
  json Get(const std::string& path) { return Do({{"cmd", "get"}, {"path", path}})["value"]; }
  bool Shown(const std::string& button) {
    json b = Get("hud.buttons");
    return std::find(b.begin(), b.end(), button) != b.end();
  }
  std::vector<json> Named(const std::string& prefix) {
    std::vector<json> out;
    json scene = Do({{"cmd", "scene"}});
    for (auto& o : scene["objects"])
      if (o.value("name", "").rfind(prefix, 0) == 0) out.push_back(o);
    return out;
  }
  // A new game, its tutorial skipped: tap, then hatch the first corral while holding the screen.
  void HatchFirstCorral() {
    Do(WaitForPlayScene());
    Do({{"cmd", "tap"}});
    Do({{"cmd", "walk_to"}, {"x", 0}, {"z", -3.5}});
    ASSERT_TRUE(Shown("hatchEggButton"));
    Do({{"cmd", "click"}, {"widget", "PlayCanvas/playButtons/hatchEggButton"}});
    Do({{"cmd", "pointer"}, {"x", 540}, {"y", 1200}, {"down", true}});
    for (int i = 0; i < 60 && Get("farms.0/0.farmStateName") != "OneSlime"; ++i) Do({{"cmd", "frames"}, {"n", 10}});
    Do({{"cmd", "pointer"}, {"x", 540}, {"y", 1200}, {"down", false}});
    Do({{"cmd", "frames"}, {"n", 150}});
    ASSERT_EQ(Get("farms.0/0.farmStateName"), "OneSlime");
  }
  // At the south fence facing north, feeding.
  void Shoot() {
    Do({{"cmd", "teleport"}, {"x", -0.3}, {"z", -5.5}});
    Do({{"cmd", "walk_to"}, {"x", -0.3}, {"z", -4}, {"within", 0.3}});
    Do({{"cmd", "click"}, {"widget", "PlayCanvas/playButtons/shotButton"}});
  }
};
}  // namespace

// The muzzle was unturned while carrots leave along its right, and a pool's first instance woke
// before it was placed: the first carrots flew sideways from the world's origin.
TEST_F(FirstCorral, CarrotsFlyTheWayThePlayerFaces) {
  Do(WaitForPlayScene());
  Do({{"cmd", "tap"}});
  // A corral that offers feeding with nothing in it to eat the carrots.
  Do({{"cmd", "set"}, {"path", "farms.0/0.farmState"}, {"value", 3}});
  Do({{"cmd", "frames"}, {"n", 60}});
  Shoot();
  Do({{"cmd", "frames"}, {"n", 15}});
  auto carrots = Named("Carrot");
  ASSERT_GE(carrots.size(), 3u);
  double farthest = -10;
  for (auto& c : carrots) {
    EXPECT_NEAR(c["position"][0].get<double>(), 0.0, 0.5) << c.dump();  // straight ahead, not sideways
    EXPECT_GT(c["position"][2].get<double>(), -3.8) << c.dump();       // from the muzzle on
    farthest = std::max(farthest, c["position"][2].get<double>());
  }
  EXPECT_GT(farthest, -2.2);  // the first ones are well on their way north
}

// The small slimes' hop on appearing cleared the low fence and they rolled away out of reach.
TEST_F(FirstCorral, SmallSlimesStayInThePen) {
  HatchFirstCorral();
  Shoot();
  for (int i = 0; i < 120 && Get("farms.0/0.live.smallSlimes") == 0; ++i) Do({{"cmd", "frames"}, {"n", 5}});
  ASSERT_GT(Get("farms.0/0.live.smallSlimes").get<int>(), 0);
  // Out of the corral, which ends the feeding. The carrots already flying may still finish the
  // small slimes into plorts, so they are looked at every few frames for as long as they are there.
  Do({{"cmd", "teleport"}, {"x", 0}, {"z", -9}});
  int seen = 0;
  for (int f = 0; f < 90; f += 10) {
    Do({{"cmd", "frames"}, {"n", 10}});
    for (auto& o : Named("Slime4_")) {
      ++seen;
      EXPECT_LT(std::fabs(o["position"][0].get<double>()), 2.7) << o.dump();
      EXPECT_LT(std::fabs(o["position"][2].get<double>()), 2.7) << o.dump();
    }
  }
  EXPECT_GT(seen, 0);
}

// The vacuum's whirl reaches past the corral; touching a plot for sale it paid for the plot.
TEST_F(FirstCorral, VacuumReachingAPlotForSalePaysNothing) {
  Do(WaitForPlayScene());
  Do({{"cmd", "tap"}});
  Do({{"cmd", "set"}, {"path", "farms.0/0.farmState"}, {"value", 5}});
  Do({{"cmd", "set"}, {"path", "GameManager.playerCoin"}, {"value", 300}});
  Do({{"cmd", "teleport"}, {"x", 0}, {"z", 6}});
  Do({{"cmd", "frames"}, {"n", 3}});
  Do({{"cmd", "walk_to"}, {"x", 0}, {"z", -3.4}, {"within", 0.4}});  // facing south, toward plot 0/-20
  ASSERT_TRUE(Shown("vacuumButton"));
  Do({{"cmd", "click"}, {"widget", "PlayCanvas/playButtons/vacuumButton"}});
  Do({{"cmd", "frames"}, {"n", 60}});
  EXPECT_EQ(Get("player.state"), "vacuum");
  EXPECT_EQ(Get("GameManager.playerCoin"), 300);
  EXPECT_EQ(Get("player.isBuyingLandByCoin"), false);
}
