// The event's calendar, tickets and portals over runs of the game with the remote configuration
// served and the clock moved between the runs.
#include "tests/event/event_fixture.h"

#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"
#include "game/core/GameController.h"
#include "game/event/EventPanelUI.h"

using nlohmann::json;

namespace {
constexpr const char* kPanel = "PlayCanvas/eventPanel/currentEvent/playButton";

struct EventCalendar : EventRuns {
  EventPanelUI* Panel() { return session->world().FindObjectOfType<EventPanelUI>(true); }
  void OpenPanel() {
    ASSERT_TRUE(Click("PlayCanvas/eventButton"));
    Frames(2);
    ASSERT_EQ(Get("event.panel.open"), true);
  }
  // Back from the fight scene to the play scene, as its way home does.
  void BackFromFight() {
    session->world().LoadScene(1);
    Exec({{"cmd", "tap"}});
    Frames(2);
    ASSERT_EQ(Scene(), 1);
  }
};

TEST_F(EventCalendar, AnEventGrantsFourFreeTicketsADayThenAVideoTicketOnceThenGemTickets) {
  Veteran();
  Start();
  EXPECT_EQ(Get("event.eventName"), "SLIME_INVASION");
  EXPECT_EQ(Get("GameManager.currentTicketInDay"), 4);
  EXPECT_EQ(Get("GameManager.lastDayGetTicket"), "2026-12-23");
  EXPECT_EQ(Get("GameManager.eventStartTime"), "2026-12-20T00:00:00.0000001+07:00");
  OpenPanel();
  EXPECT_EQ(Get("event.panel.tickets"), "4");
  // Four days, 14 hours and a bit to the end on 2026-12-27 00:00 +07:00 (26 18:00 here).
  EXPECT_EQ(Get("event.panel.countDown").get<std::string>().substr(0, 6), "03:07:");
  for (int play = 0; play < 4; ++play) {
    if (play > 0) OpenPanel();
    ASSERT_TRUE(Click(kPanel));
    Frames(1);
    EXPECT_EQ(Scene(), 2) << "play " << play;
    EXPECT_EQ(Record().currentTicketInDay, 3 - play);
    BackFromFight();
  }
  // The fifth play offers more tickets instead.
  OpenPanel();
  ASSERT_TRUE(Click(kPanel));
  Frames(1);
  EXPECT_EQ(Scene(), 1);
  EXPECT_EQ(Get("event.panel.getMoreTicketsShown"), true);
  EXPECT_EQ(Get("event.canWatchAd"), true);
  // A video closed early grants nothing; one watched to the end opens the fight.
  ASSERT_TRUE(Click("PlayCanvas/eventPanel/getMoreTickets/adTicketButton"));
  ads.Finish(AdResult::Closed);
  Frames(2);
  EXPECT_EQ(Scene(), 1);
  ASSERT_TRUE(Click("PlayCanvas/eventPanel/getMoreTickets/adTicketButton"));
  ASSERT_EQ(ads.placements.back(), "MoreTicket");
  ads.Finish(AdResult::Rewarded);
  Frames(2);
  EXPECT_EQ(Scene(), 2);
  EXPECT_EQ(eng::Preferences::GetString("LastDayGetTicketByAd"), "2026-12-23");
  BackFromFight();
  // The day's video ticket is spent: the video offer does nothing, gems pay 3 a play.
  Set("GameManager.playerRock", 5);
  OpenPanel();
  ASSERT_TRUE(Click(kPanel));
  Frames(1);
  EXPECT_EQ(Get("event.canWatchAd"), false);
  const size_t videos = ads.placements.size();
  ASSERT_TRUE(Click("PlayCanvas/eventPanel/getMoreTickets/adTicketButton"));
  EXPECT_EQ(ads.placements.size(), videos);
  ASSERT_TRUE(Click("PlayCanvas/eventPanel/getMoreTickets/gemTicketButton"));
  Frames(1);
  EXPECT_EQ(Scene(), 2);
  EXPECT_EQ(Record().playerRock, 2);
  BackFromFight();
  OpenPanel();
  ASSERT_TRUE(Click(kPanel));
  ASSERT_TRUE(Click("PlayCanvas/eventPanel/getMoreTickets/gemTicketButton"));
  Frames(1);
  EXPECT_EQ(Scene(), 1);  // two gems buy nothing
  EXPECT_EQ(Record().playerRock, 2);
  Quit();

  // The last free ticket used before midnight: the next day starts again at four, video included.
  Start("2026-12-24T00:01:00.0000000+01:00");
  EXPECT_EQ(Get("GameManager.currentTicketInDay"), 4);
  EXPECT_EQ(Get("event.canWatchAd"), true);
}

TEST_F(EventCalendar, ANoVideoAnswerShowsTheNoVideoPanelAndGrantsNothing) {
  Veteran(kDuring, [&] { Set("GameManager.currentTicketInDay", 0); });
  Start();
  Set("GameManager.currentTicketInDay", 0);
  ads.loaded = false;
  OpenPanel();
  ASSERT_TRUE(Click(kPanel));
  ASSERT_TRUE(Click("PlayCanvas/eventPanel/getMoreTickets/adTicketButton"));
  Frames(2);
  EXPECT_EQ(Scene(), 1);
  auto* noVideo = session->world().ui().Find("PlayCanvas/noVideoPanel");
  ASSERT_NE(noVideo, nullptr);
  EXPECT_TRUE(noVideo->IsVisible());
  EXPECT_EQ(eng::Preferences::GetString("LastDayGetTicketByAd"), "");
}

TEST_F(EventCalendar, ANewEventOrEventsSwitchedOffWipeTheEventsBricksEggsAndPlorts) {
  auto give = [&] {
    Set("GameManager.playerBrick", 40);
    Set("GameManager.eggCount.11", 3);
    Set("GameManager.plortCount.14", 20);
    Set("GameManager.plortCount.3", 7);
  };
  Veteran(kDuring, give);
  // The same event on the next start keeps what belongs to it.
  Start();
  EXPECT_EQ(Record().playerBrick, 40);
  EXPECT_EQ(Record().eggCount[11], 3);
  EXPECT_EQ(Record().plortCount[14], 20);
  Quit();
  // Another start date: a new event, its progress from nothing; other kinds stay.
  remote["eventStartAfterThisDays"] = kStartDays + 1;
  Start();
  EXPECT_EQ(Record().playerBrick, 0);
  EXPECT_EQ(Record().eggCount[11], 0);
  EXPECT_EQ(Record().plortCount[14], 0);
  EXPECT_EQ(Record().plortCount[3], 7);
  EXPECT_EQ(Get("GameManager.eventStartTime"), "2026-12-21T00:00:00.0000001+07:00");
  give();
  Quit();
  // Events switched off: no tickets, no event, progress wiped at every start.
  remote["eventIsOpening"] = false;
  Start();
  EXPECT_EQ(Record().playerBrick, 0);
  EXPECT_EQ(Record().eggCount[11], 0);
  EXPECT_EQ(Record().currentTicketInDay, 0);
  EXPECT_EQ(Get("GameManager.lastDayGetTicket"), "");
  EXPECT_EQ(Get("GameManager.eventStartTime"), "");
  EXPECT_EQ(Get("event.eventIslandShown"), false);
  EXPECT_EQ(Get("event.basePortalShown"), false);
  auto* button = session->world().ui().Find("PlayCanvas/eventButton");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->IsVisible());
}

