// The gun's help at a corral: with the stick left alone the player turns toward the pen's hungry
// slimes or its plorts (those within a cone around its facing first), a carrot that would land
// outside the pen is not fired, and a pushed stick turns the player its own way.
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/PoolManager.h"
#include "game/player/AimHelp.h"
#include "game/ranch/Carrot.h"
#include "game/ranch/GiftSlime.h"
#include "game/ranch/HatchableEgg.h"
#include "game/ranch/Plort.h"
#include "game/ranch/Slime.h"
#include "game/scenes/RanchPrefabs.h"
#include "tests/player/play_fixture.h"

namespace {

using eng::Vec3;

TEST(AimGeometry, PickTakesTheNearestTargetWithinTheCone) {
  const Vec3 at{0, 0, 0}, north{0, 0, 1};
  struct Case {
    std::vector<Vec3> targets;
    std::optional<Vec3> picked;
  } cases[] = {
      {{}, std::nullopt},
      {{{0, 0, 3}}, Vec3{0, 0, 3}},
      {{{0, 0, -3}}, std::nullopt},              // behind
      {{{3, 0, 0.5f}}, std::nullopt},            // 80 degrees off: outside a 75 degree cone...
      {{{3, 0, 1.2f}}, Vec3{3, 0, 1.2f}},        // ...68 degrees: inside
      {{{0, 0, 4}, {1, 0, 1}}, Vec3{1, 0, 1}},   // the nearer of two
      {{{0, 0, -1}, {0, 0, 5}}, Vec3{0, 0, 5}},  // the nearer one behind is not taken
  };
  for (const Case& c : cases) {
    std::optional<Vec3> p = aim::Pick(at, north, c.targets);
    ASSERT_EQ(p.has_value(), c.picked.has_value()) << c.targets.size();
    if (p) {
      EXPECT_NEAR((*p - *c.picked).Length(), 0, 1e-5f);
    }
  }
  EXPECT_NEAR(aim::TurnTo(at, north, {1, 0, 0}), 90, 1e-3f);
  EXPECT_NEAR(aim::TurnTo(at, north, {-1, 0, 1}), -45, 1e-3f);
}

TEST(AimGeometry, ACarrotLandsInThePenOnlyWhenItsFlightCrossesTheFloor) {
  const Vec3 centre{10, 0, 10};
  const float half = 2.6f, reach = 3.6f;
  struct Case {
    Vec3 muzzle, direction;
    bool lands;
  } cases[] = {
      {{10, 0, 6.5f}, {0, 0, 1}, true},     // at the south fence, facing in
      {{10, 0, 6.5f}, {0, 0, -1}, false},   // facing out
      {{10, 0, 6.5f}, {1, 0, 0}, false},    // along the fence, outside it
      {{10, 0, 3.5f}, {0, 0, 1}, false},    // too far out: comes down before the fence
      {{10, 0, 10}, {1, 0, 0}, true},       // inside, toward a fence that sends it back
      {{6.5f, 0, 6.5f}, {1, 0, 1}, true},   // from the corner, across
      {{6.5f, 0, 6.5f}, {-1, 0, 1}, false}, // from the corner, away
      {{11.8f, 0, 6.5f}, {0.5f, 0, 1}, false},  // grazing the south-east corner
  };
  for (const Case& c : cases)
    EXPECT_EQ(aim::LandsInPen(c.muzzle, c.direction, centre, half, reach), c.lands)
        << c.muzzle.x << "," << c.muzzle.z << " toward " << c.direction.x << "," << c.direction.z;
}

struct AimHelp : PlayScene {
  Farm* farm = nullptr;
  Vec3 centre;
  void SetUp() override {
    PlayScene::SetUp();
    farm = CorralById("0/0");
    ASSERT_NE(farm, nullptr);
    centre = farm->transform().position();
    for (auto* egg : farm->gameObject().GetComponentsInChildren<HatchableEgg>()) egg->gameObject().SetActive(false);
  }
  eng::GameObject* Put(const eng::Prefab& kind, eng::Transform& container, Vec3 at) {
    eng::GameObject* o = PoolManager::Instance()->Spawn(&kind, &container, {}, {});
    if (o) o->transform.SetPosition(at);
    return o;
  }
  // South of the pen, outside its fence, facing `yaw` degrees from north.
  void StandSouth(float yaw) {
    Exec({{"cmd", "teleport"}, {"x", centre.x}, {"z", centre.z - RanchPrefabs::kCorralHalfSize - 1.2f}});
    Frames(2);
    player->transform().SetRotation(eng::Quat::Euler(0, yaw, 0));
  }
  float Yaw() const { return player->transform().rotation().Yaw(); }
  int CarrotsOutside() {
    int n = 0;
    const float edge = RanchPrefabs::kCorralHalfSize + 0.3f;
    for (auto* c : w().FindObjectsOfType<Carrot>(false)) {
      Vec3 p = c->transform().position();
      if (std::fabs(p.x - centre.x) > edge || std::fabs(p.z - centre.z) > edge) ++n;
    }
    return n;
  }
};

TEST_F(AimHelp, AShotLeftAloneTurnsToTheSlimeAndKeepsEveryCarrotInThePen) {
  farm->farmInfo->farmState = static_cast<int>(FarmState::OneSlime);
  eng::GameObject* o = Put(RanchPrefabs::Slime1(0), farm->transform(), centre + Vec3(1.2f, 0.1f, 0.5f));
  ASSERT_NE(o, nullptr);
  Slime* slime = o->GetComponent<Slime>();
  Frames(40);
  // Facing 60 degrees west of the slime: the aim turns the player onto it.
  StandSouth(-40);
  player->Shot();
  bool burst = FramesUntil([&] { return slime->exploded || !o->activeSelf(); }, 240);
  EXPECT_TRUE(burst);
  player->Walk();
  Frames(120);
  // Every carrot was fired into the pen; one glancing off the hopping slime may still roll out.
  EXPECT_LE(CarrotsOutside(), 1);
  EXPECT_GT(player->carrotsSpawned, 0);
}

TEST_F(AimHelp, NoCarrotIsFiredOutOfThePenAndThePushedStickWins) {
  eng::GameObject* o = Put(RanchPrefabs::Slime1(0), farm->transform(), centre + Vec3(0, 0.1f, 0));
  ASSERT_NE(o, nullptr);
  Frames(40);
  // Held facing away from the pen, the stick wins: no carrot is fired while it points out.
  StandSouth(180);
  Exec({{"cmd", "joystick"}, {"x", 0}, {"y", -0.15}});
  player->Shot();
  Frames(60);
  EXPECT_EQ(player->carrotsSpawned, 0);
  EXPECT_GT(player->carrotsWithheld, 10);
  EXPECT_NEAR(std::fabs(Yaw()), 180, 1);
  // Let go, the gun comes round to the slime behind and the carrots start.
  Exec({{"cmd", "joystick"}, {"x", 0}, {"y", 0}});
  EXPECT_TRUE(FramesUntil([&] { return player->carrotsSpawned > 0; }, 90));
  Frames(60);
  EXPECT_LT(std::fabs(Yaw()), 20);
  player->Walk();
}

TEST_F(AimHelp, AVacuumLeftAloneGathersThePensPlorts) {
  farm->farmInfo->farmState = static_cast<int>(FarmState::Plort);
  const Vec3 spots[] = {{-1.8f, 0, 1.5f}, {1.6f, 0, -1.4f}, {0.2f, 0, 1.9f}, {-1.5f, 0, -1.8f}, {1.9f, 0, 1.8f}};
  for (Vec3 at : spots) ASSERT_NE(Put(RanchPrefabs::Plort(0), farm->plortContainer->transform, centre + at + Vec3(0, 0.3f, 0)), nullptr);
  Frames(60);
  ASSERT_EQ(farm->LyingPlorts().size(), 5u);
  StandSouth(20);
  int held = gm->plortCount[0];
  player->Vacuum();
  bool gathered = FramesUntil([&] { return farm->PlortChildren() == 0; }, 600);
  EXPECT_TRUE(gathered) << farm->PlortChildren() << " plorts left";
  EXPECT_TRUE(FramesUntil([&] { return gm->plortCount[0] == held + 5; }, 120)) << gm->plortCount[0];
  player->Walk();
}

}  // namespace
