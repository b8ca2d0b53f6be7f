// The school's rules: the flocking step of one fish, the choice of the fish that bites, and a
// long run of visits in the real scene.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/random/Random.h"
#include "tests/fishing/fishing_fixture.h"

namespace {

// A bare world with one school of six fish, placed by hand.
struct School : ::testing::Test {
  eng::World world;
  Flock* flock = nullptr;
  std::vector<FlockUnit*> fish;

  void SetUp() override {
    auto* o = world.CreateObject("Flock");
    o->SetActive(false);
    flock = o->AddComponent<Flock>();
    for (int i = 0; i < Flock::kUnits; ++i) {
      auto* f = world.CreateObject("Fish" + std::to_string(i), &o->transform);
      auto* u = f->AddComponent<FlockUnit>();
      u->obstacleMask = 1u << 6;
      u->directionsToCheckWhenAvoidingObstacles = {{1, 0, 1}, {-1, 0, 1}, {1, 0, 0}};
      u->smoothDamp = 0.0001f;  // heading follows the rules at once, so one step shows them
      flock->allUnits.emplace_back(u);
      fish.push_back(u);
    }
    o->SetActive(true);
    world.Frame(1.f / 60);
  }
  // Every fish but the first far away (outside every radius and out of the way).
  void Alone() {
    for (size_t i = 1; i < fish.size(); ++i) {
      fish[i]->transform().SetPosition({100.f + 10 * float(i), 0, 0});
      fish[i]->Sense();
    }
  }
  FlockUnit& First() { return *fish[0]; }
  void Place(FlockUnit& u, eng::Vec3 at, float yaw, float speed) {
    u.transform().SetPosition(at);
    u.transform().SetRotation(eng::Quat::Euler(0, yaw, 0));
    u.speed = speed;
    u.AssignFlock(*flock);
    u.Sense();
  }
};

}  // namespace

TEST_F(School, AFishAloneInsideItsHomeKeepsItsHeadingAndSpeed) {
  Alone();
  Place(First(), {0.5f, 0, 0}, 30, 1.5f);
  for (auto* u : fish) u->AssignFlock(*flock);
  const eng::Vec3 heading = First().transform().forward();
  for (int i = 0; i < 10; ++i) First().MoveUnit(1.f / 60);
  EXPECT_LT(eng::Distance(First().transform().forward(), heading), 1e-3f);
  EXPECT_FLOAT_EQ(First().speed, 1.5f);
  EXPECT_NEAR(eng::Distance(First().transform().position(), {0.5f, 0, 0}), 1.5f * 10 / 60, 1e-3f);
}

TEST_F(School, TheHomePullStartsAtNineTenthsOfItsRadius) {
  Alone();
  const float r = flock->boundsDistance();
  struct Case {
    float x;
    bool pulled;
  } cases[] = {{0.5f * r, false}, {0.89f * r, false}, {0.91f * r, true}, {1.5f * r, true}};
  for (auto& c : cases) {
    Place(First(), {c.x, 0, 0}, 0, 1);
    First().MoveUnit(1.f / 60);
    if (c.pulled) {
      EXPECT_NEAR(First().lastBounds.x, -1, 1e-4) << c.x;
    } else {
      EXPECT_EQ(First().lastBounds.SqrLength(), 0) << c.x;
    }
  }
}

TEST_F(School, NeighboursBehindTheViewConeDoNotAlignIt) {
  Alone();
  Place(First(), {0, 0, 0}, 0, 1);  // looking along +z
  Place(*fish[1], {0, 0, -1.5f}, 90, 1);  // behind, heading along +x
  First().MoveUnit(1.f / 60);
  EXPECT_LT(eng::Distance(First().lastAlignment, {0, 0, 1}), 1e-4f);
  Place(First(), {0, 0, 0}, 180, 1);  // now it looks at the neighbour
  Place(*fish[1], {0, 0, -1.5f}, 90, 1);
  First().MoveUnit(1.f / 60);
  EXPECT_GT(First().lastAlignment.x, 0.1f);
}

TEST_F(School, WithARockAheadTheFirstClearWayWinsAndWhenNoneIsClearTheFarthest) {
  Alone();
  auto wall = [&](const std::string& name, eng::Vec3 at, eng::Vec3 size) {
    auto* o = world.CreateObject(name);
    o->layer = 6;
    o->transform.SetPosition(at);
    o->AddComponent<eng::BoxCollider>(size);
    return o;
  };
  auto* ahead = wall("ahead", {0, 0, 0.8f}, {4, 4, 0.2f});
  world.Frame(1.f / 60);
  flock->GatherObstacles();
  Place(First(), {0, 0, 0}, 0, 1);
  First().MoveUnit(1.f / 60);
  // Forward-right is blocked by the same wall, forward-left too; straight right is clear.
  EXPECT_LT(eng::Distance(First().lastObstacle, {1, 0, 0}), 1e-4f);
  // Right blocked near, the two diagonals blocked farther: the farther diagonal wins.
  wall("right", {0.6f, 0, 0}, {0.2f, 4, 4});
  wall("left", {-1.3f, 0, 0}, {0.2f, 4, 4});
  world.Frame(1.f / 60);
  flock->GatherObstacles();
  Place(First(), {0, 0, 0}, 0, 1);
  First().MoveUnit(1.f / 60);
  const float s = std::sqrt(0.5f);
  EXPECT_LT(eng::Distance(First().lastObstacle, {-s, 0, s}), 1e-3f) << First().lastObstacle.x;
  (void)ahead;
}

