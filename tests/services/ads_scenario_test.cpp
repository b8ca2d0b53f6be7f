// Rewarded videos, the banner and the app-open ad against the real service host's ad server,
// played by the game's own house-ad player: only a video watched to its end grants the reward;
// closed early, failed or unfilled it grants nothing and the caller hears which.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/Session.h"
#include "engine/core/Services.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/Device.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/GameManager.h"
#include "game/seams/AdService.h"
#include "service_host.h"
#include "tests/loader_wait.h"

using nlohmann::json;

namespace {

constexpr int kReward = 100;

// The game's requests to the host, except the app-open ad's, which waits until let go: an ad
// that comes after the loader stopped waiting for it.
class HoldingAppOpenAd final : public eng::HttpClient {
 public:
  explicit HoldingAppOpenAd(std::shared_ptr<eng::MainThreadQueue> queue)
      : real_(std::make_shared<eng::CurlHttpClient>(std::move(queue))) {}
  void Send(eng::HttpRequest request, eng::HttpCallback done) override {
    if (holding_ && request.url.find("format=app-open") != std::string::npos) {
      held_.emplace_back(std::move(request), std::move(done));
      return;
    }
    real_->Send(std::move(request), std::move(done));
  }
  size_t held() const { return held_.size(); }
  void Release() {
    holding_ = false;
    for (auto& [request, done] : held_) real_->Send(std::move(request), std::move(done));
    held_.clear();
  }

 private:
  std::shared_ptr<eng::HttpClient> real_;
  bool holding_ = true;
  std::vector<std::pair<eng::HttpRequest, eng::HttpCallback>> held_;
};

struct AdsScenario : ::testing::Test {
  std::filesystem::path dir;
  std::unique_ptr<ServiceHost> host;
  std::unique_ptr<Session> s;
  std::vector<AdResult> results;

