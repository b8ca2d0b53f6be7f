// The game against the real service host: what a short game logs reaches the collector's file
// with its names and parameters, and what is logged while the collector is gone is sent when it
// is back, in the same run or the next.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/Session.h"
#include "game/core/ContentCatalogues.h"
#include "game/services/AnalyticsUploader.h"
#include "service_host.h"
#include "tests/loader_wait.h"

using nlohmann::json;

namespace {
struct AnalyticsScenario : ::testing::Test {
  std::filesystem::path dir;
  std::unique_ptr<ServiceHost> host;
  std::unique_ptr<Session> s;

  void SetUp() override {
    dir = std::filesystem::path(::testing::TempDir()) / ("mirelot_analytics_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    host = std::make_unique<ServiceHost>(dir / "host");
    host->Write(host->config, "{}");
    host->Write(host->flags, "{}");
    ASSERT_TRUE(host->Start());
  }
  void TearDown() override {
    s.reset();
    host.reset();
    std::filesystem::remove_all(dir);
  }
  void Open(const std::string& url) {
    Session::Options o;
    o.dataDir = (dir / "game").string();
    o.servicesUrl = url;
    s = std::make_unique<Session>(o);
  }
  json Do(json c) {
    json r = s->Exec(c);
    EXPECT_TRUE(r.value("ok", false)) << c.dump() << " -> " << r.dump();
    return r;
  }
  json Get(const std::string& path) { return Do({{"cmd", "get"}, {"path", path}})["value"]; }
  // Uploads run beside the frames, which never wait for them: frames go on (each given a
  // moment of the wall clock for the answers to come in) until the condition holds.
  template <class F>
  bool FramesUntil(F done, int limit = 20000) {
    auto wallLimit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int i = 0; i < limit && std::chrono::steady_clock::now() < wallLimit; ++i) {
      if (done()) return true;
      s->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  bool FramesUntilSent() {
    return FramesUntil([this] { return Get("analytics")["queued"] == 0; });
  }
  std::vector<json> Collected() {
    std::vector<json> out;
    for (auto& l : host->AnalyticsLines()) out.push_back(json::parse(l));
    return out;
  }
  static std::vector<json> Named(const std::vector<json>& lines, const std::string& name) {
    std::vector<json> out;
    for (auto& l : lines)
      if (l["name"] == name) out.push_back(l);
    return out;
  }
};
}  // namespace

TEST_F(AnalyticsScenario, AShortGameReachesTheCollectorAndAnOfflineStretchIsSentWhenItIsBack) {
  const std::string url = host->url;
  const int port = host->port();
  Open(url);
  const std::string id = Do({{"cmd", "device"}})["DeviceID"];
  ASSERT_FALSE(id.empty());

  // A newcomer's first minute (the tutorial skipped): tap, walk to the first corral, place an egg, feed it.
  Do({{"cmd", "prefs"}, {"key", "DoneTutorial"}, {"value", 1}});
  Do(WaitForPlayScene());
  Do({{"cmd", "tap"}});
  Do({{"cmd", "walk_to"}, {"x", 0}, {"z", -3.5}});
  Do({{"cmd", "click"}, {"widget", "PlayCanvas/playButtons/hatchEggButton"}});
  Do({{"cmd", "frames"}, {"n", 120}});
  Do({{"cmd", "set"}, {"path", "GameManager.playerAllCoin"}, {"value", 150}});
  Do({{"cmd", "frames"}, {"n", 30}});
  json logged = Do({{"cmd", "events"}})["events"];
  ASSERT_TRUE(FramesUntilSent());

  auto lines = Collected();
  // The events command and the collector saw the same events in the same order.
  ASSERT_EQ(lines.size(), logged.size());
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i]["name"], logged[i]["name"]) << i;
  for (auto& l : lines) {
    EXPECT_EQ(l["user_id"], id) << l.dump();
    EXPECT_EQ(l["device"]["country"], "Germany") << l.dump();  // the host's table for 127.0.0.0/8
    EXPECT_FALSE(l["device"]["version"].get<std::string>().empty());
  }
  ASSERT_EQ(Named(lines, "GameStart").size(), 1u);
  EXPECT_EQ(Named(lines, "GameStart")[0]["target"], "publisher");
  auto egg = Named(lines, "GAME_EggCount");
  ASSERT_EQ(egg.size(), 1u);
  EXPECT_EQ(egg[0]["params"], (json{{"value", 1}, {"Count", "1"}, {"user_id", id}}));
  ASSERT_EQ(Named(lines, "GAME_EggCount_1").size(), 1u);
  EXPECT_EQ(Named(lines, "GAME_EggCount_1")[0]["params"], (json{{"user_id", id}}));
  ASSERT_EQ(Named(lines, "EggCount").size(), 1u);
  EXPECT_EQ(Named(lines, "EggCount")[0]["params"], (json{{"Count", "1"}}));
  auto level = Named(lines, "GAME_PlayerLevel_");
  ASSERT_EQ(level.size(), 1u);
  EXPECT_EQ(level[0]["params"], (json{{"value", 2}, {"Count", "2"}, {"user_id", id}}));
  EXPECT_EQ(Named(lines, "GAME_PlayerLevel_2").size(), 1u);
  ASSERT_EQ(Named(lines, "EARNED_Coin").size(), 1u);
  EXPECT_EQ(Named(lines, "EARNED_Coin")[0]["params"], (json{{"Miles_stones", "100"}, {"user_id", id}}));

  // The collector goes away: the game plays on and keeps what it logs.
  host->Stop();
  Do({{"cmd", "set"}, {"path", "GameManager.playerAllCoin"}, {"value", 350}});
  ASSERT_TRUE(FramesUntil([this] { return Get("analytics")["reachable"] == false; }));
  EXPECT_GT(Get("analytics")["queued"].get<int>(), 0);
  EXPECT_EQ(Collected().size(), lines.size());
  // Back on the same address: the kept batch goes out.
  ASSERT_TRUE(host->Start(port));
  ASSERT_TRUE(FramesUntilSent());
  EXPECT_EQ(Get("analytics")["reachable"], true);
  auto later = Collected();
  auto level3 = Named(later, "GAME_PlayerLevel_");
  ASSERT_EQ(level3.size(), 2u);
  EXPECT_EQ(level3[1]["params"]["value"], 3);
  EXPECT_EQ(Named(later, "GAME_PlayerLevel_3").size(), 1u);

  // Gone again, and the run ends before it is back: the next run sends what this one kept.
  host->Stop();
  Do({{"cmd", "set"}, {"path", "GameManager.playerAllCoin"}, {"value", 700}});
  Do({{"cmd", "frames"}, {"n", 60}});
  Do({{"cmd", "quit"}});
  s.reset();
  ASSERT_TRUE(host->Start(port));
  Open(url);
  Do(WaitForPlayScene());  // past the loader, which reports the game's start
  ASSERT_TRUE(FramesUntilSent());
  auto next = Collected();
  EXPECT_EQ(Named(next, "GAME_PlayerLevel_4").size(), 1u);
  EXPECT_EQ(Named(next, "GameStart").size(), 2u);  // one per run
  for (auto& l : next) EXPECT_EQ(l["user_id"], id);
}
