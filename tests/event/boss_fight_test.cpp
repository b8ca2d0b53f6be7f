// The boss fight scene played from the event panel: a fight won by aiming the stick at the boss,
// one lost, the eggs it drops and the way back to the event island.
#include "tests/event/event_fixture.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/UiSystem.h"
#include "game/event/bossfight/EggDraw.h"
#include "game/event/bossfight/EventGameController.h"
#include "game/event/bossfight/GunBossEvent.h"
#include "game/event/bossfight/SlimeBossEvent.h"
#include "game/core/GameController.h"

using nlohmann::json;

namespace {

struct BossFight : EventRuns {
  void EnterFight() {
    Veteran();
    Start();
    ASSERT_TRUE(Click("PlayCanvas/eventButton"));
    Frames(2);
    ASSERT_TRUE(Click("PlayCanvas/eventPanel/currentEvent/playButton"));
    Frames(2);
    ASSERT_EQ(Scene(), 2);
  }
  // Pushes the stick toward the boss, as a thumb correcting the aim would.
  void Aim() {
    json f = Get("event.fight");
    float yaw = f.value("aimYawError", 0.f), pitch = f.value("aimPitchError", 0.f);
    Exec({{"cmd", "joystick"}, {"x", std::clamp(yaw / 8, -1.f, 1.f)}, {"y", std::clamp(-pitch / 8, -1.f, 1.f)}});
  }
  bool FightUntil(const char* field, int frames, bool aim) {
    for (int i = 0; i < frames; i += 5) {
      if (Get(std::string("event.fight.") + field) == true) return true;
      if (aim) Aim();
      Frames(5);
    }
    return false;
  }
  int EventEggs() {
    int n = 0;
    for (int k = 11; k <= 14; ++k) n += Record().eggCount[size_t(k)];
    return n;
  }
};

TEST_F(BossFight, AFightWonByAimingDropsThreeEggsOfTheTableAndLeadsBackToTheEventIsland) {
  EnterFight();
  EXPECT_EQ(Get("event.fight.getReadyShown"), true);
  EXPECT_EQ(Get("event.fight.playing"), false);
  EXPECT_EQ(Get("GameManager.gameState"), "BossEvent");
  EXPECT_EQ(session->world().audio().music().clip(), "bossBattle");
  ASSERT_TRUE(Click("BossCanvas/getReadyPanel/card/readyButton"));
  // The countdown: 3, 2, 1 over two seconds, then the gun fires on its own.
  Frames(30);
  EXPECT_TRUE(session->world().ui().Find("BossCanvas/ready3UI")->IsVisible());
  EXPECT_EQ(Get("event.fight.playing"), false);
  Frames(100);
  EXPECT_EQ(Get("event.fight.playing"), true);
  EXPECT_EQ(Get("event.fight.slimesLeft"), 8);
  const int eggsBefore = EventEggs();
  ASSERT_TRUE(FightUntil("won", 60 * 90, true)) << Get("event.fight").dump();
  EXPECT_EQ(Get("event.fight.bossHp"), 0);
  EXPECT_GE(Get("event.fight.bossHits").get<int>(), 5);
  EXPECT_EQ(EventEggs(), eggsBefore + 3);
  for (auto& e : Get("event.fight.eggs")) EXPECT_TRUE(e.get<int>() >= 0 && e.get<int>() < 4) << e;
  Frames(2 * 60 + 2);
  EXPECT_EQ(Get("event.fight.playing"), false);
  EXPECT_EQ(Get("event.fight.winShown"), true);
  EXPECT_EQ(Get("event.fight.loseShown"), false);
  Frames(60 * 2);
  EXPECT_EQ(Get("event.fight.results.eggsShown"), true);
  // Back: the play scene on the event island, with the eggs for the event corrals.
  ASSERT_TRUE(Click("BossCanvas/endFightPanel/goToFarmButton"));
  Frames(5);
  ASSERT_EQ(Scene(), 1);
  Exec({{"cmd", "tap"}});
  Frames(2);
  EXPECT_EQ(Get("event.islandHere"), "EventIsland");
  EXPECT_EQ(EventEggs(), eggsBefore + 3);
  EXPECT_EQ(session->world().audio().music().clip(), "music");
}

TEST_F(BossFight, AHerdEatenToTheLastLosesWithoutEggsAndPlayAgainSpendsATicket) {
  EnterFight();
  const int eggsBefore = EventEggs();
  if (auto* c = EventGameController::Existing()) c->gun->SetEnabled(false);  // a player who never hits
  ASSERT_TRUE(Click("BossCanvas/getReadyPanel/card/readyButton"));
  ASSERT_TRUE(FightUntil("lost", 60 * 300, false)) << Get("event.fight").dump();
  EXPECT_EQ(Get("event.fight.slimesLeft"), 0);
  EXPECT_EQ(Get("event.fight.loseShown"), true);
  EXPECT_EQ(Get("event.fight.winShown"), false);
  EXPECT_EQ(Get("event.fight.bossHp"), 100);
  EXPECT_EQ(EventEggs(), eggsBefore);
  const int tickets = Record().currentTicketInDay;
  ASSERT_TRUE(Click("BossCanvas/endFightPanel/playAgainButton"));
  Frames(2);
  EXPECT_EQ(Record().currentTicketInDay, tickets - 1);
  EXPECT_EQ(Get("event.fight.getReadyShown"), true);  // a fresh fight
  // With no ticket left the offer shows; its video comes from the primary network.
  EventGameController::Existing()->Lose();
  Record().currentTicketInDay = 0;
  ASSERT_TRUE(Click("BossCanvas/endFightPanel/playAgainButton"));
  EXPECT_EQ(Get("event.fight.results.getMoreTicketsShown"), true);
  ads.loaded = false;
  ASSERT_TRUE(Click("BossCanvas/endFightPanel/getMoreTickets/adTicketButton"));
  EXPECT_EQ(Get("event.fight.results.noVideoShown"), true);
  EXPECT_EQ(Scene(), 2);
}

// The three drops of a kill over many kills, against the table's weights (40, 30, 20, 10): each
// count lies within four standard deviations of its expectation.
TEST_F(BossFight, TheEggsOfManyKillsFollowTheTablesWeights) {
  EnterFight();
  constexpr int kKills = 400;
  std::array<int, 4> counts{};
  const auto& table = EventGameController::Existing()->EggTable().eggInfos;
  ASSERT_EQ(table.size(), 4u);
  for (int kill = 0; kill < kKills; ++kill) {
    auto* c = EventGameController::Existing();
    ASSERT_NE(c, nullptr);
    c->boss->TakeDamage(1000);
    for (const char* key : {"egg1", "egg2", "egg3"}) counts.at(size_t(eng::Preferences::GetInt(key, 0))) += 1;
    session->world().LoadScene(2);
    Frames(1);
  }
  float sum = 0;
  for (auto& e : table) sum += e.dropRateFromBossKill;
  const double n = 3.0 * kKills;
  for (size_t i = 0; i < 4; ++i) {
    const double p = table[i].dropRateFromBossKill / sum;
    const double sd = std::sqrt(n * p * (1 - p));
    EXPECT_NEAR(counts[i], n * p, 4 * sd) << "egg " << i;
  }
}

TEST(EggDraw, TheRollWalksTheWeightsAndNeverPassesTheLastKind) {
  const float w[] = {60, 30, 10};
  struct Case {
    float roll;
    int kinds, egg;
  } cases[] = {{1, 3, 0}, {60, 3, 0}, {60.01f, 3, 1}, {90, 3, 1}, {90.5f, 3, 2}, {100, 3, 2},
               {95, 2, 1}, {70, 2, 1}, {30, 2, 0}, {100, 1, 0}};
  for (auto& c : cases) EXPECT_EQ(DrawEggIndex(w, c.kinds, c.roll), c.egg) << c.roll << " with " << c.kinds;
  // A table whose weights sum below 1 still draws within it; a negative or NaN weight counts as 0.
  const float tiny[] = {0.25f, 0.5f};
  EXPECT_EQ(RollLow(WeightSum(tiny)), 0);
  EXPECT_EQ(DrawEggIndex(tiny, 2, 0.6f), 1);
  const float odd[] = {-5, std::nanf(""), 10};
  EXPECT_FLOAT_EQ(WeightSum(odd), 10);
  EXPECT_EQ(DrawEggIndex(odd, 3, 5), 2);
}

// Going to the fight and back a hundred times leaves the world as it was.
TEST_F(BossFight, AHundredTripsToTheFightAndBackLeaveTheObjectAndComponentCountsAlone) {
  EnterFight();
  auto& world = session->world();
  auto trip = [&] {
    world.LoadScene(1);
    Frames(3);
    world.LoadScene(2);
    Frames(3);
  };
  trip();
  const size_t objects = world.LiveObjectCount(), components = world.LiveComponentCount();
  for (int i = 0; i < 100; ++i) trip();
  EXPECT_EQ(world.LiveObjectCount(), objects);
  EXPECT_EQ(world.LiveComponentCount(), components);
}

}  // namespace