  void SetUp() override {
    dir = std::filesystem::path(::testing::TempDir()) / ("mirelot_ads_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    host = std::make_unique<ServiceHost>(dir / "host");
    host->Write(host->config, "{}");
    host->Write(host->flags, "{\"appOpenAd\":true}");
    ASSERT_TRUE(host->Start());
    // Short videos keep the runs short; the close button comes a second in.
    Configure({{"rewardedSeconds", 3}, {"closableAfterSeconds", 1}, {"appOpenSeconds", 2}});
  }
  void TearDown() override {
    s.reset();
    host.reset();
    std::filesystem::remove_all(dir);
  }
  void Configure(const json& change) {
    auto [status, body] = host->Request("PUT", "/ads/config", change.dump());
    ASSERT_EQ(status, 200) << body;
  }
  json HostCounts() { return json::parse(host->Request("GET", "/ads/config").second)["counts"]; }
  void Open(const std::string& folder = "game", std::function<void(eng::World&)> installPlatform = nullptr) {
    s.reset();
    Session::Options o;
    o.dataDir = (dir / folder).string();
    o.servicesUrl = host->url;
    o.installPlatform = std::move(installPlatform);
    s = std::make_unique<Session>(o);
    Do(WaitForPlayScene());
  }
  json Do(const json& c) {
    json r = s->Exec(c);
    EXPECT_TRUE(r.value("ok", false)) << c.dump() << " -> " << r.dump();
    return r;
  }
  json Get(const std::string& path) { return Do({{"cmd", "get"}, {"path", path}})["value"]; }
  float Coins() { return GameManager::Instance()->playerCoin; }
  // A caller as a reward panel is one: the reward only when the video says so.
  int Show(const std::string& placement, TypeAds prefer) {
    return eng::Service<AdService>().ShowRewardedOn(prefer, placement, [this](AdResult r) {
      results.push_back(r);
      if (r == AdResult::Rewarded) GameManager::Instance()->wallet.Earn(Currency::Coin, kReward);
    });
  }
  bool Until(const std::string& path, const json& value, int frames = 1200) {
    return Do({{"cmd", "wait"}, {"path", path}, {"op", "equals"}, {"value", value}, {"frames", frames}})["met"];
  }
  // Runs until the house-ad card is gone (a closed or watched video, or one that failed).
  void UntilNoCard() { EXPECT_TRUE(Until("ads.player.showing", false)); }
};

TEST_F(AdsScenario, AWatchedVideoGrantsAClosedOneAndAnUnfilledOneGrantNothing) {
  Open();
  ASSERT_TRUE(Until("ads.primary.rewardedLoaded", true));
  const float start = Coins();

  // Filled and watched to the end: the card counts down, the reward comes at the end.
  EXPECT_EQ(Show("GoldSlime", TypeAds::Primary), 1);
  ASSERT_TRUE(Until("ads.player.phase", "playing"));
  EXPECT_EQ(Get("ads.player.closable"), false);  // no close before the skip offset
  EXPECT_EQ(Get("ads.fullscreenAdIsShowing"), true);
  EXPECT_EQ(Do({{"cmd", "text"}, {"widget", "AdCanvas/fullscreenAd/countdownText"}})["text"], "Reward in 3 s");
  EXPECT_EQ(s->Exec({{"cmd", "click"}, {"widget", "AdCanvas/fullscreenAd/closeButton"}})["ok"], false);  // hidden yet
  ASSERT_TRUE(Until("ads.player.phase", "ended"));
  ASSERT_EQ(results, std::vector<AdResult>{AdResult::Rewarded});
  EXPECT_FLOAT_EQ(Coins(), start + kReward);
  Do({{"cmd", "click"}, {"widget", "AdCanvas/fullscreenAd/closeButton"}});
  UntilNoCard();
  EXPECT_EQ(results.size(), 1u);  // closing the end card reports nothing more

  // The next one, closed as soon as the close button is usable: nothing granted.
  ASSERT_TRUE(Until("ads.primary.rewardedLoaded", true));
  EXPECT_EQ(Show("GoldSlime", TypeAds::Primary), 1);
  ASSERT_TRUE(Until("ads.player.closable", true));
  Do({{"cmd", "click"}, {"widget", "AdCanvas/fullscreenAd/closeButton"}});
  UntilNoCard();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[1], AdResult::Closed);
  EXPECT_FLOAT_EQ(Coins(), start + kReward);
  EXPECT_EQ(Get("ads.fullscreenAdIsShowing"), false);

