// The walking shot looks ahead of the player, and toward the plot being paid for.
#include "game/player/CameraController.h"
#include "game/ranch/Shop.h"
#include "tests/player/play_fixture.h"

namespace {

using CameraLeadTest = PlayScene;

TEST_F(CameraLeadTest, TheShotLeadsTheWalkAndTurnsToThePlotBeingPaidFor) {
  auto* lead = w().FindObjectOfType<CameraLead>(true);
  ASSERT_NE(lead, nullptr);
  Frames(30);
  EXPECT_LT(lead->lead.Length(), 0.3f) << "standing still, the shot frames the player";
  // Walking south, then west: the framed point runs ahead each way.
  w().input.QueueJoystick({0, -1});
  Frames(90);
  EXPECT_LT(lead->lead.z, -2.f);
  EXPECT_NEAR(lead->lead.x, 0, 0.5f);
  w().input.QueueJoystick({-1, 0});
  Frames(90);
  EXPECT_LT(lead->lead.x, -2.f);
  w().input.QueueJoystick({0, 0});
  Frames(120);
  EXPECT_LT(lead->lead.Length(), 0.5f) << "it comes back when the player stops";
  // Paying for the market plot east of the start: the point moves toward it.
  Exec({{"cmd", "teleport"}, {"x", 8.8}, {"z", 0}});
  ASSERT_TRUE(FramesUntil([&] { return collision->isBuyingLandByCoin; }, 120));
  EXPECT_GT(lead->Wanted().x, 4.f);  // half way to the plot's middle, its sign
  float before = lead->lead.x;
  Frames(8);
  EXPECT_GT(lead->lead.x, before + 0.3f);
}

}  // namespace

namespace {

using StallPosts = PlayScene;

// Walking into a market stall's corner post stops the player; the way in between the posts to
// the counter stays open.
TEST_F(StallPosts, APostStopsThePlayerAndTheStallStaysOpen) {
  Shop* market = Market("Market 20/0");
  ASSERT_NE(market, nullptr);
  LandById("20/0")->OnLandOpen();
  Frames(180);  // the plot and its stall grow in
  eng::Vec3 m = market->transform().position();
  // The front post on the east: the one farthest along the stall's front, east of its middle.
  eng::Vec3 post = m, front = market->transform().rotation() * eng::Vec3(0, 0, 1);
  for (auto* c : market->transform().children())
    if (c->gameObject().name == "Post") {
      eng::Vec3 p = c->position();
      if (p.x > m.x && Dot(p - m, front) > Dot(post - m, front)) post = p;
    }
  ASSERT_NE(post.x, m.x);
  // Along the line of the front posts, from outside the stall's east side, heading west.
  Exec({{"cmd", "teleport"}, {"x", post.x + 2.5f}, {"z", post.z}});
  Frames(3);
  auto r = Exec({{"cmd", "walk_to"}, {"x", post.x - 2.5f}, {"z", post.z}, {"timeout", 240}});
  EXPECT_FALSE(r["arrived"]) << r;
  EXPECT_GT(Pos().x, post.x) << "stopped at the post";
  // Straight in from the front between the posts: the counter is reached.
  eng::Vec3 out = m + front * 6, in = m + front * 1;
  Exec({{"cmd", "teleport"}, {"x", out.x}, {"z", out.z}});
  Frames(3);
  r = Exec({{"cmd", "walk_to"}, {"x", in.x}, {"z", in.z}, {"timeout", 240}});
  EXPECT_TRUE(r["arrived"]) << r;
}

}  // namespace
