/*
 * Exercises the object pool: making instances ahead, handing them out, taking them back, and
 * getting rid of those it has no place for. The tests follow an object through CreatePool, Spawn
 * and Recycle and compare the pooled and spawned counts along the way. Destruction is checked
 * through handles after a frame has run.
 */
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "game/core/PoolManager.h"

using namespace eng;

namespace {
struct Marker : Component {
  int enables = 0;
  void OnEnable() override { ++enables; }
};
Prefab MakePrefab(const char* name) {
  return Prefab{name, [](GameObject& o) { o.AddComponent<Marker>(); }};
}
struct PoolFixture : ::testing::Test {
  World world;
  Prefab plort = MakePrefab("Plort");
  Prefab carrot = MakePrefab("Carrot");
  PoolManager* pool = nullptr;
  void SetUp() override {
    Log::Drain();
    // No pool exists in the new world, so this call creates one. The log was drained just before,
    // which makes its warning the first line.
    pool = PoolManager::Instance();
  }
};
}  // namespace

TEST_F(PoolFixture, SelfCreatesWithWarningAndSurvivesSceneLoads) {
  auto lines = Log::Drain();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].text, "[Singleton] Class PoolManager not found! Create empty instance");
  world.RegisterScene(0, "S", [](World&) {});
  world.LoadScene(0);
  EXPECT_EQ(PoolManager::Instance(), pool);
}

TEST_F(PoolFixture, PooledInstancesStartInactiveAndAreReused) {
  pool->CreatePool(&plort, 2);
  EXPECT_EQ(pool->CountPooled(&plort), 2);
  auto* parent = world.CreateObject("Farm");
  GameObject* a = pool->Spawn(&plort, &parent->transform, {1, 0, 2}, {});
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(a->transform.parent(), &parent->transform);
  EXPECT_EQ(a->transform.localPosition, (Vec3{1, 0, 2}));
  EXPECT_TRUE(pool->IsSpawned(a));
  EXPECT_EQ(pool->CountPooled(&plort), 1);

  pool->Recycle(a);
  // Leaves its parent at once, so counts of the container's children drop immediately.
  EXPECT_EQ(parent->transform.childCount(), 0);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(pool->CountPooled(&plort), 2);
  // Two spawns empty the pool, so one of them must return a, whichever order the pool hands them
  // out in.
  GameObject* b = pool->Spawn(&plort, Vec3{});
  GameObject* c = pool->Spawn(&plort, Vec3{});
  EXPECT_TRUE(b == a || c == a);
  // One enable for each time a was spawned; more would mean it had been active while pooled.
  EXPECT_EQ(a->GetComponent<Marker>()->enables, 2);
}

TEST_F(PoolFixture, ListOfDestroyedInstancesMakesANewRecordedOne) {
  pool->CreatePool(&plort, 2);
  // Destroyed behind the pool's back, so its list holds dead entries that Spawn has to pass over.
  for (auto* o : pool->GetPooled(&plort)) world.Destroy(o);
  world.Frame(0.016f);
  EXPECT_EQ(pool->CountPooled(&plort), 0);
  GameObject* fresh = pool->Spawn(&plort, Vec3{});
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(pool->IsSpawned(fresh));
  EXPECT_EQ(pool->CountSpawned(&plort), 1);
}

TEST_F(PoolFixture, TemplateWithoutPoolIsDestroyedOnRecycle) {
  // No CreatePool was called for this template, so the instance is not recorded as spawned and
  // there is no pool for it to return to.
  GameObject* o = pool->Spawn(&carrot, Vec3{});
  EXPECT_FALSE(pool->IsSpawned(o));
  Handle<GameObject> h(o);
  pool->Recycle(o);
  world.Frame(0.016f);
  EXPECT_FALSE(h);
}

TEST_F(PoolFixture, RecyclingNothingLogsAndChangesNothing) {
  pool->CreatePool(&plort, 1);
  Log::Drain();
  pool->Recycle(static_cast<GameObject*>(nullptr));
  auto lines = Log::Drain();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  EXPECT_EQ(lines[0].text, "Internal error. Trying to destroy object that is already released to pool.");
  EXPECT_EQ(pool->CountPooled(&plort), 1);
}

TEST_F(PoolFixture, RecyclingTwiceDestroysTheSecondTime) {
  pool->CreatePool(&plort, 1);
  GameObject* o = pool->Spawn(&plort, Vec3{});
  pool->Recycle(o);
  Handle<GameObject> h(o);
  // The object is already back in the pool, and the second call destroys it instead of listing it
  // twice.
  pool->Recycle(o);
  world.Frame(0.016f);
  EXPECT_FALSE(h);
}

TEST_F(PoolFixture, LaterPoolObjectHandsItsStartupPoolsOverAndGoes) {
  auto* other = world.CreateObject("Pool of a later scene");
  // Kept inactive while startupPools is filled, so the component wakes with its list complete; on
  // an active object it would wake before the entry was added.
  other->SetActive(false);
  auto* second = other->AddComponent<PoolManager>();
  second->startupPools.push_back({&carrot, 3});
  Handle<GameObject> h(other);
  other->SetActive(true);
  world.Frame(0.016f);
  EXPECT_EQ(PoolManager::Instance(), pool);
  EXPECT_EQ(pool->CountPooled(&carrot), 3);
  EXPECT_FALSE(h);
}
