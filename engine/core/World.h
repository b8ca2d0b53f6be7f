#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Input.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"
#include "engine/core/Services.h"

namespace eng {

class PhysicsWorld;
class TweenManager;
class UiSystem;
class CameraRig;
class AudioSystem;

struct Time {
  double time = 0;               // game time, scaled
  double unscaledTime = 0;       // real time since start
  float deltaTime = 0;           // this frame, scaled
  float unscaledDeltaTime = 0;   // this frame, real
  float fixedDeltaTime = 0.02f;  // length of one fixed step
  double fixedTime = 0;          // game time of the current fixed step
  float timeScale = 1;
  int64_t frameCount = 0;        // frames completed before the current one
  bool inFixedStep = false;
};

// The device's wall clock; tests and the headless runner inject one to move the date.
class DeviceClock {
 public:
  virtual ~DeviceClock() = default;
  virtual DateTime Now() const = 0;
};

class SystemClock final : public DeviceClock {
 public:
  DateTime Now() const override { return DateTime::SystemNow(); }
};

// A clock that starts at a given moment and moves only when told to.
class ManualClock final : public DeviceClock {
 public:
  explicit ManualClock(DateTime start) : now_(start) {}
  DateTime Now() const override { return now_; }
  void Advance(double seconds) { now_ = now_.AddSeconds(seconds); }
  void Set(DateTime t) { now_ = t; }

 private:
  DateTime now_;
};

struct AsyncOperation {
  int sceneIndex = -1;
  int framesLeft = 0;
  bool isDone = false;
  float progress = 0;
};

using SceneBuilder = std::function<void(World&)>;

// Owns every object and runs the frame. One world is current at a time (tests make their own).
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  // The newest world still alive: worlds may end in any order (a test's next session is made
  // before the last one is dropped), and the current one is never one that has ended.
  static World& Current();
  static bool HasCurrent();

