// One panel at a time in the real play scene: a panel asked for while another is up waits its
// turn in the order asked, a request withdrawn before its turn never opens, the game's own flow
// opens one panel over another and gives it back, and notices wait behind panels and each other.
#include <string>
#include <vector>

#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"
#include "game/core/ContentCatalogues.h"
#include "game/retention/MissionController.h"
#include "game/retention/MissionPanelUI.h"
#include "game/seams/HudPanels.h"
#include "game/seams/NavigationPanels.h"
#include "game/ui/RewardPanels.h"
#include "game/ui/ToolShopUI.h"
#include "tests/player/play_fixture.h"

namespace {

// The avatar is chosen and two frames run before a test body starts, so each test begins in the
// play scene past that choice. A missing MissionPanelUI stops SetUp with a fatal failure, which
// lets the tests use missions without a null check.
struct PanelTurns : PlayScene {
  MissionPanelUI* missions = nullptr;
  void SetUp() override {
    PlayScene::SetUp();
    ChooseAvatarByTaps();
    Frames(2);
    missions = eng::FindService<MissionPanelUI>();
    ASSERT_NE(missions, nullptr);
  }
  bool Shown(eng::ui::Widget* w) { return eng::ui::IsShown(w); }
  bool Click(const std::string& path) { return Exec({{"cmd", "click"}, {"widget", "PlayCanvas/" + path}})["ok"].get<bool>(); }
  // Built afresh on each call because the page follows currentMission: mission 2 gives
  // "missionPanel/mission2/", and callers append the widget's name after the slash. With no
  // controller in the scene it falls back on mission 0.
  std::string MissionPage() {
    auto* mc = w().FindObjectOfType<MissionController>(true);
    return "missionPanel/mission" + std::to_string(mc ? mc->currentMission : 0) + "/";
  }
  // Place among the canvas's direct children, which are drawn in that order, so a higher index
  // lies on top. A widget nested deeper gives -1, below all real places.
  int Index(eng::ui::Widget* w) {
    auto& kids = hud->canvas->children();
    for (size_t i = 0; i < kids.size(); ++i)
      if (kids[i].get() == w) return int(i);
    return -1;
  }
};

TEST_F(PanelTurns, PanelsAskedForWhileOneIsUpOpenInTurnAsEachCloses) {
  missions->ShowMissionPanel();
  Frames(1);
  ASSERT_TRUE(missions->IsOpen());
  hud->ShowToolShopPanel();                          // walked onto the shop's door
  eng::Service<NavigationPanels>().ShowRatePanel(false);  // a level reached meanwhile
  Frames(2);
  EXPECT_FALSE(Shown(hud->toolShopPanel));
  EXPECT_FALSE(Shown(hud->ratePanel));
  // Both requests are held by panel name, first asked first, while only the mission panel is
  // visible.
  EXPECT_EQ(hud->WaitingPanels(), (std::vector<std::string>{"toolShopPanel", "ratePanel"}));
  EXPECT_EQ(hud->VisiblePanels(), std::vector<std::string>{"missionPanel"});

  ASSERT_TRUE(Click(MissionPage() + "closeButton"));
  Frames(1);
  ASSERT_TRUE(Shown(hud->toolShopPanel)) << "the first asked opens as the mission panel closes";
  // Compared with the live toolLevel, since the shop was asked for earlier but must show the level
  // at the time it opens.
  EXPECT_EQ(PlayCanvas::TextOf(hud->toolShopUI->levelText), "Level " + std::to_string(gm->toolLevel)) << "filled as it opens";
  EXPECT_FALSE(Shown(hud->ratePanel));
  EXPECT_GT(Index(hud->toolShopPanel), Index(hud->missionButton)) << "drawn over the HUD's buttons";

  ASSERT_TRUE(Click("toolShopPanel/closeButton"));
  Frames(1);
  EXPECT_TRUE(Shown(hud->ratePanel));
  EXPECT_TRUE(hud->WaitingPanels().empty());
}

TEST_F(PanelTurns, AShopLeftBeforeItsTurnDoesNotOpen) {
  missions->ShowMissionPanel();
  Frames(1);
  hud->ShowToolShopPanel();
  hud->WithdrawToolShopPanel();  // the player walked off the door
  // Checked with no frame in between: the withdrawal empties the queue at once, not when the turn
  // comes.
  EXPECT_TRUE(hud->WaitingPanels().empty());
  ASSERT_TRUE(Click(MissionPage() + "closeButton"));
  // A waiting panel opens within one frame of a close in the test above, so three frames would
  // show a request that had survived.
  Frames(3);
  EXPECT_TRUE(hud->VisiblePanels().empty());
}

TEST_F(PanelTurns, TheNoVideoPanelStandsOverItsOfferAndGivesItBack) {
  auto* rewards = w().FindObjectOfType<RewardPanels>(true);
  ASSERT_NE(rewards, nullptr);
  eng::Service<HudPanels>().ShowOpenNewLandPanel();
  Frames(1);
  ASSERT_TRUE(rewards->IsOpenLandPanelOpen());
  eng::Service<NavigationPanels>().NoVideo();  // the offer's video had none
  // No frame runs after NoVideo, so the panel has to open inside the call instead of joining the
  // queue behind the offer.
  EXPECT_TRUE(Shown(hud->noVideoPanel)) << "not behind the offer that asked";
  EXPECT_GT(Index(hud->noVideoPanel), Index(rewards->openLandPanel));
  EXPECT_TRUE(rewards->IsOpenLandPanelOpen());
  ASSERT_TRUE(Click("noVideoPanel/closeButton"));
  Frames(1);
  EXPECT_TRUE(rewards->IsOpenLandPanelOpen()) << "back to the offer";
  EXPECT_TRUE(hud->WaitingPanels().empty());
}

TEST_F(PanelTurns, NoticesWaitBehindAPanelAndOneAnother) {
  missions->ShowMissionPanel();
  Frames(1);
  hud->ShowNotice("Level 4!");
  hud->ShowNotice("You got a Pink slime!");
  hud->ShowNotice("Level 4!");  // the same line once
  Frames(2);
  EXPECT_FALSE(Shown(hud->noticeCard)) << "never over a panel";
  // Three calls leave two entries: the repeated line is dropped while its twin still waits, and
  // the first one keeps its place.
  EXPECT_EQ(hud->WaitingNotices(), (std::vector<std::string>{"Level 4!", "You got a Pink slime!"}));
  ASSERT_TRUE(Click(MissionPage() + "closeButton"));
  Frames(2);
  ASSERT_TRUE(Shown(hud->noticeCard));
  EXPECT_EQ(PlayCanvas::TextOf(hud->noticeText), "Level 4!");
  Frames(60);
  EXPECT_EQ(PlayCanvas::TextOf(hud->noticeText), "Level 4!") << "not cut short by the next";
  // The second notice follows by itself, with no tap, within 240 frames after the 62 already run
  // since the close.
  EXPECT_TRUE(FramesUntil([&] { return PlayCanvas::TextOf(hud->noticeText) == "You got a Pink slime!"; }, 240));
}

// Short of the target the claim looks locked (grey) and a tap says what is left; at the target it
// is green and takes the reward.
TEST_F(PanelTurns, ALockedClaimSaysHowManyAreLeftToSell) {
  auto* mc = w().FindObjectOfType<MissionController>(true);
  ASSERT_NE(mc, nullptr);
  // A reference into the shared mission data, so the writes below are what the panel reads and a
  // claim shows up in m.isTake.
  auto& m = game::MissionData::Instance().missionInfos[size_t(mc->currentMission)];
  // Leaves exactly 99 whatever the target is: a target of 500 would give a count of 401. The "99
  // more to sell" line below depends on it.
  m.count = m.maxValue - 99;
  m.isTake = false;
  missions->ShowMissionPanel();
  Frames(2);
  auto* claim = dynamic_cast<eng::ui::Button*>(w().ui().Find("PlayCanvas/" + MissionPage() + "claimButton"));
  ASSERT_NE(claim, nullptr);
  EXPECT_EQ(claim->sprite, missions->cantComplete);
  EXPECT_EQ(claim->color, eng::ui::Color::Hex(missions->cantCompleteTint));
  // The click must succeed even though the claim is locked: the button still takes the tap, and
  // answers with the hint instead of the reward.
  ASSERT_TRUE(Click(MissionPage() + "claimButton"));
  auto* left = w().ui().Find("PlayCanvas/" + MissionPage() + "leftText");
  ASSERT_TRUE(Shown(left));
  EXPECT_EQ(PlayCanvas::TextOf(left), "99 more to sell");
  EXPECT_FALSE(m.isTake);
  EXPECT_TRUE(FramesUntil([&] { return !Shown(left); }, 200)) << "for a moment";

  // The count changes behind an open panel, so it is closed and shown again to draw the new state.
  // The claim pointer stays good because currentMission, and with it the page, is the same.
  m.count = m.maxValue;
  ASSERT_TRUE(Click(MissionPage() + "closeButton"));
  missions->ShowMissionPanel();
  Frames(2);
  EXPECT_EQ(claim->sprite, missions->canComplete);
  EXPECT_EQ(claim->color, eng::ui::Color::Hex(missions->canCompleteTint));
  ASSERT_TRUE(Click(MissionPage() + "claimButton"));
  EXPECT_TRUE(m.isTake);
  EXPECT_FALSE(Shown(left));
}

}  // namespace
