// Missions, the login-reward ladder and the free chest over several runs of the game on one data
// folder, with the device clock moved between the runs: what the player is offered, what a claim
// pays, and that it pays once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/ScreenPieces.h"
#include "app/common/Session.h"
#include "tests/served_session.h"
#include "engine/format/DateTimeText.h"
#include "engine/platform/Http.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Storage.h"
#include "engine/ui/UiSystem.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameManager.h"
#include "game/ranch/Land.h"
#include "game/retention/FreeChest.h"
#include "game/retention/LoginReward.h"
#include "game/retention/MissionPanelUI.h"
#include "game/seams/Missions.h"
#include "game/seams/AdService.h"
#include "game/fishing/FishShop.h"
#include "game/ui/PlayCanvas.h"
#include "game/ui/RewardPanels.h"
#include "engine/format/Format.h"

using nlohmann::json;

namespace {

// A rewarded video the test ends by hand, as a player would: watched, closed early, failed; or
// none loaded at all.
struct ScriptedAds : AdService {
  bool loaded = true;
  int shown = 0;
  std::vector<std::string> placements;
  std::function<void(AdResult)> pending;
  bool IsFullScreenAdShowing() const override { return pending != nullptr; }
  void ShowAppOpenAdIfAvailable() override {}
  bool IsRewardedLoaded(const std::string&) const override { return loaded; }
  void ShowRewarded(const std::string& placement, std::function<void(AdResult)> done) override {
    ++shown;
    placements.push_back(placement);
    if (!loaded) return done(AdResult::NotLoaded);
    pending = std::move(done);
  }
  void Finish(AdResult r) {
    auto done = std::move(pending);
    pending = nullptr;
    if (done) done(r);
  }
};


struct RetentionRuns : ::testing::Test {
  std::string dir;
  std::unique_ptr<Session> session;
  std::shared_ptr<eng::RecordingHttpClient> http;
  ScriptedAds ads;
  eng::ServiceToken adsServed;
  json remote = json::object();

  void SetUp() override { dir = FreshTestDir("mirelot_retention_"); }
  void TearDown() override {
    Quit();
    ForgetRuns(dir);
  }