  // Neither network fills: nothing is shown, the caller hears so and grants nothing.
  Configure({{"networks", {{"primary", {{"rewarded", "nofill"}}}, {"video", {{"rewarded", "nofill"}}}}}});
  results.clear();
  Open("unfilled");
  ASSERT_TRUE(Until("ads.video.rewardedLoading", false));
  ASSERT_TRUE(Until("ads.primary.rewardedLoading", false));
  const float before = Coins();
  EXPECT_EQ(Show("OpenLand", TypeAds::Primary), 0);
  ASSERT_EQ(results, std::vector<AdResult>{AdResult::NotLoaded});
  EXPECT_EQ(Get("ads.player.showing"), false);
  Do({{"cmd", "frames"}, {"n", 5}});
  EXPECT_FLOAT_EQ(Coins(), before);
  EXPECT_EQ(results.size(), 1u);
  json counts = HostCounts();
  EXPECT_GE(counts["requests"].value("primary/rewarded/house-rewarded/nofill", 0), 1) << counts.dump();
  EXPECT_EQ(counts["tracked"].value("primary/rewarded/complete", 0), 1) << counts.dump();
  EXPECT_EQ(counts["tracked"].value("primary/rewarded/skip", 0), 1) << counts.dump();
}

// Which network shows what, by what each network has; every outcome reaches the caller once.
TEST_F(AdsScenario, TheOtherNetworkStandsInAndAFailedShowGrantsNothing) {
  struct Case {
    const char* name;
    std::string primary, video;
    TypeAds prefer;
    int network;
    AdResult result;
  } cases[] = {
      {"primary empty, video fills", "nofill", "fill", TypeAds::Primary, 2, AdResult::Rewarded},
      {"video down, primary fills", "fill", "error", TypeAds::Video, 1, AdResult::Rewarded},
      {"the primary's media missing", "broken", "nofill", TypeAds::Primary, 1, AdResult::Failed},
      {"both empty", "nofill", "nofill", TypeAds::Video, 0, AdResult::NotLoaded},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Configure({{"networks", {{"primary", {{"rewarded", c.primary}}}, {"video", {{"rewarded", c.video}}}}}});
    results.clear();
    Open("fallback" + std::to_string(run++));
    ASSERT_TRUE(Until("ads.primary.rewardedLoading", false));
    ASSERT_TRUE(Until("ads.video.rewardedLoading", false));
    const float start = Coins();
    EXPECT_EQ(Show("FreeChest", c.prefer), c.network);
    if (c.network != 0) {
      if (c.result == AdResult::Rewarded) {
        ASSERT_TRUE(Until("ads.player.phase", "ended"));
      }
      Do({{"cmd", "frames"}, {"n", 2}});
      if (Get("ads.player.closable") == true) Do({{"cmd", "click"}, {"widget", "AdCanvas/fullscreenAd/closeButton"}});
      UntilNoCard();
    }
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(AdResultName(results[0]), std::string(AdResultName(c.result)));
    EXPECT_FLOAT_EQ(Coins(), start + (c.result == AdResult::Rewarded ? kReward : 0));
    EXPECT_EQ(Get("ads.requests.0.network"), c.network);
    EXPECT_EQ(Get("ads.requests.0.result"), AdResultName(c.result));
  }
}

// The HUD turns between the networks, two on the primary and one on the video network.
TEST_F(AdsScenario, TheHudPrefersThePrimaryTwiceThenTheVideoNetwork) {
  Open();
  Do({{"cmd", "tap"}});
  std::vector<std::string> preferred;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(Until("ads.primary.rewardedLoaded", true));
    ASSERT_TRUE(Until("ads.video.rewardedLoaded", true));
    Do({{"cmd", "ads"}, {"op", "show"}, {"placement", "RockAgain"}});
    ASSERT_TRUE(Until("ads.player.phase", "ended"));
    Do({{"cmd", "ads"}, {"op", "close"}});
    UntilNoCard();
    preferred.push_back(Get("ads.requests." + std::to_string(i) + ".prefer"));
    EXPECT_EQ(Get("ads.requests." + std::to_string(i) + ".result"), "Rewarded");
  }
  EXPECT_EQ(preferred, (std::vector<std::string>{"Primary", "Primary", "Video", "Primary", "Primary"}));
  json events = Do({{"cmd", "events"}})["events"];
  int offers = 0;
  for (auto& e : events) offers += e["name"] == "ADS_REWARD_Video";
  EXPECT_GE(offers, 1);
}

// The banner is up during play and goes while a hatch holds the screen; a banner that does
// not fill is not shown.
TEST_F(AdsScenario, TheBannerFollowsPlay) {
  Open();
  EXPECT_EQ(Get("ads.player.bannerShowing"), false);  // not before play starts
  Do({{"cmd", "tap"}});
  ASSERT_TRUE(Until("ads.player.bannerShowing", true, 60));
  EXPECT_EQ(Get("hud.isBannerShowed"), true);
  Do({{"cmd", "set"}, {"path", "GameManager.gameState"}, {"value", "Hatch"}});
  ASSERT_TRUE(Until("ads.player.bannerShowing", false, 60));
  Do({{"cmd", "set"}, {"path", "GameManager.gameState"}, {"value", "Playing"}});
  ASSERT_TRUE(Until("ads.player.bannerShowing", true, 60));
  EXPECT_EQ(Get("ads.primary.bannerRequests"), 2);

  Configure({{"networks", {{"primary", {{"banner", "nofill"}}}}}});
  Open("nobanner");
  Do({{"cmd", "tap"}});
  ASSERT_TRUE(Until("ads.primary.bannerRequests", 1, 60));
  Do({{"cmd", "frames"}, {"n", 30}});
  EXPECT_EQ(Get("ads.player.bannerShowing"), false);
}

