#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/common/StatePaths.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Renderable.h"
#include "engine/ui/PanelKit.h"
#include "game/minigames/RockSlime.h"
#include "tests/minigames/minigame_fixture.h"

using nlohmann::json;

namespace {
struct RockScene : MinigameScene {
  RockSlime* rock = nullptr;
  void SetUp() override {
    MinigameScene::SetUp();
    rock = Slime<RockSlime>();
    ASSERT_NE(rock, nullptr);
  }
  // Taps the screen until the slime is empty; the taps taken.
  int TapUntilEmpty(int limit = 200) {
    int taps = 0;
    while (rock->isFullRock && taps < limit) {
      Exec({{"cmd", "tap"}, {"x", 540}, {"y", 900}});
      ++taps;
    }
    return taps;
  }
};
}  // namespace

// The whole minigame: walked up to when full, tapped empty, the again offer, one extra play,
// and its end; plorts and rock are in the record at the explosion, before anything flies.
TEST_F(RockScene, APlayTapsThePlortsOutPaysAtTheBurstAndOffersOneExtraPlay) {
  CheckRockInDay::CountRockInday(0);
  WalkUpTo(*rock);
  ASSERT_EQ(gm->gameState, GameState::Rock);
  EXPECT_TRUE(Shown("PlayCanvas/rockPanel/rockTapImage"));
  EXPECT_FALSE(Shown("PlayCanvas/rockPanel/againButton"));
  const int plorts = rock->plortCount;
  EXPECT_GE(plorts, 5);
  EXPECT_LE(plorts, 10);
  const int purpleBefore = gm->plortCount[3], rockBefore = gm->playerRock;
  int taps = TapUntilEmpty();
  EXPECT_GE(taps, plorts);
  EXPECT_EQ(gm->plortCount[3], purpleBefore + plorts);
  EXPECT_EQ(gm->playerRock, rockBefore + 3);
  EXPECT_EQ(CheckRockInDay::CountRockInday(), 3);
  EXPECT_TRUE(Shown("PlayCanvas/rockPanel/againButton"));
  EXPECT_FALSE(Shown("PlayCanvas/rockPanel/rockTapImage"));
  // Taps between the explosion and a choice do nothing.
  Exec({{"cmd", "tap"}, {"x", 540}, {"y", 900}});
  EXPECT_EQ(gm->plortCount[3], purpleBefore + plorts);

  // Again, paid with the rock just won: exactly one rock goes.
  gm->playAgainGemsCount = 1;
  const int held = gm->playerRock;
  ASSERT_TRUE(TapWidget("PlayCanvas/rockPanel/againButton"));
  EXPECT_EQ(gm->playerRock, held - 1);
  Frames(2);
  EXPECT_TRUE(rock->isFullRock);
  const int second = rock->plortCount;
  TapUntilEmpty();
  // The extra play's explosion ends the minigame at once.
  EXPECT_EQ(gm->gameState, GameState::Playing);
  EXPECT_FALSE(Shown("PlayCanvas/rockPanel"));
  EXPECT_EQ(gm->plortCount[3], purpleBefore + plorts + second);
  EXPECT_EQ(gm->playerRock, held - 1 + 3);
  EXPECT_EQ(CheckRockInDay::CountRockInday(), 6);
  // The waiting plorts fly after the close and add nothing more on landing.
  Frames(400);
  EXPECT_EQ(gm->plortCount[3], purpleBefore + plorts + second);
  EXPECT_EQ(gm->playerRock, held - 1 + 3);
  EXPECT_EQ(hud->RockInFlight(), 0);
  EXPECT_EQ(PlayCanvas::TextOf(hud->rockText), std::to_string(gm->playerRock));
  // Empty, it runs from the player instead.
  EXPECT_FALSE(rock->isFullRock);
  auto events = Exec({{"cmd", "events"}});
  std::string all = events.dump();
  EXPECT_NE(all.find("GAME_PlayRock"), std::string::npos);
  EXPECT_NE(all.find("RockAgain"), std::string::npos);
}

// On a desktop the space bar taps (once a press, however long held); while the minigame has the
// screen the stick and the buttons of walking play stand aside, and come back after it. The page
// sees the hit in the frame's record: the animator's state by its place in the look's list.
TEST_F(RockScene, TheSpaceBarTapsTheWalkingButtonsStandAsideAndTheHitGoesToThePage) {
  const char* walking[] = {"PlayCanvas/joystick", "PlayCanvas/minimapButton", "PlayCanvas/settingButton"};
  std::map<std::string, bool> before;
  for (const char* p : walking) before[p] = Shown(p);
  EXPECT_TRUE(before["PlayCanvas/minimapButton"] && before["PlayCanvas/settingButton"]);
  WalkUpTo(*rock);
  ASSERT_EQ(gm->gameState, GameState::Rock);
  for (const char* p : walking) EXPECT_FALSE(Shown(p)) << p;
  RenderStream stream;
  auto record = [&] {
    stream.Update(w());
    for (const auto& r : stream.records())
      if (r.id == int32_t(rock->gameObject().GetComponent<eng::Renderable>()->id().index)) return r;
    ADD_FAILURE() << "the rock slime is not drawn";
    return RenderStream::Record{};
  };
  EXPECT_EQ(record().animState, 0);  // Idle
  json look;
  for (const auto& o : stream.changedLooks())
    if (o["id"] == rock->gameObject().GetComponent<eng::Renderable>()->id().index) look = o;
  EXPECT_EQ(look.value("anim", json()), json::array({"Idle", "Hit"}));
  const int purple = gm->plortCount[3];
  Exec({{"cmd", "key"}, {"code", 32}, {"down", true}});
  Frames(1);
  EXPECT_EQ(rock->animator->CurrentState(), "Hit");
  const auto hit = record();
  EXPECT_EQ(hit.animState, 1);
  EXPECT_GT(hit.animTime, 0.f);
  EXPECT_LT(hit.animTime, 0.25f);
  Frames(20);  // still held: no more taps
  EXPECT_EQ(rock->animator->CurrentState(), "Idle");
  Exec({{"cmd", "key"}, {"code", 32}, {"down", false}});
  int presses = 1;
  while (rock->isFullRock && presses < 200) {
    Exec({{"cmd", "key"}, {"code", 32}, {"down", true}});
    Frames(1);
    Exec({{"cmd", "key"}, {"code", 32}, {"down", false}});
    Frames(1);
    ++presses;
  }
  EXPECT_FALSE(rock->isFullRock);
  EXPECT_GT(gm->plortCount[3], purple);
  ASSERT_TRUE(TapWidget("PlayCanvas/rockPanel/closeButton"));
  Frames(60);
  for (const char* p : walking) EXPECT_EQ(Shown(p), before[p]) << p;
}
