// What the three special slimes share, as tables over the rock, the firefly and the bunny: the
// again offer (by rock, refused with too little and paid exactly once; by video, granted only for
// a finished one), the day's rock allowance at the burst, the refill once the christmas tree
// stands, and what keeps a minigame from starting (the carrot rain; the guide, for the two it
// stops). Each game's own play is in its own file; here a round is played to its burst the
// shortest way the game allows (taps on the rock slime, carrots eaten).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/minigames/BunnySlime.h"
#include "game/minigames/FireflySlime.h"
#include "game/minigames/RockSlime.h"
#include "tests/minigames/minigame_fixture.h"

namespace {
struct Game {
  std::string name;  // "rock", "firefly", "bunny": the panel is "<name>Panel"
  SpecialSlime* slime;
  GameState state;
  std::function<bool()> ready;  // full or hungry, waiting for the player
  bool guideBlocks;
};

struct OffersScene : MinigameScene {
  std::vector<Game> games;
  RockSlime* rock = nullptr;
  FireflySlime* firefly = nullptr;
  BunnySlime* bunny = nullptr;
  void SetUp() override {
    MinigameScene::SetUp();
    rock = Slime<RockSlime>();
    firefly = Slime<FireflySlime>();
    bunny = Slime<BunnySlime>();
    ASSERT_TRUE(rock && firefly && bunny);
    games = {{"rock", rock, GameState::Rock, [this] { return rock->isFullRock; }, true},
             {"firefly", firefly, GameState::Firefly, [this] { return firefly->isHungry; }, false},
             {"bunny", bunny, GameState::Bunny, [this] { return bunny->isHungry; }, true}};
  }
  std::string Panel(const Game& g, const std::string& widget = "") {
    return "PlayCanvas/" + g.name + "Panel" + (widget.empty() ? "" : "/" + widget);
  }
  // Plays the running round to its burst.
  void Finish(const Game& g) {
    if (g.slime == rock) {
      for (int taps = 0; rock->isFullRock && taps < 200; ++taps) Exec({{"cmd", "tap"}, {"x", 540}, {"y", 900}});
    } else if (g.slime == firefly) {
      for (int i = 0; i < FireflySlime::kCarrotsToBurst; ++i) firefly->Eat();
    } else {
      for (int i = 0; i < BunnySlime::kCarrotsToBurst; ++i) bunny->Eat();
      Frames(60);  // the jump bursts it
    }
    Frames(2);
  }
  void BackToPlay() {
    Exec({{"cmd", "teleport"}, {"x", 0}, {"z", 0}});
    Frames(90);
  }
};
}  // namespace

TEST_F(OffersScene, AgainIsPaidOnceByRockOrGrantedOnlyByAFinishedVideo) {
  auto ads = std::make_shared<ScriptedAds>();
  auto served = w().services().ProvideScoped<AdService>(*ads);
  struct Case {
    const char* name;
    const char* button;
    int rock;
    AdResult video;
    bool restarts;
    int rockAfter;
  };
  const Case cases[] = {
      {"too little rock", "againButton", 0, AdResult::Rewarded, false, 0},
      {"exactly the price", "againButton", 1, AdResult::Rewarded, true, 0},
      {"more than the price", "againButton", 4, AdResult::Rewarded, true, 3},
      {"a finished video", "againVideoButton", 2, AdResult::Rewarded, true, 2},
      {"a video closed early", "againVideoButton", 2, AdResult::Closed, false, 2},
      {"no video loaded", "againVideoButton", 2, AdResult::NotLoaded, false, 2},
  };
  gm->playAgainGemsCount = 1;
  CheckRockInDay::CountRockInday(50);  // no rock drops, so the figures are the price alone
  for (const Game& g : games)
    for (const Case& c : cases) {
      SCOPED_TRACE(g.name + ": " + c.name);
      WalkUpTo(*g.slime);
      ASSERT_EQ(gm->gameState, g.state);
      Finish(g);
      ASSERT_TRUE(Shown(Panel(g, "againButton")));
      gm->wallet.Set(Currency::Rock, float(c.rock));
      ads->next = c.video;
      const int videos = ads->shown;
      ASSERT_TRUE(TapWidget(Panel(g, c.button)));
      Frames(2);
      EXPECT_EQ(ads->shown, videos + (std::string(c.button) == "againVideoButton" ? 1 : 0));
      EXPECT_EQ(g.ready(), c.restarts);
      EXPECT_EQ(Shown(Panel(g, "againButton")), !c.restarts);
      EXPECT_EQ(gm->playerRock, c.rockAfter);
      if (c.video == AdResult::NotLoaded && !c.restarts) {
        // The player hears there is none; the offer waits behind that panel.
        EXPECT_TRUE(eng::ui::IsShown(hud->noVideoPanel));
        eng::ui::SetShown(hud->noVideoPanel, false);
      }
      // The extra play's burst ends the game with no second offer; a refused offer is closed.
      if (c.restarts) Finish(g);
      else ASSERT_TRUE(TapWidget(Panel(g, "closeButton")));
      EXPECT_EQ(gm->gameState, GameState::Playing);
      EXPECT_FALSE(Shown(Panel(g)));
      EXPECT_EQ(gm->playerRock, c.rockAfter);
      BackToPlay();
    }
}