  // A new process on the folder with the device clock at `clock`, its remote configuration
  // answered (with `remote` over the defaults), run until the play scene is up.
  void Start(const std::string& clock) {
    Quit();
    session = StartServedSession(dir, clock, RemoteDocumentWith(remote), http);
    Exec({{"cmd", "wait"}, {"path", "missions"}, {"op", "exists"}, {"frames", 1200}});
    adsServed = session->world().services().ProvideScoped<AdService>(ads);
    Exec({{"cmd", "tap"}});  // the first tap starts play
    Frames(2);
  }
  void Quit() {
    if (session) session->Exec({{"cmd", "quit"}});
    adsServed = {};
    session.reset();
  }
  json Exec(const json& c) {
    json a = session->Exec(c);
    EXPECT_TRUE(a.value("ok", false)) << c.dump() << " -> " << a.dump();
    return a;
  }
  void Frames(int n) { Exec({{"cmd", "frames"}, {"n", n}}); }
  json Get(const std::string& path) { return session->Exec({{"cmd", "get"}, {"path", path}})["value"]; }
  void Set(const std::string& path, const json& v) { Exec({{"cmd", "set"}, {"path", path}, {"value", v}}); }
  bool Click(const std::string& widget) {
    return session->Exec({{"cmd", "click"}, {"widget", "PlayCanvas/" + widget}}).value("ok", false);
  }
  double Coins() { return Get("GameManager.playerCoin").get<double>(); }
  // The panels that open by themselves (the first mission, the rate prompt at level 4) hold the
  // next one back: closed as a player would before going on.
  void CloseSelfOpened() {
    if (Get("missions.panelOpen") == true)
      Click("missionPanel/mission" + std::to_string(Get("missions.currentMission").get<int>()) + "/closeButton");
    json shown = Get("hud.panels");
    if (std::find(shown.begin(), shown.end(), "ratePanel") != shown.end()) Click("ratePanel/closeButton");
    Frames(2);
  }
  int Rock() { return Get("GameManager.playerRock").get<int>(); }
  // Until the flying pieces of a payout have all landed.
  void Settle() { Frames(6 * 60); }
  // A game past its tutorial, saved, so that the next start offers what comes after it.
  void FinishedTutorial(const std::string& clock, std::function<void()> more = {}) {
    Start(clock);
    Set("GameManager.tutorialState", 9);
    Set("GameManager.playerAllCoin", 6000);
    Exec({{"cmd", "prefs"}, {"key", "avatarId"}, {"value", 0}});  // chosen in that first game
    if (more) more();
    Quit();
  }
  // The plot bonus offered with the roll `roll` (under 0.3 a gem, else coins), its video watched;
  // says the coins it pays.
  double PlotBonus(float roll) {
    auto* panels = session->world().FindObjectOfType<RewardPanels>(true);
    auto* hud = session->world().FindObjectOfType<PlayCanvas>(true);
    EXPECT_TRUE(panels && hud);
    if (!panels || !hud) return 0;
    Frames(30);
    CloseSelfOpened();
    panels->ShowOpenNewLandPanel();
    panels->openLandRand = roll;
    hud->giftCoins = 437;
    EXPECT_TRUE(Click("openLandPanel/watchVideoButton"));
    ads.Finish(AdResult::Rewarded);
    return roll < 0.3f ? 0 : 437;
  }
  std::string boughtPlot;
  static void OpenPlot(const std::string& id) {
    for (auto& l : game::LandData::Instance().landInfos)
      if (l.landIndex.id == id) l.landIndex.currentPrice = 0, l.landIndex.currentRock = 0;
  }
};

// ---- login reward ----

TEST_F(RetentionRuns, LoginLadderPaysOneRungPerDayAndWaitsThroughAMissedDay) {
  const auto& rungs = game::RewardData::Instance().rewardInfos;
  ASSERT_GE(rungs.size(), 3u);
  ASSERT_EQ(rungs[0].rewardType, game::RewardType::Coin);
  ASSERT_EQ(rungs[1].rewardType, game::RewardType::Gem);
  ASSERT_EQ(rungs[2].rewardType, game::RewardType::Coin);
  ASSERT_EQ(rungs[1].day, 1);
  ASSERT_EQ(rungs[2].day, 1);
  const float day1Coins = rungs[0].coinCount, day3Coins = rungs[2].coinCount;
  const int day2Gems = rungs[1].gemCount;
  FinishedTutorial("2026-12-23T09:00:00.0000000+01:00");

  // Day 1, 10:00: the first rung is ready and the panel opens by itself.
  Start("2026-12-23T10:00:00.0000000+01:00");
  EXPECT_EQ(Get("loginReward.panelOpen"), true);
  EXPECT_EQ(Get("loginReward.buttonShown"), true);
  EXPECT_EQ(Get("loginReward.dot"), true);
  // The pet fairy is shown in the panel while it is open, as the world draws it.
  EXPECT_EQ(Get("loginReward.petShown"), true);
  EXPECT_EQ(Get("loginReward.pet"), "fairyPink");
  double coins = Coins();
  ASSERT_TRUE(Click("loginRewardPanel/content/receiveButton"));
  // A second press in the same moment finds the button gone and the rung taken.
  EXPECT_FALSE(Click("loginRewardPanel/content/receiveButton"));
  session->world().FindObjectOfType<LoginReward>(true)->Receive();
  Settle();
  EXPECT_EQ(Get("GameManager.currentReward"), 1);
  EXPECT_DOUBLE_EQ(Coins() - coins, day1Coins);
  EXPECT_EQ(Get("loginReward.panelOpen"), false);
  EXPECT_EQ(Get("loginReward.petShown"), false);
  EXPECT_EQ(Get("loginReward.dot"), false);
  Quit();

  // 23 h 59 min later the next rung still waits: the button shows, the panel stays shut.
  Start("2026-12-24T09:59:00.0000000+01:00");
  EXPECT_EQ(Get("loginReward.buttonShown"), true);
  EXPECT_EQ(Get("loginReward.panelOpen"), false);
  EXPECT_EQ(Get("loginReward.ready"), false);
  ASSERT_TRUE(Click("loginRewardButton"));
  EXPECT_EQ(Get("loginReward.receiveShown"), false);
  Frames(1);  // the panel's opening by the button is noticed on the next frame
  EXPECT_EQ(Get("loginReward.petShown"), true);
  Frames(1);
  const std::string status =
      session->Exec({{"cmd", "text"}, {"widget", "PlayCanvas/loginRewardPanel/content/statusText"}})["text"];
  EXPECT_TRUE(status == "Ready in: 00:01:00" || status == "Ready in: 00:00:59") << status;
  // Still open at 10:00 the same day: the cooldown ends in play, the dot comes back.
  Frames(60 * 60);
  EXPECT_EQ(Get("loginReward.ready"), true);
  EXPECT_EQ(Get("loginReward.dot"), true);
  EXPECT_EQ(Get("loginReward.receiveShown"), true);
  int rock = Rock();
  ASSERT_TRUE(Click("loginRewardPanel/content/receiveButton"));
  Settle();
  EXPECT_EQ(Rock() - rock, day2Gems);
  EXPECT_EQ(Get("GameManager.currentReward"), 2);
  Quit();

  // Two days missed: the ladder does not skip or lose a rung, the third one is simply ready.
  Start("2026-12-27T18:00:00.0000000+01:00");
  EXPECT_EQ(Get("loginReward.panelOpen"), true);
  coins = Coins();
  ASSERT_TRUE(Click("loginRewardPanel/content/receiveButton"));
  Settle();
  EXPECT_DOUBLE_EQ(Coins() - coins, day3Coins);
  EXPECT_EQ(Get("GameManager.currentReward"), 3);
}

TEST_F(RetentionRuns, EveryRungTakenLeavesNoButtonNoPanelAndNoCooldown) {
  const int rungs = static_cast<int>(game::RewardData::Instance().rewardInfos.size());
  FinishedTutorial("2026-12-23T09:00:00.0000000+01:00", [&] { Set("GameManager.currentReward", rungs); });
  Start("2026-12-30T10:00:00.0000000+01:00");
  EXPECT_EQ(Get("loginReward.buttonShown"), false);
  EXPECT_EQ(Get("loginReward.panelOpen"), false);
  session->world().FindObjectOfType<LoginReward>(true)->ShowLoginRewardPanel();
  EXPECT_EQ(Get("loginReward.panelOpen"), false);
  EXPECT_EQ(Get("TimeManager.loginRewardOnCooldown"), false);
}

TEST_F(RetentionRuns, TheCostumeRungOwnsOutfitsOneAndTwoAndPutsOutfitOneOnEachTime) {
  const auto& rungs = game::RewardData::Instance().rewardInfos;
  ASSERT_EQ(rungs.at(3).rewardType, game::RewardType::Costume);
  FinishedTutorial("2026-12-23T09:00:00.0000000+01:00", [&] { Set("GameManager.currentReward", 3); });
  Start("2026-12-23T10:00:00.0000000+01:00");
  std::vector<int> worn;
  Events::RegisterListener(EventID::OnPlayerChooseOutfit, this,
                           [&](const std::any& v) { worn.push_back(std::any_cast<int>(v)); });
  auto* login = session->world().FindObjectOfType<LoginReward>(true);
  ASSERT_TRUE(Click("loginRewardPanel/content/receiveButton"));
  Frames(2);
  EXPECT_EQ(Get("loginReward.panelOpen"), false);
  // The same kind of rung again (as a second costume rung would be): still both owned, outfit 1 on.
  Set("GameManager.currentReward", 3);
  Set("GameManager.isLoginRewardOnCooldown", false);
  login->Receive();
  const auto& outfits = game::OutfitData::Instance().outfitInfos;
  ASSERT_GE(outfits.size(), 3u);
  EXPECT_TRUE(outfits[1].isBought);
  EXPECT_TRUE(outfits[2].isBought);
  EXPECT_EQ(worn, (std::vector<int>{1, 1}));
  Events::RemoveListener(EventID::OnPlayerChooseOutfit, this);
}

TEST_F(RetentionRuns, LoginRewardWaitsForTheEndOfTheTutorial) {
  Start("2026-12-23T10:00:00.0000000+01:00");
  EXPECT_EQ(Get("loginReward.buttonShown"), false);
  EXPECT_EQ(Get("loginReward.panelOpen"), false);
}

// ---- free chest ----

TEST_F(RetentionRuns, FreeChestPaysOnlyForAWatchedVideoThenWaitsFourHours) {
  Start("2026-12-23T09:00:00.0000000+01:00");
  EXPECT_EQ(Get("freeChest.unlocked"), false);  // the tool shop plot is still closed
  OpenPlot("20/20");
  Quit();

  Start("2026-12-23T10:00:00.0000000+01:00");
  EXPECT_EQ(Get("freeChest.unlocked"), true);
  EXPECT_EQ(Get("freeChest.shopIcon"), true);
  ASSERT_TRUE(Click("shopButton"));
  Frames(2);
  const double reward = 500 + 250 * Get("GameManager.playerLevel").get<double>();
  EXPECT_DOUBLE_EQ(Get("freeChest.rewardCoinsCount").get<double>(), reward);
  EXPECT_EQ(Get("freeChest.claimShown"), true);
  const double coins = Coins();

  // No video to show, a video closed early, a video that failed: nothing is paid, the chest stays.
  ads.loaded = false;
  ASSERT_TRUE(Click("shopPanel/tabs/chestPage/claimButton"));
  ads.loaded = true;
  ASSERT_TRUE(Click("shopPanel/tabs/chestPage/claimButton"));
  // A second press while the video plays asks for no second video.
  ASSERT_TRUE(Click("shopPanel/tabs/chestPage/claimButton"));
  EXPECT_EQ(ads.shown, 2);
  ads.Finish(AdResult::Closed);
  ASSERT_TRUE(Click("shopPanel/tabs/chestPage/claimButton"));
  ads.Finish(AdResult::Failed);
  Settle();
  EXPECT_EQ(Coins(), coins);
  EXPECT_EQ(Get("freeChest.onCooldown"), false);
  EXPECT_EQ(Get("freeChest.claimShown"), true);

  // Watched to the end: the reward lands, the cooldown starts, the shop icon goes.
  ASSERT_TRUE(Click("shopPanel/tabs/chestPage/claimButton"));
  ads.Finish(AdResult::Rewarded);
  Frames(1);
  EXPECT_EQ(Get("freeChest.onCooldown"), true);
  EXPECT_EQ(Get("freeChest.shopIcon"), false);
  // The reward action delivered twice pays once.
  session->world().FindObjectOfType<FreeChest>(true)->GiveCoinRewards();
  Settle();
  EXPECT_DOUBLE_EQ(Coins() - coins, reward);
  EXPECT_FALSE(session->world().FindObjectOfType<FreeChest>(true)->root->IsVisible());  // closed after the payout
  for (auto& p : ads.placements) EXPECT_EQ(p, "FreeChest");
  Quit();

  // Three hours on: still closed, an hour to go, no icon; the page shows it claimed.
  Start("2026-12-23T13:00:00.0000000+01:00");
  EXPECT_EQ(Get("freeChest.onCooldown"), true);
  EXPECT_EQ(Get("freeChest.shopIcon"), false);
  ASSERT_TRUE(Click("shopButton"));
  Frames(2);
  EXPECT_EQ(Get("freeChest.claimShown"), false);
  const std::string left = Get("freeChest.timeLeft");
  EXPECT_EQ(left.substr(0, 6), "01:00:") << left;  // claimed a few seconds after 10:00
  const int shown = ads.shown;
  session->world().FindObjectOfType<FreeChest>(true)->ClaimFreeChest();
  EXPECT_EQ(ads.shown, shown);  // no video is offered for a closed chest
  OpenPlot("-40/20");           // the fish shop
  Quit();

  // Past four hours: open again, the icon is back, another video pays again; with the fish shop
  // open the shop stays open after the payout.
  Start("2026-12-23T14:30:00.0000000+01:00");
  EXPECT_EQ(Get("freeChest.onCooldown"), false);
  EXPECT_EQ(Get("freeChest.shopIcon"), true);
  ASSERT_TRUE(Click("shopButton"));
  Frames(2);
  const double before = Coins();
  const double nowReward = Get("freeChest.rewardCoinsCount").get<double>();
  EXPECT_DOUBLE_EQ(nowReward, 500 + 250 * Get("GameManager.playerLevel").get<double>());
  ASSERT_TRUE(Click("shopPanel/tabs/chestPage/claimButton"));
  ads.Finish(AdResult::Rewarded);
  Settle();
  EXPECT_DOUBLE_EQ(Coins() - before, nowReward);
  EXPECT_TRUE(session->world().FindObjectOfType<FreeChest>(true)->root->IsVisible());
}

// The chest's reward leads a player who has no fish shop yet to it: the shop closes and a pointer
// floats beside the player toward the shop's plot, until the shop opens and takes it away.
TEST_F(RetentionRuns, AChestPaidBeforeTheFishShopOpensPointsThePlayerToIt) {
  const int allRungs = static_cast<int>(game::RewardData::Instance().rewardInfos.size());
  FinishedTutorial("2026-12-23T09:00:00.0000000+01:00", [&] {
    Set("GameManager.currentReward", allRungs);
    OpenPlot("20/20");
    Exec({{"cmd", "prefs"}, {"key", "EventMissionShowed"}, {"value", 1}});  // no mission panel in the way
  });
  Start("2026-12-23T10:00:00.0000000+01:00");
  eng::World& w = session->world();
  auto* lead = w.FindObjectOfType<FishShopIndicator>(true);
  ASSERT_NE(lead, nullptr);
  EXPECT_FALSE(lead->gameObject().activeSelf());
  ASSERT_TRUE(Click("shopButton"));
  Frames(2);
  ASSERT_TRUE(Click("shopPanel/tabs/chestPage/claimButton"));
  ads.Finish(AdResult::Rewarded);
  Settle();
  EXPECT_FALSE(w.FindObjectOfType<FreeChest>(true)->root->IsVisible());
  ASSERT_TRUE(lead->gameObject().activeSelf());
  const eng::Vec3 shop = lead->fishShop->transform.position(), player = lead->player->transform.position();
  const eng::Vec3 beside = player + eng::Vec3{0, 1, 0} + (shop - player).Normalized() * 2.f;
  EXPECT_LT(eng::Distance(lead->transform().position(), beside), 0.01f);

  // The shop's plot opens: the pointer has done its work, and the fishing spot hears the shop is open.
  int opened = 0;
  Events::RegisterListener(EventID::OnFishShopOpen, this, [&](const std::any&) { ++opened; });
  Land* fishPlot = nullptr;
  for (auto* l : w.FindObjectsOfType<Land>(true))
    if (l->landId == "-40/20") fishPlot = l;
  ASSERT_NE(fishPlot, nullptr);
  fishPlot->OnLandOpen();
  Frames(120);  // the plot's ground grows in, then its buildings stand
  Events::RemoveListener(EventID::OnFishShopOpen, this);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(w.FindObjectOfType<FishShopIndicator>(true), nullptr);
}

// ---- missions ----

TEST_F(RetentionRuns, AMissionCountsItsKindAtTheMarketAndPaysOncePerWindow) {
  // 2026-12-23 10:00 +01:00 lies in the BabyBlue window (slime 1) of the content calendar.
  FinishedTutorial("2026-12-23T09:00:00.0000000+01:00", [] { OpenPlot("20/0"); });
  Start("2026-12-23T10:00:00.0000000+01:00");
  ASSERT_EQ(Get("missions.isInitialized"), true);
  ASSERT_EQ(Get("missions.currentMission"), 3);
  EXPECT_EQ(Get("missions.buttonShown"), true);
  // The day's login reward opened by itself first; the mission panel waits for it to close and
  // then opens by itself, the first time.
  EXPECT_EQ(Get("hud.panels"), json::array({"loginRewardPanel"}));
  EXPECT_EQ(Get("hud.waitingPanels"), json::array({"missionPanel"}));
  ASSERT_TRUE(Click("loginRewardPanel/content/receiveButton"));
  for (int i = 0; i < 600 && Get("missions.panelOpen") != true; ++i) Frames(1);
  EXPECT_EQ(Get("loginReward.panelOpen"), false);
  EXPECT_EQ(Get("missions.panelOpen"), true);
  const auto& m = game::MissionData::Instance().missionInfos[3];
  ASSERT_EQ(m.maxValue, 200);
  Frames(60);  // the page has grown in
  ASSERT_TRUE(Click("missionPanel/mission3/closeButton"));

  // Plorts of kind 0 sold beside it do not count; the target is reached exactly.
  Set("GameManager.plortCount.0", 5);
  Set("GameManager.plortCount.1", 199);
  Exec({{"cmd", "walk_to"}, {"target", "Market 20/0"}, {"within", 1.5}, {"timeout", 3000}});
  Exec({{"cmd", "wait"}, {"path", "GameManager.plortCount.1"}, {"op", "equals"}, {"value", 0}, {"frames", 3000}});
  Settle();
  CloseSelfOpened();
  EXPECT_EQ(m.count, 199);
  ASSERT_TRUE(Click("missionButton"));
  Frames(60);
  EXPECT_EQ(session->Exec({{"cmd", "text"}, {"widget", "PlayCanvas/missionPanel/mission3/countText"}})["text"], "199/200");
  // One short of the target: the claim changes nothing.
  double coins = Coins();
  ASSERT_TRUE(Click("missionPanel/mission3/claimButton"));
  Settle();
  EXPECT_EQ(m.isTake, false);
  EXPECT_EQ(Coins(), coins);
  Exec({{"cmd", "teleport"}, {"x", 0}, {"z", 0}});
  Set("GameManager.plortCount.1", 21);
  Exec({{"cmd", "walk_to"}, {"target", "Market 20/0"}, {"within", 1.5}, {"timeout", 3000}});
  Exec({{"cmd", "wait"}, {"path", "GameManager.plortCount.1"}, {"op", "equals"}, {"value", 0}, {"frames", 3000}});
  Settle();
  EXPECT_EQ(m.count, 220);  // not capped at the target
  Exec({{"cmd", "teleport"}, {"x", 0}, {"z", 0}});
  Frames(30);

  ASSERT_TRUE(Click("missionButton"));
  Frames(60);
  EXPECT_EQ(session->Exec({{"cmd", "text"}, {"widget", "PlayCanvas/missionPanel/mission3/countText"}})["text"], "220/200");
  const double reward = Get("missions.coinsReward").get<double>();
  EXPECT_DOUBLE_EQ(reward, m.coinsPerLevel * 1.5 * Get("GameManager.playerLevel").get<double>());
  coins = Coins();
  int rock = Rock();
  ASSERT_TRUE(Click("missionPanel/mission3/claimButton"));
  EXPECT_FALSE(Click("missionPanel/mission3/claimButton"));
  session->world().FindObjectOfType<MissionPanelUI>(true)->CompleteMission(3);
  Settle();
  EXPECT_DOUBLE_EQ(Coins() - coins, reward);
  EXPECT_EQ(Rock() - rock, m.gems);
  EXPECT_TRUE(m.isTake);
  Quit();

  // Later in the same window the claim is still taken and the progress kept.
  Start("2026-12-23T16:00:00.0000000+01:00");
  ASSERT_EQ(Get("missions.currentMission"), 3);
  const auto& kept = game::MissionData::Instance().missionInfos[3];
  EXPECT_EQ(kept.count, 220);
  EXPECT_TRUE(kept.isTake);
  ASSERT_TRUE(Click("missionButton"));
  Frames(60);
  EXPECT_FALSE(Click("missionPanel/mission3/claimButton"));
  coins = Coins();
  session->world().FindObjectOfType<MissionPanelUI>(true)->CompleteMission(3);
  Settle();
  EXPECT_EQ(Coins(), coins);
  Quit();

  // The same mission one cycle (12 days) later starts again from nothing.
  Start("2027-01-04T12:00:00.0000000+01:00");
  ASSERT_EQ(Get("missions.currentMission"), 3);
  const auto& again = game::MissionData::Instance().missionInfos[3];
  EXPECT_EQ(again.count, 0);
  EXPECT_FALSE(again.isTake);
}

TEST_F(RetentionRuns, AWindowClosingInPlayAsksForAReloadOnceAndTheNextStartTakesTheNextMission) {
  FinishedTutorial("2026-12-23T09:00:00.0000000+01:00");
  Start("2026-12-23T10:00:00.0000000+01:00");
  ASSERT_EQ(Get("missions.currentMission"), 3);
  EXPECT_EQ(Get("missions.countDown"), "00:07:59:59");
  // The phone sleeps past the window's end (18:00): the next frame closes it.
  Exec({{"cmd", "pause"}});
  Exec({{"cmd", "clock"}, {"advance", 8 * 3600 + 60}});
  Exec({{"cmd", "resume"}});
  Frames(2);
  EXPECT_EQ(Get("missions.isShowReload"), true);
  EXPECT_EQ(Get("missions.countDown"), "00:00:00:00");
  Quit();
  Start("2026-12-23T18:02:00.0000000+01:00");
  EXPECT_EQ(Get("missions.currentMission"), 4);
  EXPECT_EQ(Get("missions.isShowReload"), false);
}

TEST_F(RetentionRuns, RemoteOverridesMoveTheCalendarAndTheLaterOfTwoOverlappingMissionsIsCurrent) {
  // Cat laid over BabyBlue's window: both run, the later in the list is current.
  remote = {{"missionCatDelayStartTime", 6}, {"missionCatLength", 3}};
  FinishedTutorial("2026-12-23T09:00:00.0000000+01:00");
  Start("2026-12-23T10:00:00.0000000+01:00");
  EXPECT_EQ(Get("missions.currentMission"), 4);
  EXPECT_EQ(Get("missions.countDown"), "01:07:59:59");
  Quit();

  // A calendar with gaps: between windows nothing runs and no reload prompt comes.
  remote = {{"daysPerCycle", 30}};
  Start("2026-12-23T10:00:00.0000000+01:00");
  EXPECT_EQ(Get("missions.running"), false);
  Frames(120);
  EXPECT_EQ(Get("missions.isShowReload"), false);
}

TEST_F(RetentionRuns, WithoutRemoteConfigurationTheCalendarIsNotEvaluatedAndNoMissionButtonShows) {
  // Offline on a fresh folder: no answer and no kept copy of one.
  Quit();
  Session::Options o;
  o.dataDir = dir;
  o.clock = eng::fmt::ParseRoundTrip("2026-12-23T10:00:00.0000000+01:00");
  session = std::make_unique<Session>(o);
  Exec({{"cmd", "wait"}, {"path", "missions"}, {"op", "exists"}, {"frames", 1200}});
  Set("GameManager.tutorialState", 9);
  Set("GameManager.playerAllCoin", 6000);
  // What the guide does when the tutorial ends.
  eng::Service<Missions>().InitializeDate();
  session->world().FindObjectOfType<MissionPanelUI>(true)->CheckMissionPanelIsReady();
  Frames(2);
  EXPECT_EQ(Get("missions.isInitialized"), false);
  EXPECT_EQ(Get("missions.buttonShown"), false);
  EXPECT_EQ(Get("missions.countDown"), "00:00:00:00");
}

// The tutorial's end runs the mission button's rule at once, not at the next start or sale:
// past the coin threshold the button shows and the panel opens by itself the first time only.
TEST_F(RetentionRuns, TheMissionButtonFollowsItsRuleTheMomentTheTutorialEnds) {
  struct Case {
    const char* name;
    double lifetimeCoins;
    bool seenBefore;
    bool button, panel;
  };
  const int allRungs = static_cast<int>(game::RewardData::Instance().rewardInfos.size());
  for (const Case& c : {Case{"first time past the threshold", 6000, false, true, true},
                        Case{"panel seen before", 6000, true, true, false},
                        Case{"below the threshold", 4000, false, false, false}}) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Start("2026-12-23T09:00:00.0000000+01:00");
    Set("GameManager.tutorialState", 7);  // the guide's last plot still to open
    Set("GameManager.playerAllCoin", c.lifetimeCoins);
    Set("GameManager.currentReward", allRungs);
    if (c.seenBefore) Exec({{"cmd", "prefs"}, {"key", "EventMissionShowed"}, {"value", 1}});
    Quit();
    Start("2026-12-23T10:00:00.0000000+01:00");
    ASSERT_EQ(Get("GameManager.tutorialState"), 7);
    EXPECT_EQ(Get("missions.buttonShown"), false);
    Exec({{"cmd", "tutorial"}, {"op", "finish"}});
    EXPECT_EQ(Get("GameManager.tutorialState"), 9);
    EXPECT_EQ(Get("missions.isInitialized"), true);
    EXPECT_EQ(Get("missions.buttonShown"), c.button);
    EXPECT_EQ(Get("missions.panelOpen"), c.panel);
    Frames(2);
    EXPECT_EQ(Get("missions.buttonShown"), c.button);
    Quit();
  }
}

