/*
 * Runs path finding over flat ground made of rectangles, then an agent that walks the paths found
 * there. The plain fixture gives each test a fresh world with an empty area, which the test fills
 * with rectangles before asking for paths, nearest points or membership. The agent fixture builds
 * an L on top of that and steps the world frame by frame, so that the agent's state can be
 * compared with hand-computed lengths and positions. Expected routes are written as the inside
 * corners that a tight path has to touch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavMeshAgent.h"

using namespace eng;

namespace {

float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class NavTest : public ::testing::Test {
 protected:
  World world;
  // The initializer uses world, so world has to stay declared above it.
  NavArea* area = world.CreateObject("ground")->AddComponent<NavArea>();

  // Every leg of the path must stay on the walkable ground.
  void ExpectWalkable(const NavPath& p) {
    // With fewer than two corners the loop below would check no leg and pass. A failed ASSERT
    // leaves only this helper; the calling test goes on.
    ASSERT_GE(p.corners.size(), 2u);
    for (size_t i = 1; i < p.corners.size(); ++i)
      EXPECT_TRUE(area->SegmentOnArea(p.corners[i - 1], p.corners[i])) << "leg " << i;
  }
};

TEST_F(NavTest, PathsGoAroundTheInsideCornersByTheShortestWay) {
  struct Case {
    std::string name;
    std::vector<NavRect> rects;
    Vec3 from, to;
    std::vector<Vec3> via;  // the inside corners the shortest path touches
  } cases[] = {
      {"L of overlapping rectangles", {{0, 0, 10, 2}, {8, 0, 10, 10}}, {1, 0, 1}, {9, 0, 9}, {{8, 0, 2}}},
      {"L of touching rectangles", {{0, 0, 8, 2}, {8, 0, 10, 10}}, {1, 0, 1}, {9, 0, 9}, {{8, 0, 2}}},
      {"L walked the other way", {{0, 0, 8, 2}, {8, 0, 10, 10}}, {9, 0, 9}, {1, 0, 1}, {{8, 0, 2}}},
      {"U", {{0, 0, 2, 10}, {0, 8, 10, 10}, {8, 0, 10, 10}}, {1, 0, 1}, {9, 0, 1}, {{2, 0, 8}, {8, 0, 8}}},
      {"same rectangle", {{0, 0, 10, 10}}, {1, 0, 1}, {9, 0, 7}, {}},
      {"staircase crossed straight", {{0, 0, 4, 4}, {3, 3, 7, 7}, {6, 6, 10, 10}}, {1, 0, 1}, {9, 0, 9}, {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    area->Clear();
    for (auto& r : c.rects) area->AddRect(r);
    NavPath p = area->FindPath(c.from, c.to);
    EXPECT_EQ(p.status, NavPathStatus::Complete);
    ExpectWalkable(p);
    EXPECT_EQ(p.corners.front(), c.from);
    EXPECT_EQ(p.corners.back(), c.to);
    // The expected route is start, inside corners, goal. For the U that is (1,1), (2,8), (8,8),
    // (9,1), with length 7.07 + 6 + 7.07 = 20.14.
    std::vector<Vec3> best{c.from};
    best.insert(best.end(), c.via.begin(), c.via.end());
    best.push_back(c.to);
    NavPath shortest{NavPathStatus::Complete, best};
    EXPECT_NEAR(p.Length(), shortest.Length(), 1e-3f);
    // Length alone would let through extra corners lying on a straight leg; the count rules them
    // out. The staircase must give just its two ends.
    EXPECT_EQ(p.corners.size(), best.size());
  }
}

TEST_F(NavTest, UnreachableGoalsGivePartialPathsToTheNearestReachablePoint) {
  area->AddRect(0, 0, 4, 4);
  area->AddRect(4, 4, 8, 8);  // touches only at a corner: not connected
  NavPath p = area->FindPath({1, 0, 1}, {7, 0, 5});
  EXPECT_EQ(p.status, NavPathStatus::Partial);
  // Clamping the goal (7, 5) to the first rectangle gives (4, 4), the shared corner, so the path
  // ends there and does not slip through to the second one.
  EXPECT_NEAR(Flat(p.corners.back(), {4, 0, 4}), 0, 1e-3f);
  ExpectWalkable(p);

  // Ends off the area are first moved onto it.
  NavPath q = area->FindPath({-3, 0, 1}, {1, 0, 5});
  // The goal (1, 5) is 1 away from the first rectangle and 3 from the second, so it becomes (1,
  // 4). Moving an end onto the area does not make the path Partial.
  EXPECT_EQ(q.status, NavPathStatus::Complete);
  EXPECT_EQ(q.corners.front(), (Vec3{0, 0, 1}));
  EXPECT_EQ(q.corners.back(), (Vec3{1, 0, 4}));

  area->Clear();
  // With no rectangles there is no point to move the ends to, hence Invalid and not Partial.
  EXPECT_EQ(area->FindPath({0, 0, 0}, {1, 0, 1}).status, NavPathStatus::Invalid);
}

TEST_F(NavTest, OnAreaAndSampling) {
  area->AddRect(0, 0, 10, 2, 0.5f);
  int plot = area->AddRect(8, 2, 10, 10, 0.5f);
  // For (5, 6) the strip is 4 away and the plot 3, so a limit of 2 finds nothing and 3.5 finds (8,
  // 6). For (-2, 3.5, 1) the distance is sqrt(2² + 3²) = 3.6, which a limit of 3 rejects although
  // the point is only 2 away on the ground plane.
  struct Case {
    Vec3 p;
    float maxDistance;
    bool on, found;
    Vec3 nearest;
  } cases[] = {
      {{5, 0.5f, 1}, 1, true, true, {5, 0.5f, 1}},
      {{10, 0, 10}, 1, true, true, {10, 0.5f, 10}},   // edges count as on
      {{5, 0.5f, 3}, 1.5f, false, true, {5, 0.5f, 2}},
      {{5, 0.5f, 6}, 2, false, false, {}},
      {{5, 0.5f, 6}, 3.5f, false, true, {8, 0.5f, 6}},
      {{-2, 3.5f, 1}, 5, false, true, {0, 0.5f, 1}},  // distance counts height too
      {{-2, 3.5f, 1}, 3, false, false, {}},
  };
  for (auto& c : cases) {
    EXPECT_EQ(area->IsOnArea(c.p), c.on) << c.p.x << "," << c.p.z;
    // The odd start value shows that a failed search leaves the output untouched.
    Vec3 out{-99, -99, -99};
    EXPECT_EQ(area->SamplePosition(c.p, c.maxDistance, out), c.found) << c.p.x << "," << c.p.z;
    EXPECT_EQ(out, (c.found ? c.nearest : Vec3{-99, -99, -99}));
  }
  // A plot closing takes its ground away.
  EXPECT_TRUE(area->RemoveRect(plot));
  EXPECT_FALSE(area->RemoveRect(plot));
  EXPECT_FALSE(area->IsOnArea({9, 0, 9}));
}

TEST_F(NavTest, CurrentAreaIsTheSceneComponent) {
  EXPECT_EQ(NavArea::Current(), area);
  world.Destroy(&area->gameObject());
  // Destroy takes effect at the end of a frame, so without this step the area would still be
  // current.
  world.Frame(0.02f);
  EXPECT_EQ(NavArea::Current(), nullptr);
  NavArea* arena = world.CreateObject("arena")->AddComponent<NavArea>();
  EXPECT_EQ(NavArea::Current(), arena);
}

class AgentTest : public NavTest {
 protected:
  NavMeshAgent* agent = nullptr;
  void SetUp() override {
    area->AddRect(0, 0, 10, 2);
    area->AddRect(8, 0, 10, 10);
    GameObject* slime = world.CreateObject("slime");
    slime->transform.localPosition = {1, 0, 1};
    agent = slime->AddComponent<NavMeshAgent>();
    agent->stoppingDistance = 0.5f;
    world.Frame(1 / 60.f);  // started
  }
  Vec3 Pos() const { return agent->transform().position(); }
};

TEST_F(AgentTest, WalksTheLPathAndStopsAtTheStoppingDistance) {
  Vec3 goal{9, 0, 9};
  ASSERT_TRUE(agent->SetDestination(goal));
  EXPECT_TRUE(agent->hasPath());
  EXPECT_FALSE(agent->pathPending());
  // The shortest path bends at the inside corner (8, 2), giving two legs of 7.07 each.
  EXPECT_NEAR(agent->remainingDistance(), std::hypot(7.f, 1.f) + std::hypot(1.f, 7.f), 1e-3f);
  float topSpeed = 0;
  for (int i = 0; i < 600; ++i) {
    world.Frame(1 / 60.f);
    ASSERT_TRUE(area->IsOnArea(Pos())) << "frame " << i;
    ASSERT_LE(agent->velocity().Length(), agent->speed + 1e-4f);
    topSpeed = std::max(topSpeed, agent->desiredVelocity().Length());
  }
  // The per-frame check is only an upper bound, which an agent that crawls would meet too; this
  // one proves that full speed is reached.
  EXPECT_NEAR(topSpeed, agent->speed, 1e-3f);
  // The last leg is straight, so the distance left along the path equals the straight distance to
  // the goal.
  EXPECT_NEAR(Flat(Pos(), goal), agent->stoppingDistance, 0.01f);
  EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance + 1e-3f);
  EXPECT_EQ(agent->velocity(), (Vec3{}));
  EXPECT_EQ(agent->desiredVelocity(), (Vec3{}));
  // It faces the way it walked last: up the long leg, toward +z.
  Vec3 f = agent->transform().forward();
  EXPECT_GT(f.z, 0.95f);
}

TEST_F(AgentTest, StoppedDisabledAndOffAreaAgentsDoNotWalk) {
  agent->SetDestination({9, 0, 1});
  agent->isStopped = true;
  for (int i = 0; i < 30; ++i) world.Frame(1 / 60.f);
  EXPECT_EQ(Pos(), (Vec3{1, 0, 1}));
  // Stopping only pauses the walk and keeps the path, whereas disabling the agent below drops it.
  EXPECT_TRUE(agent->hasPath());
  agent->isStopped = false;

  agent->SetEnabled(false);  // as the minigames do while they hold the slime
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  EXPECT_FALSE(agent->SetDestination({9, 0, 1}));
  agent->SetEnabled(true);
  EXPECT_TRUE(agent->isOnNavMesh());

  agent->transform().SetPosition({5, 0, 6});  // thrown off the ground
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({9, 0, 1}));
  // The point (5, 3) is 1 from the strip and gets moved onto its edge at z = 2. The later (5, 8)
  // is 3 from the nearest ground, and that warp is refused.
  EXPECT_TRUE(agent->Warp({5, 0, 3}));
  EXPECT_EQ(Pos(), (Vec3{5, 0, 2}));
  EXPECT_TRUE(agent->SetDestination({9, 0, 1}));
  EXPECT_FALSE(agent->Warp({5, 0, 8}));
}

TEST_F(AgentTest, PlansAgainWhenTheGroundChanges) {
  // 2 is the id of the second rectangle added in SetUp, so just the strip from z 0 to 2 remains.
  area->RemoveRect(2);
  // The goal lies off the area: the agent heads for the nearest point of it.
  ASSERT_TRUE(agent->SetDestination({9, 0, 9}));
  EXPECT_EQ(agent->destination(), (Vec3{9, 0, 2}));
  for (int i = 0; i < 30; ++i) world.Frame(1 / 60.f);
  area->AddRect(8, 2, 10, 10);  // the plot opens while it walks
  for (int i = 0; i < 600; ++i) world.Frame(1 / 60.f);
  // No second SetDestination was made: the agent has kept the goal it was asked for, not just the
  // moved one at (9, 2), and plans toward it once the new ground joins the strip.
  EXPECT_EQ(agent->destination(), (Vec3{9, 0, 9}));
  EXPECT_NEAR(Flat(Pos(), {9, 0, 9}), agent->stoppingDistance, 0.01f);
}

}  // namespace