// The allowance: at 49 drops today the burst still drops all three (52); at 50 none. With the
// christmas tree built the slime is ready again sooner after its burst.
TEST_F(OffersScene, DailyRockAllowanceAndTheRefillAfterTheTree) {
  for (const Game& g : games) {
    for (int today : {49, 50}) {
      SCOPED_TRACE(g.name + " at " + std::to_string(today));
      CheckRockInDay::CountRockInday(today);
      const int before = gm->playerRock;
      WalkUpTo(*g.slime);
      ASSERT_EQ(gm->gameState, g.state);
      Finish(g);
      EXPECT_EQ(gm->playerRock, before + (today < 50 ? 3 : 0));
      EXPECT_EQ(CheckRockInDay::CountRockInday(), today < 50 ? 52 : 50);
      ASSERT_TRUE(TapWidget(Panel(g, "closeButton")));
      // Closing pays nothing more.
      Frames(400);
      EXPECT_EQ(gm->playerRock, before + (today < 50 ? 3 : 0));
      BackToPlay();
    }
    for (bool tree : {false, true}) {
      SCOPED_TRACE(g.name + (tree ? " with the tree" : " without the tree"));
      gm->christmasTreeBuilded = tree;
      WalkUpTo(*g.slime);
      Finish(g);
      const double wait = g.slime->timeCheck - w().time.time;
      EXPECT_NEAR(wait, tree ? (g.slime == rock ? 120 : 180) : g.slime->refillTime, 2) << "seconds to the refill";
      ASSERT_TRUE(TapWidget(Panel(g, "closeButton")));
      BackToPlay();
    }
    gm->christmasTreeBuilded = false;
  }
}

// Walking up to a ready slime starts nothing while the carrot rain falls, nor while the guide is
// there for the rock and the bunny (the firefly does not wait for it).
TEST_F(OffersScene, TheRainAndTheGuideKeepTheGamesAway) {
  GameController* gc = GameController::Existing();
  for (const Game& g : games)
    for (int blocker = 0; blocker < 2; ++blocker) {
      SCOPED_TRACE(g.name + (blocker == 0 ? ": rain" : ": guide"));
      if (blocker == 0) gc->carrotRain->SetActive(true);
      else gc->indicator.Reset(gc->player.get());
      WalkUpTo(*g.slime);
      const bool blocked = blocker == 0 || g.guideBlocks;
      EXPECT_EQ(gm->gameState, blocked ? GameState::Playing : g.state);
      // no sign asks for the player (the bunny, running from the guide, says it is hungry)
      if (blocker == 0 || g.slime == rock) {
        EXPECT_FALSE(g.slime->showInfo->activeSelf());
      }
      if (blocker == 0) gc->carrotRain->SetActive(false);
      else gc->indicator.Reset();
      if (!blocked) {
        Finish(g);
        ASSERT_TRUE(TapWidget(Panel(g, "closeButton")));
      }
      BackToPlay();
    }
}
