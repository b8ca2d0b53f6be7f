/*
 * Hands out game objects made from templates and takes them back for later use. Two maps carry the
 * state: pooledObjects holds the waiting instances of a template, spawnedObjects the instances now
 * in play together with the template they came from. Spawn moves an instance from the first map to
 * the second, or makes one when nothing is waiting, and Recycle moves it back. Both maps hold
 * handles, not owners, so an instance destroyed elsewhere may leave a stale entry; the lookups,
 * counts and lists test the handle before they use an object.
 */
#include "game/core/PoolManager.h"

#include <algorithm>

#include "engine/platform/Log.h"

void PoolManager::OnSingletonCreated() {
  if (startupPoolMode == StartupPoolMode::Awake) CreateStartupPools();
}

// The newcomer's own mode decides what happens to its list. In Awake mode its pools are made at
// once on the registered manager, where CreatePool skips templates that already have one. In the
// other modes the entries only join the registered manager's list.
void PoolManager::OnDuplicate(PoolManager& registered) {
  if (startupPools.empty()) return;
  if (startupPoolMode == StartupPoolMode::Awake) {
    for (auto& p : startupPools)
      if (p.prefab) registered.CreatePool(p.prefab, p.size);
  } else {
    registered.startupPools.insert(registered.startupPools.end(), startupPools.begin(), startupPools.end());
  }
}

void PoolManager::Start() {
  // A discarded duplicate has already handed its list over in OnDuplicate, so it must not make the
  // pools a second time under itself.
  if (discarded()) return;
  if (startupPoolMode == StartupPoolMode::Start) CreateStartupPools();
}

void PoolManager::CreateStartupPools() {
  // The flag makes this run once, whichever route reaches it first: the Awake hook, Start or a
  // manual call.
  if (startupPoolsCreated) return;
  startupPoolsCreated = true;
  for (auto& p : startupPools)
    if (p.prefab) CreatePool(p.prefab, p.size);
}

void PoolManager::CreatePool(Template prefab, int size) {
  // An existing entry blocks the call even if its list is empty, so a second call with a larger
  // size adds nothing.
  if (!prefab || pooledObjects.count(prefab)) return;
  auto& list = pooledObjects[prefab];
  // Pooled instances are made inactive, so they wake only when first spawned.
  for (int i = 0; i < size; ++i) list.emplace_back(prefab->InstantiateInactive(gameObject().world(), &transform()));
}

eng::GameObject* PoolManager::NewInstance(Template prefab, eng::Transform* parent, eng::Vec3 position, eng::Quat rotation) {
  // Placed before it wakes, as a reused instance is, so its first OnEnable sees where it is.
  eng::GameObject* o = prefab->InstantiateInactive(gameObject().world());
  // The parent is set first because the local position and rotation are relative to it.
  o->transform.SetParent(parent, true);
  o->transform.localPosition = position;
  o->transform.localRotation = rotation;
  if (prefab->active) o->SetActive(true);
  return o;
}

eng::GameObject* PoolManager::Spawn(Template prefab, eng::Transform* parent, eng::Vec3 position, eng::Quat rotation) {
  if (!prefab) return nullptr;
  auto it = pooledObjects.find(prefab);
  if (it == pooledObjects.end()) return NewInstance(prefab, parent, position, rotation);
  auto& list = it->second;
  eng::GameObject* found = nullptr;
  // Takes the longest-waiting instance, since Recycle appends at the back. With a destroyed entry
  // followed by A and B, the first turn drops the dead entry, the second returns A, and B stays
  // waiting.
  while (!list.empty() && !found) {
    found = list.front().get();  // destroyed instances read empty and are dropped
    list.erase(list.begin());
  }
  if (found) {
    found->transform.SetParent(parent, true);
    found->transform.localPosition = position;
    found->transform.localRotation = rotation;
    found->SetActive(true);
  } else {
    found = NewInstance(prefab, parent, position, rotation);
  }
  // Recorded for new and reused instances alike; without this record Recycle would destroy the
  // object instead of keeping it.
  spawnedObjects[Key(found)] = {eng::Handle<eng::GameObject>(found), prefab};
  return found;
}