TEST_F(School, TheBitingFishIsChosenSevenTimesInTenFromTheFirstThreeAndOnceInTenTheLast) {
  flock->rng = eng::Random(7);
  constexpr int kCasts = 60000;
  std::array<int, 6> counts{};
  for (int i = 0; i < kCasts; ++i) ++counts[size_t(flock->ChoosenFish())];
  const double share[] = {0.7 / 3, 0.7 / 3, 0.7 / 3, 0.1, 0.1, 0.1};
  for (size_t i = 0; i < 6; ++i) {
    const double expected = share[i] * kCasts, sigma = std::sqrt(kCasts * share[i] * (1 - share[i]));
    EXPECT_NEAR(counts[i], expected, 4 * sigma) << "fish " << i << " chosen " << counts[i] << " of " << kCasts;
  }
  // A fish that is not idle is never chosen; the others keep their weights among themselves.
  fish[5]->state = FishState::Caught;
  fish[0]->state = FishState::Bitten;
  counts = {};
  for (int i = 0; i < kCasts; ++i) ++counts[size_t(flock->ChoosenFish())];
  EXPECT_EQ(counts[0], 0);
  EXPECT_EQ(counts[5], 0);
  const double left = 0.7 / 3 * 2 + 0.2;
  for (size_t i : {size_t(1), size_t(2), size_t(3), size_t(4)}) {
    const double p = share[i] / left, expected = p * kCasts, sigma = std::sqrt(kCasts * p * (1 - p));
    EXPECT_NEAR(counts[i], expected, 4 * sigma) << "fish " << i;
  }
}

// Ten game minutes of visits: cast after cast, catch after catch, a new visit when one closes.
// Every frame every fish in the water is checked.
TEST_F(FishingScene, TenMinutesOfVisitsKeepEveryFishInItsHomeMovingAndFinite) {
  OpenFishShop();
  const eng::Vec3 centre = flock->transform().position();
  // The home pull is a steering weight: a fish turning back may swim a little past the home
  // sphere, never farther than the school's reach.
  const float bounds = flock->HomeReach();
  std::vector<eng::Vec3> last(flock->allUnits.size());
  float farthest = 0;
  int frames = 0, visits = 0, catches = 0;
  auto check = [&] {
    for (size_t i = 0; i < flock->allUnits.size(); ++i) {
      FlockUnit* u = flock->allUnits[i].get();
      const eng::Vec3 p = u->transform().position();
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "fish " << i;
      ASSERT_TRUE(std::isfinite(u->speed)) << "fish " << i;
      if (flock->isActive && u->state == FishState::Idle && u->gameObject().activeSelf()) {
        const float d = eng::Distance(p, centre);
        farthest = std::max(farthest, d);
        ASSERT_LE(d, bounds) << "fish " << i << " at frame " << frames;
        ASSERT_GE(u->speed, flock->minSpeed()) << "fish " << i;
        if (last[i].SqrLength() > 0) {
          ASSERT_GT(eng::Distance(p, last[i]), 0.5f * flock->minSpeed() / 60) << "fish " << i;
        }
        last[i] = p;
      } else {
        last[i] = {};
      }
    }
  };
  while (frames < 10 * 60 * 60) {
    if (!panel->IsOpen()) {
      bridge->nextTime = Now();
      OffBridge();
      StartVisit();
      ++visits;
      last.assign(last.size(), eng::Vec3{});
    } else if (panel->IsOfferShown()) {
      ++catches;
      // Now and then a visit is closed early; otherwise it goes on to its sixth fish.
      if (catches % 4 == 0) {
        panel->CloseFishingPanel();
        continue;
      }
      gm->playerRock += gm->playAgainGemsCount;
      panel->FishingAgainUseRock();
    } else if (hook->state == HookState::FishBaited && frames % 3 == 0) {
      Tap();
      frames += 2;
      check();
    }
    Frames(1);
    ++frames;
    check();
    if (HasFatalFailure()) return;
  }
  EXPECT_GE(visits, 5);
  EXPECT_GE(catches, 40);
  EXPECT_GT(farthest, 0.5f * bounds);  // they do roam their home
  std::cout << "visits " << visits << ", catches " << catches << ", farthest " << farthest << " of " << bounds << "\n";
}