// What a shell draws of a mission's payout: its coins and then its gems on their way from the
// mission's gift box to the counters, inside the screen, and nothing once all have landed.
TEST_F(RetentionRuns, AMissionsPayoutIsListedForTheShellAsPiecesFlyingToTheCounters) {
  const int allRungs = static_cast<int>(game::RewardData::Instance().rewardInfos.size());
  FinishedTutorial("2026-12-23T09:00:00.0000000+01:00", [&] { Set("GameManager.currentReward", allRungs); });
  Start("2026-12-23T10:00:00.0000000+01:00");
  auto& m = game::MissionData::Instance().missionInfos.at(3);
  ASSERT_GT(m.gems, 0);
  m.count = m.maxValue;
  ASSERT_TRUE(Click("missionButton"));
  Frames(60);
  eng::World& w = session->world();
  EXPECT_TRUE(ScreenPieces(w).empty());
  ASSERT_TRUE(Click("missionPanel/mission3/claimButton"));
  auto* hud = w.FindObjectOfType<PlayCanvas>(true);
  const eng::Vec2 screen = w.ui().ScreenSize();
  const eng::Vec2 coins = hud->coinText->ScreenRect().Center(), rock = hud->rockImage->ScreenRect().Center();
  size_t most = 0;
  int firstCoin = -1, firstGem = -1;
  float nearestCoin = 1e9f, nearestGem = 1e9f;
  for (int f = 0; f < 6 * 60; ++f) {
    Frames(1);
    const auto pieces = ScreenPieces(w);
    most = std::max(most, pieces.size());
    for (const ScreenPiece& p : pieces) {
      EXPECT_TRUE(p.x >= 0 && p.x <= screen.x && p.y >= 0 && p.y <= screen.y) << p.x << "," << p.y;
      EXPECT_GT(p.scale, 0);
      const bool gem = p.kind == ScreenPiece::Gem;
      const float toCounter = ((gem ? rock : coins) - eng::Vec2{p.x, p.y}).Length();
      float& nearest = gem ? nearestGem : nearestCoin;
      nearest = std::min(nearest, toCounter);
      int& first = gem ? firstGem : firstCoin;
      if (first < 0) first = f;
    }
  }
  EXPECT_GT(most, 10u) << "a shower, not a coin or two";
  ASSERT_GE(firstCoin, 0);
  EXPECT_GT(firstGem, firstCoin) << "the gems leave the box after the coins";
  EXPECT_LT(nearestCoin, 20.f) << "the coins reach the coin counter";
  EXPECT_LT(nearestGem, 20.f) << "the gems reach the rock counter";
  EXPECT_TRUE(ScreenPieces(w).empty());
}

