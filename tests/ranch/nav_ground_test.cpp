// The ground the workers (and walking slimes) find their way on: the open plots, and more of
// them as plots open.
#include "engine/nav/NavArea.h"
#include "game/ranch/RanchNavGround.h"
#include "tests/player/play_fixture.h"

namespace {

using NavGround = PlayScene;

TEST_F(NavGround, TheWalkableAreaIsTheOpenPlotsAndGrowsAsOneOpens) {
  auto* ground = w().FindObjectOfType<RanchNavGround>(true);
  ASSERT_NE(ground, nullptr);
  eng::NavArea* area = ground->area.get();
  ASSERT_NE(area, nullptr);
  int open = 0;
  for (auto* l : w().FindObjectsOfType<Land>(true)) open += l->landInfo && Land::IsOpen(l->landInfo->landIndex);
  EXPECT_EQ(ground->openPlots(), open);
  EXPECT_TRUE(area->IsOnArea({0, 0, 0}));
  EXPECT_FALSE(area->IsOnArea({0, 0, 20}));  // the corral plot north of the start, for sale

  Land* plot = LandById("0/20");
  ASSERT_NE(plot, nullptr);
  plot->OnLandOpen();
  Frames(2);
  EXPECT_EQ(ground->openPlots(), open + 1);
  EXPECT_TRUE(area->IsOnArea({0, 0, 20}));
  EXPECT_TRUE(area->SegmentOnArea({0, 0, 0}, {0, 0, 25}));
  EXPECT_FALSE(area->SegmentOnArea({0, 0, 0}, {0, 0, 35}));  // the plot after it is still closed
}

}  // namespace
