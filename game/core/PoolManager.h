/*
 * Declares a pool that hands out instances by template and takes them back for reuse. The shorter
 * Spawn overloads and the typed one all end in the four-argument Spawn. The private maps split the
 * instances into those waiting, grouped by template, and those in use, each recorded with its
 * template so that Recycle needs only the instance.
 */
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Prefab.h"
#include "game/core/Singleton.h"

enum class StartupPoolMode : int32_t { Awake = 0, Start = 1, CallManually = 2 };

struct StartupPool {
  const eng::Prefab* prefab = nullptr;
  int32_t size = 0;
};

// Reuses short-lived objects (plorts, slimes, carrots, coins, effects) instead of making and
// destroying them. Pooled instances wait inactive under the pool object.
class PoolManager : public SingletonBindAliveAutoCreate<PoolManager> {
 public:
  using Template = const eng::Prefab*;

  StartupPoolMode startupPoolMode = StartupPoolMode::Awake;
  std::vector<StartupPool> startupPools;
  bool startupPoolsCreated = false;

  void CreateStartupPools();
  void CreatePool(Template prefab, int size);

  eng::GameObject* Spawn(Template prefab, eng::Vec3 position) { return Spawn(prefab, nullptr, position, {}); }
  eng::GameObject* Spawn(Template prefab, eng::Vec3 position, eng::Quat rotation) {
    return Spawn(prefab, nullptr, position, rotation);
  }
  eng::GameObject* Spawn(Template prefab, eng::Transform* parent, eng::Vec3 position, eng::Quat rotation);
  template <class T>
  T* Spawn(Template prefab, eng::Transform* parent, eng::Vec3 position, eng::Quat rotation = {}) {
    // The template should carry a T: null comes back both when nothing was spawned and when the
    // instance lacks that component.
    eng::GameObject* o = Spawn(prefab, parent, position, rotation);
    return o ? o->GetComponent<T>() : nullptr;
  }

  void Recycle(eng::GameObject* instance);
  // A null component is passed on as a null instance, because gameObject() cannot be called on it.
  void Recycle(eng::Component* component) { Recycle(component ? &component->gameObject() : nullptr); }
  void RecycleAll(Template prefab);
  void RecycleAll();

  bool IsSpawned(eng::GameObject* instance) const;
  int CountPooled(Template prefab) const;
  int CountSpawned(Template prefab) const;
  int CountAllPooled() const;
  std::vector<eng::GameObject*> GetPooled(Template prefab) const;
  std::vector<eng::GameObject*> GetSpawned(Template prefab) const;
  void DestroyPooled(Template prefab);
  void DestroyAll(Template prefab);

  // The static forms the game calls on a template or an instance.
  static eng::GameObject* SpawnOf(Template prefab, eng::Transform* parent, eng::Vec3 position, eng::Quat rotation = {}) {
    // Instance() creates the pool when the scene has none, but returns null without a current
    // world, so a world must be current here.
    return Instance()->Spawn(prefab, parent, position, rotation);
  }
  static void RecycleOf(eng::GameObject* instance) { Instance()->Recycle(instance); }

 protected:
  // Runs from Awake after registration, so Instance() already finds this pool.
  void OnSingletonCreated() override;
  // Called on the newcomer just before it is destroyed; anything it brings that must survive has
  // to move to `registered` here.
  void OnDuplicate(PoolManager& registered) override;
  void Start() override;

 private:
  eng::GameObject* NewInstance(Template prefab, eng::Transform* parent, eng::Vec3 position, eng::Quat rotation);
  std::map<Template, std::vector<eng::Handle<eng::GameObject>>> pooledObjects;
  // Live instance id -> template, with a handle to tell destroyed instances apart.
  struct SpawnRecord {
    eng::Handle<eng::GameObject> object;
    Template prefab;
  };
  std::map<uint64_t, SpawnRecord> spawnedObjects;
  // Index in the high 32 bits, generation in the low: index 5, generation 2 gives 5 * 2^32 + 2 =
  // 21474836482. A reused index with a new generation therefore gets a different key. The cast
  // widens the index before the shift.
  static uint64_t Key(const eng::GameObject* o) {
    return (uint64_t(o->id().index) << 32) | o->id().generation;
  }
};
