// A slime that appears inside the room slimes keep round the player (an egg hatched where the
// player stands, small slimes bursting out beside it) is pushed aside, never under the player:
// standing on one, the player's carrots flew over the pen.
#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "game/core/PoolManager.h"
#include "game/ranch/Farm.h"
#include "game/ranch/HatchableEgg.h"
#include "game/scenes/RanchPrefabs.h"
#include "tests/player/play_fixture.h"

namespace {

using eng::Vec3;
using HatchUnderPlayer = PlayScene;

HatchableEgg* WaitingEgg(Farm& farm) {
  for (auto* e : farm.gameObject().GetComponentsInChildren<HatchableEgg>())
    if (e->gameObject().activeInHierarchy()) return e;
  return nullptr;
}

// The slime appears at the player's feet, the player a little off the floor as when it lands or
// walks over a seam: at once or after a while the player stands on the floor again, beside it.
TEST_F(HatchUnderPlayer, ASlimeAppearingUnderThePlayerNeverLiftsIt) {
  enum Kind { Egg, Big, Small };
  struct Case {
    Kind kind;
    float dt;
    float offset;  // of the slime from the player's middle, along x
    float lift;    // of the player off the floor as the slime appears
    eng::Vec2 stick;
  };
  const Case cases[] = {{Egg, 1 / 60.f, 0, 0, {0, 0}},        {Egg, 1 / 60.f, 0, 0.02f, {0, 0}},
                        {Egg, 1 / 60.f, 0.05f, 0.1f, {0, 0}}, {Egg, 0.1f, 0, 0.02f, {0, 0}},
                        {Egg, 0.25f, 0.1f, 0.2f, {0, 0}},     {Egg, 1 / 60.f, 0, 0.05f, {0.3f, 0}},
                        {Egg, 0.1f, 0, 0.05f, {0, -0.3f}},    {Big, 1 / 60.f, 0.2f, 0.1f, {0, 0}},
                        {Big, 0.25f, 0, 0.1f, {0, 0}},        {Small, 1 / 60.f, 0, 0, {0, 0}},
                        {Small, 0.1f, 0.05f, 0.02f, {0, 0}},  {Small, 1 / 60.f, 0.2f, 0.1f, {0.3f, 0.3f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", dt " << c.dt << ", offset " << c.offset << ", lift "
                                    << c.lift << ", stick " << c.stick.x << "," << c.stick.y);
    // Each case from a fresh game: the corral waits with its first egg.
    TearDown();
    SetUp();
    Farm* farm = CorralById("0/0");
    ASSERT_NE(farm, nullptr);
    farm->SpawnFirstEgg();
    HatchableEgg* egg = WaitingEgg(*farm);
    ASSERT_NE(egg, nullptr);
    const Vec3 at = egg->transform().position();
    Exec({{"cmd", "teleport"}, {"x", at.x - c.offset}, {"z", at.z}});
    Frames(30);
    const float floor = Pos().y;
    player->transform().SetPosition(Pos() + Vec3(0, c.lift, 0));
    w().input.QueueJoystick(c.stick);
    if (c.kind == Egg) {
      egg->EggBroke();
    } else {
      const eng::Prefab& kind = c.kind == Big ? RanchPrefabs::Slime1(0) : RanchPrefabs::Slime4(0);
      eng::GameObject* o = PoolManager::Instance()->Spawn(&kind, &farm->slimeContainer->transform, {}, {});
      ASSERT_NE(o, nullptr);
      o->transform.SetPosition(at);
    }
    float highest = 0;
    for (int i = 0; i < int(3 / c.dt); ++i) {
      s->Step(c.dt);
      highest = std::max(highest, Pos().y);
    }
    w().input.QueueJoystick({0, 0});
    EXPECT_LE(highest, floor + c.lift + 0.01f);
    EXPECT_NEAR(Pos().y, floor, 0.01f);
  }
}

}  // namespace