TEST_F(EventCalendar, AnEventPastItsEndAsksForAReloadWithinTwoHundredFrames) {
  Veteran();
  Start("2026-12-27T12:00:00.0000000+01:00", false);
  EXPECT_EQ(Get("event.reloadShown"), false);
  Frames(201);
  EXPECT_EQ(Get("event.reloadShown"), true);
  auto* reload = session->world().ui().Find("PlayCanvas/reloadPanel");
  ASSERT_NE(reload, nullptr);
  EXPECT_TRUE(reload->IsVisible());
}

TEST_F(EventCalendar, PortalsCarryAPlayerPastTheCoinThresholdBothWaysAndShutTheFarOneForASecond) {
  Veteran(kDuring, [&] { Set("GameManager.playerAllCoin", 6000); });  // exactly 5000 + 1000
  Start();
  ASSERT_EQ(Get("event.basePortalShown"), true);
  ASSERT_EQ(Get("event.eventIslandShown"), true);
  GameController* gc = GameController::Existing();
  ASSERT_TRUE(gc && gc->basePotal && gc->eventIslandPlayerPos);
  const eng::Vec3 portal = gc->basePotal->transform.position();
  auto stepInto = [&](eng::Vec3 at) {
    Exec({{"cmd", "teleport"}, {"x", at.x}, {"z", at.z + 6}});
    Frames(2);
    Exec({{"cmd", "teleport"}, {"x", at.x}, {"z", at.z}});
    Frames(3);
  };
  stepInto(portal);
  EXPECT_EQ(Get("event.islandHere"), "Base");  // the comparison is strict
  Set("GameManager.playerAllCoin", 6001);
  stepInto(portal);
  EXPECT_EQ(Get("event.islandHere"), "EventIsland");
  EXPECT_EQ(Get("GameManager.playerPosition"), "EventIsland");
  const eng::Vec3 arrived = gc->player->transform.position();
  EXPECT_NEAR(arrived.z, gc->eventIslandPlayerPos->transform.position().z, 1.5);
  // The event island's HUD: bricks instead of gems.
  Frames(60);
  EXPECT_TRUE(session->world().ui().Find("PlayCanvas/topRightEvent")->IsVisible());
  // And home again by the event island's portal.
  auto* home = session->world().Find("homePortal");
  ASSERT_NE(home, nullptr);
  stepInto(home->transform.position());
  EXPECT_EQ(Get("event.islandHere"), "Base");
  EXPECT_NEAR(gc->player->transform.position().z, -34, 1.5);
  // The portal at home stays shut for a second after the arrival.
  stepInto(portal);
  EXPECT_EQ(Get("event.islandHere"), "Base");
  Frames(60);
  // A reload of the play scene within the run starts where the player stood.
  stepInto(portal);
  session->world().LoadScene(1);
  Frames(2);
  EXPECT_EQ(Get("event.islandHere"), "EventIsland");
}

