// The navigation and system panels in the real play scene: when the retention buttons appear and
// their panels first open by themselves, the counters' slide between islands, reload and rating.
#include <string>
#include <vector>

#include "engine/platform/Preferences.h"
#include "engine/ui/PanelKit.h"
#include "game/player/CameraController.h"
#include "game/ranch/BarnUpgradeUI.h"
#include "game/seams/RemoteConfig.h"
#include "game/seams/NavigationPanels.h"
#include "game/ui/NavigationPanelsUI.h"
#include "tests/player/play_fixture.h"

namespace {

// The remote configuration as fetched: loaded, with the event on or off.
struct LoadedRemote : RemoteConfig {
  bool event = true;
  bool EventIsOpening() const override { return event; }
  bool IsLoaded() const override { return true; }
};

// Play scene with its remote configuration replaced by remote and the tutorial at 9, a value at
// which the retention buttons may appear. The member order matters: served is declared after
// remote, so it is destroyed first and the registration ends while remote still exists.
struct Navigation : PlayScene {
  LoadedRemote remote;
  eng::ServiceToken served;
  NavigationPanels& nav() { return eng::Service<NavigationPanels>(); }
  void SetUp() override {
    PlayScene::SetUp();
    served = w().services().ProvideScoped<RemoteConfig>(remote);
    gm->tutorialState = 9;
  }
  bool Shown(eng::ui::Widget* w) { return eng::ui::IsShown(w); }
  // The event's panel is not built yet: its place is taken by a notice popup with that title.
  eng::ui::Widget* ShownNotice(const std::string& title) {
    auto* frame = w().ui().Find("CanvasFrame");
    if (!frame) return nullptr;
    for (auto& p : frame->children())
      if (p->IsVisible() && PlayCanvas::TextOf(p->Find("title")) == title) return p.get();
    return nullptr;
  }
};

TEST_F(Navigation, MissionAndEventButtonsWaitForTheLifetimeCoinsTheTutorialAndTheRemoteValues) {
  struct Case {
    const char* what;
    int tutorial;
    float allCoin;
    bool loaded, event, mission, eventButtons;
  };
  // Each row differs from "past the threshold" in one condition. 4999 and 5001 lie either side of
  // the coin threshold, and switching the event off removes the event and leaderboard buttons but
  // leaves the mission button.
  const std::vector<Case> cases{
      {"below the threshold", 9, 4999, true, true, false, false},
      {"past the threshold", 9, 5001, true, true, true, true},
      {"event off", 9, 5001, true, false, true, false},
      {"tutorial before the barn", 7, 5001, true, true, false, false},
      {"remote values not loaded", 9, 5001, false, true, false, false},
  };
  for (const Case& c : cases) {
    struct Remote : RemoteConfig {
      bool loaded, event;
      bool EventIsOpening() const override { return event; }
      bool IsLoaded() const override { return loaded; }
    } r;
    r.loaded = c.loaded;
    r.event = c.event;
    // Stands in for the fixture's remote during one row; token is destroyed before r, so the
    // registration ends before the object does.
    auto token = w().services().ProvideScoped<RemoteConfig>(r);
    gm->tutorialState = c.tutorial;
    gm->playerAllCoin = c.allCoin;
    // The HUD is carried from row to row, so these two calls must hide buttons as well as show
    // them: "event off" starts with the event button still visible from the row before.
    nav().CheckSlimeKingIsReady();
    nav().CheckMissionPanelIsReady();
    EXPECT_EQ(Shown(hud->missionButton), c.mission) << c.what;
    EXPECT_EQ(Shown(hud->eventButton), c.eventButtons) << c.what;
    EXPECT_EQ(Shown(hud->leaderboardButton), c.eventButtons) << c.what;
  }
}

TEST_F(Navigation, TheEventPanelThenTheMissionPanelOpenByThemselvesOnce1000CoinsAfterTheFirstRain) {
  gm->playerAllCoin = 20000;
  // Before the first rain the threshold is out of reach: leaving a market opens nothing.
  nav().CheckShowEventAndMission();
  EXPECT_FALSE(Shown(hud->eventPanel));
  EXPECT_FALSE(eng::Preferences::HasKey("EventPanelShowed"));

  // The margin is counted from this value and must be exceeded: 20000 - 19000 = 1000 opens
  // nothing, 20001 - 19000 = 1001 opens the event panel.
  hud->coinAfterFirstInter = 19000;
  nav().CheckShowEventAndMission();
  EXPECT_FALSE(Shown(hud->eventPanel)) << "exactly 1000 more is not past it";
  gm->playerAllCoin = 20001;
  nav().CheckShowEventAndMission();
  EXPECT_TRUE(Shown(hud->eventPanel));
  EXPECT_TRUE(FramesUntil([] { return eng::FindService<CameraController>()->CurrentShot() == "vcam8"; }, 5))
      << "the camera turns to the portal";
  EXPECT_FALSE(Shown(hud->missionPanel)) << "the event panel comes first";
  EXPECT_EQ(eng::Preferences::GetInt("EventPanelShowed"), 1);
  ASSERT_TRUE(Exec({{"cmd", "click"}, {"widget", "PlayCanvas/eventPanel/currentEvent/closeButton"}})["ok"].get<bool>());
  EXPECT_FALSE(Shown(hud->eventPanel));

  // One call opens one panel: with EventPanelShowed now recorded, the same coins bring up the
  // mission panel.
  nav().CheckShowEventAndMission();
  EXPECT_TRUE(Shown(hud->missionPanel));
  EXPECT_EQ(eng::Preferences::GetInt("EventMissionShowed"), 1);
  eng::ui::SetShown(hud->missionPanel, false);
  eng::ui::SetShown(hud->eventPanel, false);

  // Both panels were hidden by hand above, so if one of these three calls opened either again, it
  // would be seen here. Only the buttons may remain.
  nav().CheckShowEventAndMission();
  nav().FirstShowChecks();
  nav().CheckMissionPanelIsReady();
  EXPECT_FALSE(Shown(hud->eventPanel));
  EXPECT_FALSE(Shown(hud->missionPanel));
  EXPECT_TRUE(Shown(hud->missionButton));
  EXPECT_TRUE(Shown(hud->eventButton));
}

TEST_F(Navigation, WithoutAnEventTheFirstShowGoesStraightToTheMissionPanel) {
  remote.event = false;
  // 8000 - 2000 = 6000 is well past the margin of 1000. With no event to show, a single call still
  // records EventPanelShowed and goes on to the mission panel, where the test above needed two
  // calls.
  gm->playerAllCoin = 8000;
  hud->coinAfterFirstInter = 2000;
  nav().CheckShowEventAndMission();
  EXPECT_EQ(ShownNotice("Slime King event"), nullptr);
  EXPECT_EQ(eng::Preferences::GetInt("EventPanelShowed"), 1);
  EXPECT_TRUE(Shown(hud->missionPanel));
}

TEST_F(Navigation, TheLoginRewardButtonShowsWhileRewardsRemainAndItsPanelOnlyOffCooldown) {
  const int rewards = int(game::RewardData::Instance().rewardInfos.size());
  struct Case {
    int tutorial, current;
    bool cooldown, button, panel;
  };
  // A current reward equal to rewards means none is left to claim, which hides the button even off
  // cooldown; a cooldown alone withholds only the panel.
  for (const Case& c : std::vector<Case>{{9, 0, false, true, true},
                                         {9, 0, true, true, false},
                                         {7, 0, false, false, false},
                                         {9, rewards, false, false, false}}) {
    // The panel and its saved key outlive a row, so both are cleared; otherwise the first row's
    // panel would make the second row fail.
    eng::ui::SetShown(hud->loginRewardPanel, false);
    eng::Preferences::DeleteKey("LoginRewardPanelShowed");
    gm->tutorialState = c.tutorial;
    gm->currentReward = c.current;
    gm->isLoginRewardOnCooldown = c.cooldown;
    nav().CheckCanShowLoginReward();
    EXPECT_EQ(Shown(hud->loginRewardButton), c.button) << c.tutorial << " " << c.current << " " << c.cooldown;
    EXPECT_EQ(Shown(hud->loginRewardPanel), c.panel) << c.tutorial << " " << c.current << " " << c.cooldown;
    EXPECT_EQ(eng::Preferences::HasKey("LoginRewardPanelShowed"), c.panel);
  }
  gm->tutorialState = 9;
  gm->currentReward = rewards;
  nav().CheckLoginRewardIsMax();
  EXPECT_FALSE(Shown(hud->loginRewardButton)) << "the last rung claimed";
}

TEST_F(Navigation, ClosingTheBarnPanelRunsTheLoginCheckUntilTheLoginPanelHasShown) {
  gm->currentReward = 0;
  gm->isLoginRewardOnCooldown = false;
  auto* barn = eng::FindService<BarnUpgradeUI>();
  ASSERT_NE(barn, nullptr);
  // The test does not open the barn panel first: the close call itself runs the login check.
  // Tutorial 9 from SetUp, a reward left and no cooldown are the conditions for the login panel to
  // appear.
  barn->CloseBarnPanel();
  EXPECT_TRUE(Shown(hud->loginRewardPanel));
  eng::ui::SetShown(hud->loginRewardPanel, false);
  barn->CloseBarnPanel();
  EXPECT_FALSE(Shown(hud->loginRewardPanel)) << "shown once already";
}

TEST_F(Navigation, ChangingIslandSlidesTheCountersOverHalfASecond) {
  // The resting position is read before anything moves, since both counters are later compared
  // with it: the event counter takes over this same x, and the rock counter returns to it.
  const float show = hud->topRight->anchoredPosition.x;
  nav().ChangeIsland(true);
  EXPECT_FALSE(Shown(hud->rockImage));
  EXPECT_TRUE(Shown(hud->brickImage));
  Frames(15);  // a quarter of a second: both on their way
  EXPECT_TRUE(Shown(hud->topRight));
  EXPECT_GT(hud->topRight->anchoredPosition.x, show);
  // 15 + 20 = 35 frames, five more than the 30 of the half-second slide, so it has finished and
  // the positions can be compared with their end values.
  Frames(20);
  EXPECT_FALSE(Shown(hud->topRight)) << "slid out and hidden";
  EXPECT_TRUE(Shown(hud->topRightEvent));
  EXPECT_FLOAT_EQ(hud->topRightEvent->anchoredPosition.x, show);

  nav().ChangeIsland(false);
  Frames(35);
  EXPECT_TRUE(Shown(hud->rockImage));
  EXPECT_FALSE(Shown(hud->brickImage));
  EXPECT_TRUE(Shown(hud->topRight));
  EXPECT_FLOAT_EQ(hud->topRight->anchoredPosition.x, show);
  EXPECT_FALSE(Shown(hud->topRightEvent));
}

TEST_F(Navigation, SystemPanelsOpenOnTheirCallAndCloseOnTheirButton) {
  struct Case {
    const char* name;
    void (NavigationPanels::*open)();
    PlayCanvas::W PlayCanvas::*panel;
  };
  for (const Case& c : std::vector<Case>{{"noWifiPanel", &NavigationPanels::NoConection, &PlayCanvas::noWifiPanel},
                                         {"noVideoPanel", &NavigationPanels::NoVideo, &PlayCanvas::noVideoPanel}}) {
    (nav().*c.open)();
    EXPECT_TRUE(Shown(hud->*c.panel)) << c.name;
    auto r = Exec({{"cmd", "click"}, {"widget", std::string("PlayCanvas/") + c.name + "/closeButton"}});
    EXPECT_TRUE(r["ok"].get<bool>()) << r.dump();
    EXPECT_FALSE(Shown(hud->*c.panel)) << c.name;
  }
}

TEST_F(Navigation, ReloadCountsDownASecondAtATimeAndRestartsFromTheLoadingScene) {
  nav().ShowReloadGame(1);
  ASSERT_TRUE(Shown(hud->reloadPanel));
  EXPECT_FALSE(Shown(w().ui().Find("PlayCanvas/reloadPanel/message0")));
  EXPECT_TRUE(Shown(w().ui().Find("PlayCanvas/reloadPanel/message1")));
  ASSERT_TRUE(Exec({{"cmd", "click"}, {"widget", "PlayCanvas/reloadPanel/reloadGameButton"}})["ok"].get<bool>());
  EXPECT_FALSE(Shown(hud->reloadGameButton));
  // The text is read straight after the click and then after each 60 frames, which gives 3, 2 and
  // 1; the last one also drops the plural.
  std::vector<std::string> texts{PlayCanvas::TextOf(hud->reloadText)};
  for (int second = 0; second < 2; ++second) {
    Frames(60);
    texts.push_back(PlayCanvas::TextOf(hud->reloadText));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Reload in 3 seconds", "Reload in 2 seconds", "Reload in 1 second"}));
  EXPECT_EQ(Exec({{"cmd", "state"}})["state"]["sceneIndex"], 1);
  // 120 + 59 = 179 frames after the first text the play scene (index 1) is still active; the
  // reload must then come within three more frames.
  Frames(59);
  EXPECT_EQ(w().activeScene(), 1) << "not before the third second";
  EXPECT_TRUE(FramesUntil([&] { return w().activeScene() == 0; }, 3)) << "back in the loading scene";
  // The loading runs again and opens the play scene.
  EXPECT_TRUE(FramesUntil([&] { return w().activeScene() == 1; }, 1200));
}

TEST_F(Navigation, FiveStarsAskTheStoreForAReviewAndFewerAskNothing) {
  auto device = [&] { return Exec({{"cmd", "device"}}); };
  auto rate = [&](std::vector<int> stars) {
    // A failed ASSERT_TRUE inside the lambda only returns from the lambda, so the test itself
    // carries on.
    for (int s : stars) ASSERT_TRUE(Exec({{"cmd", "click"}, {"widget", "PlayCanvas/ratePanel/star" + std::to_string(s)}})["ok"].get<bool>());
    ASSERT_TRUE(Exec({{"cmd", "click"}, {"widget", "PlayCanvas/ratePanel/okButton"}})["ok"].get<bool>());
    EXPECT_FALSE(Shown(hud->ratePanel));
  };
  nav().ShowRatePanel(false);
  EXPECT_FALSE(Shown(w().ui().Find("PlayCanvas/ratePanel/okButton"))) << "OK waits for a star";
  // The last star tapped counts, so 5 followed by 4 is a rating of four and must not reach the
  // store.
  rate({5, 4});
  EXPECT_EQ(device()["reviewRequests"], 0);
  EXPECT_TRUE(device()["openedUrls"].empty());

  nav().ShowRatePanel(false);
  rate({5});
  auto d = device();
  EXPECT_EQ(d["reviewRequests"], 1);
  // The headless device has no in-app flow, so the store page takes the stars instead.
  ASSERT_EQ(d["openedUrls"].size(), 1u);
  EXPECT_EQ(d["openedUrls"][0], "https://play.google.com/store/apps/details?id=com.mirelot.ranch");

  nav().ShowRatePanel(true);
  rate({5});
  d = device();
  EXPECT_EQ(d["reviewRequests"], 1) << "straight to the store";
  EXPECT_EQ(d["openedUrls"].size(), 2u);
}

TEST_F(Navigation, ReachingLevelFourOpensTheRatePrompt) {
  ASSERT_FALSE(Shown(hud->ratePanel));
  ASSERT_LT(gm->playerLevel, 4);
  // Only the lifetime coins are raised, one above entry 2 of the table; the running game has to
  // notice it and raise the level to at least 4 within 300 frames.
  gm->playerAllCoin = gm->coinRequireToUpLevel.at(2) + 1;
  EXPECT_TRUE(FramesUntil([&] { return gm->playerLevel >= 4; }, 300));
  EXPECT_TRUE(Shown(hud->ratePanel));
  EXPECT_FALSE(Shown(w().ui().Find("PlayCanvas/ratePanel/okButton")));
}

// A game given the address of its services that cannot reach them says so once it plays.
TEST(NetworkCheck, AnUnreachableServiceHostShowsTheNoConnectionPanelAndNoAddressShowsNothing) {
  for (const char* url : {"http://127.0.0.1:1/services", ""}) {
    Session::Options o;
    o.servicesUrl = url;
    Session s(o);
    for (int i = 0; i < 600 && s.world().activeScene() != 1; ++i) s.Step();
    // A few frames past the scene change, so that the panel has had time to appear.
    s.Exec({{"cmd", "frames"}, {"n", 3}});
    auto* hud = s.world().FindObjectOfType<PlayCanvas>(true);
    ASSERT_NE(hud, nullptr);
    // The expected value comes from the address itself: *url != 0 holds when it has at least one
    // character.
    EXPECT_EQ(eng::ui::IsShown(hud->noWifiPanel), *url != 0) << url;
  }
}

}  // namespace