  // --- objects ---
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Deferred: the object and its children are removed at the end of the frame.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Removes at once (for objects that must not take part in the rest of this frame).
  void DestroyImmediate(GameObject* object);
  bool IsAlive(ObjectId id) const;
  const std::vector<GameObject*>& Objects() const;
  // First active object with that name (or '/'-path from a root).
  GameObject* Find(std::string_view path) const;
  // Searches go through a per-type index kept up to date as components come and go, instead of
  // a cast of every component in the world on each call (the busy ranch asks several times a frame).
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& e : IndexOf<T>().entries)
      if (!e.component->destroyed_ && (includeInactive || e.component->gameObject().activeInHierarchy()))
        return static_cast<T*>(e.target);
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    return FindObjectsOfTypeWhere<T>([](const T&) { return true; }, includeInactive);
  }
  // Those of them that `keep` accepts. It is asked before the object's activity: a test on the
  // component alone then spares most of them the look at their object.
  template <class T, class Keep>
  std::vector<T*> FindObjectsOfTypeWhere(Keep&& keep, bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& e : IndexOf<T>().entries) {
      T* t = static_cast<T*>(e.target);
      if (!e.component->destroyed_ && keep(*t) && (includeInactive || e.component->gameObject().activeInHierarchy()))
        out.push_back(t);
    }
    return out;
  }

  // --- scenes ---
  void RegisterScene(int index, std::string name, SceneBuilder builder);
  // Takes effect at the end of the current frame (or at once when called outside a frame).
  void LoadScene(int index);
  // Completes on a later frame; the returned operation reports when it is done.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int index, int frames = 2);
  int activeScene() const { return activeScene_; }
  std::string activeSceneName() const;
  int sceneLoadCount() const { return sceneLoads_; }

  // --- time and frames ---
  Time time;
  void SetClock(std::shared_ptr<DeviceClock> clock) { clock_ = std::move(clock); }
  DeviceClock& clock() const { return *clock_; }
  // Runs one whole frame of `dt` real seconds.
  void Frame(float dt);
  void Pause(bool paused);
  void Quit();
  bool quitRequested() const { return quit_; }
  bool inFrame() const { return inFrame_; }

  // --- services of the engine layer ---
  Input input;
  PhysicsWorld& physics() { return *physics_; }
  TweenManager& tweens() { return *tweens_; }
  UiSystem& ui() { return *ui_; }
  CameraRig& cameras() { return *cameras_; }
  AudioSystem& audio() { return *audio_; }
  // The seams the game's Parts serve one another through (see Services.h).
  Services& services() { return *services_; }
  // Results from other threads wait here for the frame's delivery step (see Frame).
  MainThreadQueue& mainThread() { return *mainThread_; }
  const std::shared_ptr<MainThreadQueue>& mainThreadShared() const { return mainThread_; }

  // Sequences (owned by components, driven here).
  SequenceId StartSequence(Component& owner, Sequence sequence);
  void StopSequence(SequenceId id);
  void StopSequencesOf(const Component& owner);
  size_t RunningSequenceCount() const;
  // Objects and components alive now (a leak check's figures).
  size_t LiveObjectCount() const;
  size_t LiveComponentCount() const;

  // Component bookkeeping (called by GameObject).
  void QueueStart(Component* c);
  ObjectId AllocateId(void* target);

 private:
  friend class GameObject;
  friend class Component;
  struct Slot {
    void* target = nullptr;
    uint32_t generation = 1;
    bool live = false;
  };
  struct SequenceEntry {
    SequenceId id;
    ObjectId owner;
    Sequence::HandleType root;
    bool stopped = false;
  };
  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };
  // A per-frame hook list: live components that have the hook, in creation order.
  enum Phase : uint8_t { kFixedPhase, kUpdatePhase, kLatePhase, kPhaseCount };
  struct PhaseList {
    std::vector<Component*> items;
    uint64_t version = 0;  // bumped on every change, so a pass can find its place again
  };

  // Every live component of one type, in creation order. Built on the first search for the type,
  // then extended as components are attached; entries of removed components are dropped (by
  // their ids, never touching the freed component) before the next search reads it.
  struct TypeIndex {
    void* (*cast)(Component*) = nullptr;  // the component as the type, or null
    struct Entry {
      Component* component;
      void* target;
      ObjectId id;
    };
    std::vector<Entry> entries;
    uint64_t removalsSeen = 0;
  };
  template <class T>
  static const void* TypeKey() {
    static const char key = 0;  // one address per type, no RTTI needed
    return &key;
  }
  template <class T>
  const TypeIndex& IndexOf() const {
    return Index(TypeKey<T>(), [](Component* c) -> void* { return dynamic_cast<T*>(c); });
  }
  const TypeIndex& Index(const void* key, void* (*cast)(Component*)) const;
  void IndexAttached(Component* c);

  void ReleaseId(ObjectId id);
  void RunPendingStarts();
  void FixedStep();
  void StepSequences();
  bool AdvanceSequence(SequenceEntry& e);
  void FlushDestroys();
  void DestroyNow(GameObject* object);
  void ApplySceneLoad(int index);
  // The lists of objects and of components, each item knowing its place in its list (`slot_`).
  template <class T>
  static void EmptyPlace(std::vector<T*>& list, T* item, bool& dirty);
  template <class T>
  static void CloseUp(std::vector<T*>& list, bool& dirty);
  // Closes the empty places destroyed components and objects left in the world's lists.
  void CompactLists();
  // Puts the component into or out of the lists its hooks belong to, as its state now says.
  void SyncPhases(Component* c);
  template <class F>
  void RunPhase(Phase phase, F&& f);

  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  // Every live object, in creation order; a destroyed one leaves an empty place until the end of
  // the frame, or until the list is next asked for.
  mutable std::vector<GameObject*> objects_;
  mutable bool objectsDirty_ = false;
  std::vector<std::unique_ptr<GameObject>> owned_;
  std::vector<Component*> components_;          // every live component, in creation order
  struct StartEntry {
    Component* component;
    ObjectId id;
  };
  std::vector<StartEntry> startQueue_;
  struct PendingObject {
    GameObject* object;
    ObjectId id;  // read instead of the object, which may be gone
  };
  std::vector<PendingObject> pendingDestroy_;
  std::vector<Component*> pendingComponentDestroy_;
  std::vector<SequenceEntry> sequences_;
  SequenceId nextSequence_ = 1;
  bool componentsDirty_ = false;
  uint64_t componentRemovals_ = 0;
  mutable std::vector<std::pair<const void*, std::unique_ptr<TypeIndex>>> typeIndexes_;
  uint64_t nextOrder_ = 1;
  PhaseList phases_[kPhaseCount];

  std::map<int, SceneEntry> scenes_;
  int activeScene_ = -1;
  int pendingScene_ = -1;
  int sceneLoads_ = 0;
  std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;

  double fixedAccumulator_ = 0;
  bool inFrame_ = false;
  bool quit_ = false;
  std::shared_ptr<DeviceClock> clock_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<CameraRig> cameras_;
  std::unique_ptr<AudioSystem> audio_;
  std::shared_ptr<MainThreadQueue> mainThread_;
  // Objects are destroyed in the destructor's body, so their OnDestroy hooks still find the registry.
  std::unique_ptr<Services> services_;
};

template <class T>
void Handle<T>::Reset(T* target) {
  ptr_ = target;
  id_ = target ? target->id() : ObjectId{};
  world_ = World::HasCurrent() ? &World::Current() : nullptr;
}

template <class T>
T* Handle<T>::get() const {
  if (!ptr_ || !World::HasCurrent() || &World::Current() != world_ || !world_->IsAlive(id_)) return nullptr;
  return ptr_;
}

// The service of seam I in the current world (its null form when nobody serves it).
template <class I>
I& Service() {
  return World::Current().services().Get<I>();
}
// The provider of seam I in the current world, or null when nobody serves it (or no world runs).
template <class I>
I* FindService() {
  return World::HasCurrent() ? World::Current().services().Find<I>() : nullptr;
}

}  // namespace eng