TEST_F(EventCalendar, TheEventIslandsMarketBuysOnlyTheEventKindsPlortsAtTheirPrices) {
  Veteran();
  Start();
  GameController* gc = GameController::Existing();
  ASSERT_TRUE(gc && gc->basePotal);
  const eng::Vec3 portal = gc->basePotal->transform.position();
  Exec({{"cmd", "teleport"}, {"x", portal.x}, {"z", portal.z + 6}});
  Frames(2);
  Exec({{"cmd", "teleport"}, {"x", portal.x}, {"z", portal.z}});
  Frames(3);
  ASSERT_EQ(Get("event.islandHere"), "EventIsland");
  auto* market = session->world().Find("Market EventIsland");
  ASSERT_NE(market, nullptr);
  const int held[] = {3, 2, 1, 4};  // air 1, earth 2, fire 2, ice 3 coins each
  for (int k = 0; k < 4; ++k) Record().plortCount[size_t(11 + k)] = held[k];
  Record().plortCount[0] = 5;  // a ranch kind this market does not buy
  const double coins = Record().playerCoin;
  Frames(70);  // the portal behind the player opens again
  const eng::Vec3 at = market->transform.position();
  Exec({{"cmd", "teleport"}, {"x", at.x}, {"z", at.z}});
  Frames(4 * 60);
  for (int k = 11; k <= 14; ++k) EXPECT_EQ(Record().plortCount[size_t(k)], 0) << k;
  EXPECT_EQ(Record().plortCount[0], 5);
  const double m = 1 + gc->slimeKingBonusCoins + gc->fairyBonusCoins;
  EXPECT_NEAR(Record().playerCoin - coins, m * (3 * 1 + 2 * 2 + 1 * 2 + 4 * 3), 1e-3);
}

TEST_F(EventCalendar, TheTreeAndStatueStandOnlyWhenBuiltAndThePortalOnlyWhileEventsRun) {
  remote["eventIsOpening"] = false;
  Veteran();
  Start();
  EXPECT_EQ(Get("event.basePortalShown"), false);
  EXPECT_EQ(Get("event.christmasTreeShown"), false);
  EXPECT_EQ(Get("event.statueShown"), false);
  Set("GameManager.slimeKingBuilded", true);
  Set("GameManager.christmasTreeBuilded", true);
  OpenPlot("0/-20");
  OpenPlot("60/40");
  Quit();
  Start();
  EXPECT_EQ(Get("event.statueShown"), true);
  EXPECT_EQ(Get("event.constructionShown"), false);
  EXPECT_EQ(Get("event.christmasTreeShown"), true);
}

}  // namespace
