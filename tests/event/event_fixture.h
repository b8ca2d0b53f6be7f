#pragma once
// Runs of the game on one data folder with the remote configuration answered by a recording HTTP
// client (the service host's protocol) and the device clock set per run: the event's scenarios.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/Session.h"
#include "tests/served_session.h"
#include "engine/format/DateTimeText.h"
#include "engine/platform/Http.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Storage.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/GameManager.h"
#include "game/seams/AdService.h"

// A rewarded video the test ends by hand: watched, closed early, failed; or none loaded.
struct HeldAds : AdService {
  bool loaded = true;
  std::vector<std::string> placements;
  std::function<void(AdResult)> pending;
  bool IsFullScreenAdShowing() const override { return pending != nullptr; }
  void ShowAppOpenAdIfAvailable() override {}
  bool IsRewardedLoaded(const std::string&) const override { return loaded; }
  void ShowRewarded(const std::string& placement, std::function<void(AdResult)> done) override {
    placements.push_back(placement);
    if (!loaded) return done(AdResult::NotLoaded);
    pending = std::move(done);
  }
  int ShowRewardedOn(TypeAds, const std::string& placement, std::function<void(AdResult)> done) override {
    ShowRewarded(placement, std::move(done));
    return loaded ? 1 : 0;
  }
  void Finish(AdResult r) {
    auto done = std::move(pending);
    pending = nullptr;
    if (done) done(r);
  }
};

struct EventRuns : ::testing::Test {
  // The event of these runs starts on 2026-12-20 (2179 days after the calendar's first day) and
  // lasts a week.
  static constexpr int kStartDays = 2179;
  static constexpr const char* kDuring = "2026-12-23T10:00:00.0000000+01:00";

  std::string dir;
  std::unique_ptr<Session> session;
  std::shared_ptr<eng::RecordingHttpClient> http;
  HeldAds ads;
  eng::ServiceToken adsServed;
  nlohmann::json remote = {{"eventIsOpening", true}, {"eventStartAfterThisDays", kStartDays}, {"isSlimeKing", true}};

  void SetUp() override { dir = FreshTestDir("mirelot_event_"); }
  void TearDown() override {
    Quit();
    ForgetRuns(dir);
  }


  // A new process on the folder with the clock at `clock`, run until play has started.
  void Start(const std::string& clock = kDuring, bool tap = true) {
    Quit();
    session = StartServedSession(dir, clock, RemoteDocumentWith(remote), http);
    Exec({{"cmd", "wait"}, {"path", "Intro"}, {"op", "absent"}, {"frames", 1800}});
    adsServed = session->world().services().ProvideScoped<AdService>(ads);
    if (tap) {
      Exec({{"cmd", "tap"}});
      Frames(2);
    }
  }
  void Quit() {
    if (session) session->Exec({{"cmd", "quit"}});
    adsServed = {};
    session.reset();
  }
  nlohmann::json Exec(const nlohmann::json& c) {
    nlohmann::json a = session->Exec(c);
    EXPECT_TRUE(a.value("ok", false)) << c.dump() << " -> " << a.dump();
    return a;
  }
  void Frames(int n) { Exec({{"cmd", "frames"}, {"n", n}}); }
  nlohmann::json Get(const std::string& path) { return session->Exec({{"cmd", "get"}, {"path", path}})["value"]; }
  void Set(const std::string& path, const nlohmann::json& v) { Exec({{"cmd", "set"}, {"path", path}, {"value", v}}); }
  bool Click(const std::string& widget) {
    return session->Exec({{"cmd", "click"}, {"widget", widget}}).value("ok", false);
  }
  int Scene() { return session->world().activeScene(); }
  GameManager& Record() { return *GameManager::Instance(); }
  static void OpenPlot(const std::string& id) {
    for (auto& l : game::LandData::Instance().landInfos)
      if (l.landIndex.id == id) l.landIndex.currentPrice = 0, l.landIndex.currentRock = 0;
  }
  // A game past its tutorial with enough lifetime coins for the portals and the event's buttons,
  // the portal's plot bought, saved.
  void Veteran(const std::string& clock = kDuring, std::function<void()> more = {}) {
    Start(clock);
    Set("GameManager.tutorialState", 9);
    Set("GameManager.playerAllCoin", 20000);
    Exec({{"cmd", "prefs"}, {"key", "DoneTutorial"}, {"value", 1}});
    Exec({{"cmd", "prefs"}, {"key", "EventPanelShowed"}, {"value", 1}});
    // Past the first game's avatar, its first mission and the login ladder: nothing else opens
    // by itself at the next start, so the event's panels have their turn at once.
    Exec({{"cmd", "prefs"}, {"key", "avatarId"}, {"value", 0}});
    Exec({{"cmd", "prefs"}, {"key", "EventMissionShowed"}, {"value", 1}});
    Set("GameManager.currentReward", int(game::RewardData::Instance().rewardInfos.size()));
    Frames(150);  // the levels those coins give, the rate prompt among them
    OpenPlot("0/-40");
    if (more) more();
    Quit();
  }
};