// ---- a claim cut short ----

// A claim's coins and gems fly for a few seconds. The phone sends the game to the background
// during the flight and the system ends it there: whatever the folder holds at that moment is
// the next start's game, and it must hold the whole reward with the claim.
TEST_F(RetentionRuns, AGameEndedWhileAClaimsPiecesFlyKeepsTheWholeReward) {
  const auto& rungs = game::RewardData::Instance().rewardInfos;
  ASSERT_EQ(rungs.at(0).rewardType, game::RewardType::Coin);
  ASSERT_EQ(rungs.at(1).rewardType, game::RewardType::Gem);
  const int allRungs = static_cast<int>(rungs.size());
  struct Claim {
    std::string name;
    std::function<void()> setUp;                  // in the run before (past the tutorial)
    std::function<void(double&, int&)> claim;     // claims; says the reward it pays
    std::function<void()> stillClaimed;           // checked at the next start
  };
  const std::vector<Claim> claims = {
      {"mission",
       [&] { Set("GameManager.currentReward", allRungs); },
       [&](double& coins, int& gems) {
         auto& m = game::MissionData::Instance().missionInfos.at(3);
         m.count = m.maxValue;
         ASSERT_TRUE(Click("missionButton"));
         Frames(60);
         coins = Get("missions.coinsReward").get<double>();
         gems = m.gems;
         ASSERT_TRUE(Click("missionPanel/mission3/claimButton"));
       },
       [&] {
         EXPECT_TRUE(game::MissionData::Instance().missionInfos.at(3).isTake);
         EXPECT_FALSE(Click("missionPanel/mission3/claimButton"));
       }},
      {"login coins",
       [] {},
       [&](double& coins, int&) {
         coins = rungs[0].coinCount;
         ASSERT_TRUE(Click("loginRewardPanel/content/receiveButton"));
       },
       [&] {
         EXPECT_EQ(Get("GameManager.currentReward"), 1);
         EXPECT_EQ(Get("loginReward.ready"), false);
       }},
      {"login gems",
       [&] { Set("GameManager.currentReward", 1); },
       [&](double&, int& gems) {
         gems = rungs[1].gemCount;
         ASSERT_TRUE(Click("loginRewardPanel/content/receiveButton"));
       },
       [&] { EXPECT_EQ(Get("GameManager.currentReward"), 2); }},
      {"free chest",
       [&] {
         Set("GameManager.currentReward", allRungs);
         OpenPlot("20/20");
         Exec({{"cmd", "prefs"}, {"key", "EventMissionShowed"}, {"value", 1}});
       },
       [&](double& coins, int&) {
         ASSERT_TRUE(Click("shopButton"));
         Frames(2);
         coins = Get("freeChest.rewardCoinsCount").get<double>();
         ASSERT_TRUE(Click("shopPanel/tabs/chestPage/claimButton"));
         ads.Finish(AdResult::Rewarded);
       },
       [&] {
         EXPECT_EQ(Get("freeChest.onCooldown"), true);
         EXPECT_EQ(Get("freeChest.shopIcon"), false);
       }},
      // The reward panels pay when the video has been watched.
      {"gift",
       [&] { Set("GameManager.currentReward", allRungs); },
       [&](double& coins, int&) {
         Exec({{"cmd", "gift"}});
         // The level those coins give asks for a rating first; the gift waits for it.
         for (int k = 0; k < 60 && Get("rewards.giftPanel") != true; ++k) {
           CloseSelfOpened();
           Frames(8);
         }
         coins = Get("rewards.giftCoins").get<double>();
         ASSERT_TRUE(Click("giftPanel/watchVideoButton"));
         ads.Finish(AdResult::Rewarded);
       },
       [&] { EXPECT_EQ(Get("rewards.giftPanel"), false); }},
      {"plot bonus coins",
       [&] { Set("GameManager.currentReward", allRungs); },
       [&](double& coins, int&) { coins = PlotBonus(0.9f); },
       [&] { EXPECT_EQ(Get("rewards.openLandPanel"), false); }},
      {"plot bonus gem",
       [&] { Set("GameManager.currentReward", allRungs); },
       [&](double&, int& gems) {
         PlotBonus(0.1f);
         gems = 1;
       },
       [&] { EXPECT_EQ(Get("rewards.openLandPanel"), false); }},
      // A bought plot gives a gem as its ground grows.
      {"plot's gem",
       [&] { Set("GameManager.currentReward", allRungs); },
       [&](double&, int& gems) {
         Land* plot = nullptr;
         for (Land* l : session->world().FindObjectsOfType<Land>(true))
           if (!plot && l->Status() == "forSale") plot = l;
         ASSERT_NE(plot, nullptr);
         boughtPlot = plot->landId;
         plot->OnLandOpen();
         gems = 1;
       },
       [&] {
         for (Land* l : session->world().FindObjectsOfType<Land>(true))
           if (l->landId == boughtPlot) {
             EXPECT_EQ(l->Status(), "open");
           }
       }},
  };
  for (const Claim& c : claims) {
    SCOPED_TRACE(c.name);
    FinishedTutorial("2026-12-23T09:00:00.0000000+01:00", c.setUp);
    Start("2026-12-23T10:00:00.0000000+01:00");
    const double coins = Coins();
    const int rock = Rock();
    double reward = 0;
    int gems = 0;
    c.claim(reward, gems);
    ASSERT_GT(reward + gems, 0);
    Frames(20);
    // Mid-flight: the counters have not caught up with what the pieces still carry.
    auto* hud = session->world().FindObjectOfType<PlayCanvas>(true);
    ASSERT_NE(hud, nullptr);
    EXPECT_GT(hud->CoinsInFlight() + hud->RockInFlight(), 0);
    EXPECT_LT(hud->ShownCoins() + float(std::max(0, Rock() - hud->RockInFlight())), Coins() + Rock());

    // Sent to the background (the game saves), then ended: the folder as it is now is all there is.
    Exec({{"cmd", "pause"}});
    eng::Preferences::Flush();
    const std::string ended = dir + "_ended";
    std::filesystem::remove_all(ended);
    std::filesystem::copy(dir, ended, std::filesystem::copy_options::recursive);
    // The game that was not ended lands every piece and shows the balance it holds.
    Exec({{"cmd", "resume"}});
    Settle();
    EXPECT_DOUBLE_EQ(hud->CoinsInFlight(), 0);
    EXPECT_EQ(hud->RockInFlight(), 0);
    EXPECT_EQ(PlayCanvas::TextOf(hud->coinText), eng::fmt::CounterText(float(Coins())));
    EXPECT_EQ(PlayCanvas::TextOf(hud->rockText), std::to_string(Rock()));
    Quit();
    std::filesystem::remove_all(dir);
    std::filesystem::rename(ended, dir);

    Start("2026-12-23T10:00:30.0000000+01:00");
    EXPECT_NEAR(Coins() - coins, reward, 0.01);
    EXPECT_EQ(Rock() - rock, gems);
    c.stillClaimed();
    Quit();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
}

}  // namespace

namespace {

// The headless player continues a saved game past its tutorial: it takes the day's login reward.
TEST_F(RetentionRuns, TheBotClaimsTheLoginRewardWhenItIsReady) {
  FinishedTutorial("2026-12-23T09:00:00.0000000+01:00");
  std::string cmd = std::string(MIRELOT_BIN) + " bot --minutes 1 --data-dir " + dir + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  Start("2026-12-23T10:00:00.0000000+01:00");
  EXPECT_EQ(Get("GameManager.currentReward"), 1);
  EXPECT_EQ(Get("TimeManager.loginRewardOnCooldown"), true);
}

}  // namespace