void PoolManager::Recycle(eng::GameObject* instance) {
  if (!instance) {
    eng::Log::Error("Internal error. Trying to destroy object that is already released to pool.");
    return;
  }
  auto it = spawnedObjects.find(Key(instance));
  // An object this pool did not hand out, or has already taken back, has no matching record and is
  // destroyed rather than pooled.
  if (it == spawnedObjects.end() || it->second.object.get() != instance) {
    gameObject().world().Destroy(instance);
    return;
  }
  // Copied out before the erase, which invalidates the iterator.
  Template prefab = it->second.prefab;
  spawnedObjects.erase(it);
  pooledObjects[prefab].emplace_back(instance);
  // Leaves its parent at once: rules that count a container's children must not see it.
  instance->transform.SetParent(&transform(), true);
  instance->SetActive(false);
}

void PoolManager::RecycleAll(Template prefab) {
  // GetSpawned returns a separate list, so Recycle can erase records from spawnedObjects while
  // this loop runs.
  for (auto* o : GetSpawned(prefab)) Recycle(o);
}

void PoolManager::RecycleAll() {
  // Collected first for the same reason: erasing a record inside a loop over the map would
  // invalidate the loop's iterator.
  std::vector<eng::GameObject*> all;
  for (auto& [k, rec] : spawnedObjects)
    if (auto* o = rec.object.get()) all.push_back(o);
  for (auto* o : all) Recycle(o);
}

bool PoolManager::IsSpawned(eng::GameObject* instance) const {
  if (!instance) return false;
  auto it = spawnedObjects.find(Key(instance));
  return it != spawnedObjects.end() && it->second.object.get() == instance;
}

int PoolManager::CountPooled(Template prefab) const {
  auto it = pooledObjects.find(prefab);
  if (it == pooledObjects.end()) return 0;
  // Counts the handles that still resolve, so the result can be lower than the list's size.
  return static_cast<int>(std::count_if(it->second.begin(), it->second.end(), [](auto& h) { return bool(h); }));
}

int PoolManager::CountSpawned(Template prefab) const {
  int n = 0;
  for (auto& [k, rec] : spawnedObjects) n += (rec.prefab == prefab && rec.object) ? 1 : 0;
  return n;
}

int PoolManager::CountAllPooled() const {
  int n = 0;
  for (auto& [p, list] : pooledObjects) n += CountPooled(p);
  return n;
}

std::vector<eng::GameObject*> PoolManager::GetPooled(Template prefab) const {
  std::vector<eng::GameObject*> out;
  auto it = pooledObjects.find(prefab);
  if (it != pooledObjects.end())
    for (auto& h : it->second)
      if (auto* o = h.get()) out.push_back(o);
  return out;
}

std::vector<eng::GameObject*> PoolManager::GetSpawned(Template prefab) const {
  std::vector<eng::GameObject*> out;
  for (auto& [k, rec] : spawnedObjects)
    if (rec.prefab == prefab)
      if (auto* o = rec.object.get()) out.push_back(o);
  return out;
}

void PoolManager::DestroyPooled(Template prefab) {
  auto it = pooledObjects.find(prefab);
  if (it == pooledObjects.end()) return;
  for (auto& h : it->second)
    if (auto* o = h.get()) gameObject().world().Destroy(o);
  // The emptied list keeps its map entry, so CreatePool still sees the template as pooled and does
  // nothing, while Spawn makes new instances.
  it->second.clear();
}

void PoolManager::DestroyAll(Template prefab) {
  // Recycling first moves the spawned instances into the pool, so the second call destroys them
  // along with those already waiting.
  RecycleAll(prefab);
  DestroyPooled(prefab);
}