// The app-open ad: never on the very first launch; on the next one the loader shows it and waits
// for it to go before play; back from the background it shows only while one is loaded.
TEST_F(AdsScenario, TheAppOpenAdWaitsForTheSecondLaunch) {
  Open();
  EXPECT_EQ(Get("ads.appOpen.spent"), false);
  EXPECT_EQ(Get("ads.appOpen.available"), true);  // loaded, but not for a first launch
  Do({{"cmd", "tap"}});
  // Four hours after it came it is too old to show.
  Do({{"cmd", "clock"}, {"advance", 4 * 3600 - 60}});
  EXPECT_EQ(Get("ads.appOpen.available"), true);
  Do({{"cmd", "clock"}, {"advance", 120}});
  EXPECT_EQ(Get("ads.appOpen.available"), false);
  Do({{"cmd", "quit"}});

  s.reset();
  Session::Options o;
  o.dataDir = (dir / "game").string();
  o.servicesUrl = host->url;
  s = std::make_unique<Session>(o);
  ASSERT_TRUE(Until("ads.appOpen.isShowingAd", true, 600));
  EXPECT_EQ(Get("ads.player.kind"), "appOpen");
  EXPECT_NE(Get("Intro"), nullptr);  // the loader is still there, under the ad
  Do(WaitForPlayScene());
  EXPECT_EQ(Get("ads.appOpen.isShowingAd"), false);
  EXPECT_EQ(Get("ads.appOpen.spent"), true);
  // Nothing is left for the return from the background.
  Do({{"cmd", "tap"}});
  Do({{"cmd", "pause"}});
  Do({{"cmd", "resume"}});
  Do({{"cmd", "frames"}, {"n", 5}});
  EXPECT_EQ(Get("ads.player.showing"), false);
}

// An app-open ad that comes after the loader stopped waiting is kept for the return from the
// background: shown then, once, and not again on the next return.
TEST_F(AdsScenario, AnAppOpenAdLateForTheLoaderShowsOnTheReturnFromTheBackground) {
  Open();  // the first launch, which never shows one; the host's flags switch them on
  Do({{"cmd", "tap"}});
  Do({{"cmd", "quit"}});

  // six seconds of waiting for the ad, then play without it
  std::shared_ptr<HoldingAppOpenAd> http;
  // The headless platform as a session sets it up, with this client in place of its own.
  Open("game", [&http](eng::World& w) {
    http = std::make_shared<HoldingAppOpenAd>(w.mainThreadShared());
    w.services().Provide<eng::HttpClient>(std::shared_ptr<eng::HttpClient>(http));
    w.services().Provide<eng::DeviceServices>(std::make_shared<eng::RecordingDevice>());
    w.mainThread().SetLockstep(true);
  });
  ASSERT_TRUE(http);
  EXPECT_EQ(http->held(), 1u);
  EXPECT_EQ(Get("ads.appOpen.spent"), false);
  EXPECT_EQ(Get("ads.player.showing"), false);
  Do({{"cmd", "tap"}});

  http->Release();
  ASSERT_TRUE(Until("ads.appOpen.available", true));
  EXPECT_EQ(Get("ads.player.showing"), false);  // not while playing: only on the return
  Do({{"cmd", "pause"}});
  Do({{"cmd", "resume"}});
  ASSERT_TRUE(Until("ads.appOpen.isShowingAd", true, 120));
  EXPECT_EQ(Get("ads.player.kind"), "appOpen");
  ASSERT_TRUE(Until("ads.appOpen.isShowingAd", false));  // gone after its seconds
  EXPECT_EQ(Get("ads.appOpen.spent"), true);
  EXPECT_EQ(Get("ads.appOpen.available"), false);
  Do({{"cmd", "pause"}});
  Do({{"cmd", "resume"}});
  Do({{"cmd", "frames"}, {"n", 5}});
  EXPECT_EQ(Get("ads.player.showing"), false);
}

}  // namespace
