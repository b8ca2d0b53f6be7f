#include "engine/core/World.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraRig.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Http.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {
World* g_current = nullptr;
// Every live world, oldest first; the current one is the last, or the one being destroyed.
// Never destroyed: a world held by a static (a fuzz target's session) ends after function
// statics are gone.
std::vector<World*>& Live() {
  static auto* live = new std::vector<World*>;
  return *live;
}
}  // namespace

World::World()
    : clock_(std::make_shared<SystemClock>()),
      physics_(std::make_unique<PhysicsWorld>()),
      tweens_(std::make_unique<TweenManager>()),
      ui_(std::make_unique<UiSystem>()),
      cameras_(std::make_unique<CameraRig>()),
      audio_(std::make_unique<AudioSystem>()),
      mainThread_(std::make_shared<MainThreadQueue>()),
      services_(std::make_unique<Services>(*this)) {
  Live().push_back(this);
  g_current = this;
  slots_.push_back({});  // index 0 is never handed out
  // Offline until a shell installs a real client and the service address.
  services_->Provide<HttpClient>(std::make_shared<OfflineHttpClient>(mainThread_));
}

World::~World() {
  // Destroy every object while this world is still current, so hooks that look it up find it.
  g_current = this;
  for (auto& e : sequences_)
    if (e.root) e.root.destroy();
  sequences_.clear();
  std::vector<GameObject*> roots;
  for (auto* o : objects_)
    if (o && !o->transform.parent()) roots.push_back(o);
  for (auto* o : roots) DestroyNow(o);
  ui_.reset();
  physics_.reset();
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  g_current = live.empty() ? nullptr : live.back();
}

World& World::Current() { return *g_current; }
bool World::HasCurrent() { return g_current != nullptr; }

// ---------------------------------------------------------------- ids

ObjectId World::AllocateId(void* target) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& s = slots_[index];
  s.target = target;
  s.live = true;
  return {index, s.generation};
}

void World::ReleaseId(ObjectId id) {
  if (!IsAlive(id)) return;
  Slot& s = slots_[id.index];
  s.live = false;
  s.target = nullptr;
  if (++s.generation == 0) s.generation = 1;
  freeSlots_.push_back(id.index);
}

bool World::IsAlive(ObjectId id) const {
  return id.index < slots_.size() && slots_[id.index].live && slots_[id.index].generation == id.generation;
}

// ---------------------------------------------------------------- objects

// A destroyed item empties its place, and the places are closed up once for all of them: closing
// each at once would move every later item, and a scene's end destroys them all.
template <class T>
void World::EmptyPlace(std::vector<T*>& list, T* item, bool& dirty) {
  if (item->slot_ < list.size() && list[item->slot_] == item) {
    list[item->slot_] = nullptr;
    dirty = true;
  }
}

template <class T>
void World::CloseUp(std::vector<T*>& list, bool& dirty) {
  if (!dirty) return;
  list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  for (size_t i = 0; i < list.size(); ++i) list[i]->slot_ = i;
  dirty = false;
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
  auto* o = new GameObject(*this, std::move(name));
  o->id_ = AllocateId(o);
  o->slot_ = objects_.size();
  objects_.push_back(o);
  if (parent) o->transform.SetParent(parent, false);
  return o;
}

void World::Destroy(GameObject* object) {
  if (!object || object->destroyed_) return;
  object->destroyed_ = true;
  pendingDestroy_.push_back({object, object->id_});
}

void World::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  pendingComponentDestroy_.push_back(component);
}

void World::DestroyImmediate(GameObject* object) {
  if (!object) return;
  object->destroyed_ = true;
  DestroyNow(object);
}

void World::DestroyNow(GameObject* object) {
  if (!IsAlive(object->id_)) return;
  bool wasActive = object->activeInHierarchy();
  for (auto& c : object->components_) {
    if (c->destroyed_) continue;
    StopSequencesOf(*c);
    if (wasActive && c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  }
  auto children = object->transform.children();
  for (auto* child : children) {
    child->gameObject().destroyed_ = true;
    DestroyNow(&child->gameObject());
  }
  for (auto& c : object->components_) {
    if (c->destroyed_) continue;
    c->destroyed_ = true;
    SyncPhases(c.get());
    if (c->awoken_) c->OnDestroy();
  }
  object->transform.SetParent(nullptr, false);
  for (auto& c : object->components_) {
    ReleaseId(c->id_);
    EmptyPlace(components_, c.get(), componentsDirty_);
  }
  ++componentRemovals_;
  ReleaseId(object->id_);
  EmptyPlace(objects_, object, objectsDirty_);
  delete object;
}

void World::FlushDestroys() {
  // Components first: an object destroyed in the same frame removes them anyway.
  auto comps = std::move(pendingComponentDestroy_);
  pendingComponentDestroy_.clear();
  for (auto* c : comps) {
    if (c->destroyed_) continue;
    GameObject& o = c->gameObject();
    if (!IsAlive(c->id_)) continue;
    StopSequencesOf(*c);
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
    c->destroyed_ = true;
    SyncPhases(c);
    if (c->awoken_) c->OnDestroy();
    ReleaseId(c->id_);
    EmptyPlace(components_, c, componentsDirty_);
    ++componentRemovals_;
    auto& list = o.components_;
    list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
  }
  // OnDestroy hooks may destroy more objects; keep going until none is pending.
  // An entry whose object went already (with its parent, or at once) is passed over by its id.
  for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
    const PendingObject e = pendingDestroy_[i];
    if (IsAlive(e.id)) DestroyNow(e.object);
  }
  pendingDestroy_.clear();
}

GameObject* World::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  auto slash = path.find('/');
  if (slash == std::string_view::npos) {
    for (auto* o : objects_)
      if (o && !o->destroyed_ && o->name == path && o->activeInHierarchy()) return o;
    return nullptr;
  }
  std::string_view root = path.substr(0, slash);
  for (auto* o : objects_) {
    if (!o || o->destroyed_ || o->transform.parent() || o->name != root) continue;
    if (auto* t = o->transform.Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

void World::QueueStart(Component* c) {
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  startQueue_.push_back({c, c->id_});
}

void World::RunPendingStarts() {
  // Starts may create objects whose starts queue up behind them; they run in this same pass.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    StartEntry e = startQueue_[i];
    if (!IsAlive(e.id)) continue;
    Component* c = e.component;
    c->startQueued_ = false;
    if (c->started_ || !c->isActiveAndEnabled()) continue;  // queued again when it is enabled
    c->started_ = true;
    SyncPhases(c);
    try {
      c->Start();
    } catch (const std::exception& ex) {
      Log::Error(std::string("Exception in '") + c->owner_->name + "': " + ex.what());
    }
  }
  startQueue_.clear();
}

void World::SyncPhases(Component* c) {
  bool live = !c->destroyed_ && c->started_ && c->enabled_ && c->owner_->activeInHierarchy_;
  uint8_t want = live ? c->hooks_ : 0;
  uint8_t change = want ^ c->listed_;
  if (!change) return;
  auto before = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
  for (int p = 0; p < kPhaseCount; ++p) {
    if (!(change & (1u << p))) continue;
    auto& items = phases_[p].items;
    auto it = std::lower_bound(items.begin(), items.end(), c, before);
    if (want & (1u << p))
      items.insert(it, c);
    else if (it != items.end() && *it == c)
      items.erase(it);
    ++phases_[p].version;
  }
  c->listed_ = want;
}

template <class F>
void World::RunPhase(Phase phase, F&& f) {
  // Hooks may enable, disable or destroy components, which changes the list under the pass: then
  // the pass picks up after the last component it called, by creation order. Components added
  // during the pass have not started and are not in the list yet.
  PhaseList& list = phases_[phase];
  uint64_t version = list.version;
  uint64_t last = 0;
  size_t i = 0;
  while (true) {
    if (list.version != version) {
      version = list.version;
      i = size_t(std::upper_bound(list.items.begin(), list.items.end(), last,
                                  [](uint64_t o, const Component* c) { return o < c->order_; }) -
                 list.items.begin());
    }
    if (i >= list.items.size()) break;
    Component* c = list.items[i++];
    last = c->order_;
    try {
      f(c);
    } catch (const std::exception& e) {
      Log::Error(std::string("Exception in '") + c->owner_->name + "': " + e.what());
    }
  }
}

const World::TypeIndex& World::Index(const void* key, void* (*cast)(Component*)) const {
  for (auto& [k, index] : typeIndexes_) {
    if (k != key) continue;
    if (index->removalsSeen != componentRemovals_) {
      auto& v = index->entries;
      v.erase(std::remove_if(v.begin(), v.end(), [this](const TypeIndex::Entry& e) { return !IsAlive(e.id); }), v.end());
      index->removalsSeen = componentRemovals_;
    }
    return *index;
  }
  auto index = std::make_unique<TypeIndex>();
  index->cast = cast;
  index->removalsSeen = componentRemovals_;
  for (auto* c : components_)
    if (c)
      if (void* t = cast(c)) index->entries.push_back({c, t, c->id_});
  typeIndexes_.emplace_back(key, std::move(index));
  return *typeIndexes_.back().second;
}

void World::IndexAttached(Component* c) {
  for (auto& [k, index] : typeIndexes_)
    if (void* t = index->cast(c)) index->entries.push_back({c, t, c->id_});
}

void World::CompactLists() {
  CloseUp(components_, componentsDirty_);
  CloseUp(objects_, objectsDirty_);
}

const std::vector<GameObject*>& World::Objects() const {
  CloseUp(objects_, objectsDirty_);
  return objects_;
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(int index, std::string name, SceneBuilder builder) {
  scenes_[index] = {std::move(name), std::move(builder)};
}

std::string World::activeSceneName() const {
  auto it = scenes_.find(activeScene_);
  return it == scenes_.end() ? std::string() : it->second.name;
}

void World::LoadScene(int index) {
  if (inFrame_)
    pendingScene_ = index;
  else
    ApplySceneLoad(index);
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int index, int frames) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneIndex = index;
  op->framesLeft = std::max(1, frames);
  asyncLoads_.push_back(op);
  return op;
}

void World::ApplySceneLoad(int index) {
  auto it = scenes_.find(index);
  if (it == scenes_.end()) {
    Log::Error("Scene " + std::to_string(index) + " is not registered");
    return;
  }
  std::vector<GameObject*> roots;
  for (auto* o : objects_)
    if (o && !o->transform.parent() && !o->persistent_) roots.push_back(o);
  for (auto* o : roots) {
    o->destroyed_ = true;
    DestroyNow(o);
  }
  CompactLists();
  activeScene_ = index;
  ++sceneLoads_;
  it->second.builder(*this);
}

// ---------------------------------------------------------------- sequences

SequenceId World::StartSequence(Component& owner, Sequence sequence) {
  if (!owner.gameObject().activeInHierarchy() || owner.destroyed_) {
    Log::Warning("Sequence could not be started because the object '" + owner.gameObject().name + "' is inactive");
    return 0;
  }
  auto h = sequence.Release();
  if (!h) return 0;
  SequenceId id = nextSequence_++;
  // Entered before it first runs, so that it can be stopped from inside its own first step.
  sequences_.push_back({id, owner.id(), h});
  size_t index = sequences_.size() - 1;
  h.resume();
  if (h.done()) sequences_[index].stopped = true;
  return sequences_[index].stopped ? 0 : id;
}

void World::StopSequence(SequenceId id) {
  for (auto& e : sequences_)
    if (e.id == id) e.stopped = true;
}

void World::StopSequencesOf(const Component& owner) {
  for (auto& e : sequences_)
    if (e.owner == owner.id_) e.stopped = true;
}

size_t World::RunningSequenceCount() const {
  size_t n = 0;
  for (auto& e : sequences_) n += e.stopped ? 0 : 1;
  return n;
}

size_t World::LiveObjectCount() const {
  size_t n = 0;
  for (auto* o : objects_) n += o && !o->destroyed_ ? 1 : 0;
  return n;
}

size_t World::LiveComponentCount() const {
  size_t n = 0;
  for (auto* c : components_) n += c && !c->destroyed_ ? 1 : 0;
  return n;
}

namespace {
bool Ready(const Sequence::promise_type& p, const Time& t) {
  switch (p.kind) {
    case Sequence::WaitKind::None: return true;
    case Sequence::WaitKind::GameTime: return t.frameCount > p.frame && t.time + 1e-9 >= p.until;
    case Sequence::WaitKind::RealTime: return t.frameCount > p.frame && t.unscaledTime + 1e-9 >= p.until;
    case Sequence::WaitKind::Frame: return t.frameCount > p.frame;
    case Sequence::WaitKind::Until: return t.frameCount > p.frame && (!p.predicate || p.predicate());
  }
  return true;
}
}  // namespace

bool World::AdvanceSequence(SequenceEntry& entry) {
  // `entry` may move when a sequence starts another; work through its id.
  SequenceId id = entry.id;
  auto find = [&]() -> SequenceEntry* {
    for (auto& e : sequences_)
      if (e.id == id) return &e;
    return nullptr;
  };
  auto leaf = entry.root;
  while (leaf.promise().child) leaf = leaf.promise().child;
  if (!Ready(leaf.promise(), time)) return false;
  leaf.promise().kind = Sequence::WaitKind::None;
  leaf.resume();
  while (true) {
    SequenceEntry* e = find();
    if (!e || e->stopped) return true;
    if (!leaf.done()) return true;
    auto parent = leaf.promise().parent;
    if (!parent) {
      e->stopped = true;
      return true;
    }
    parent.promise().child = {};
    leaf = parent;
    leaf.resume();
  }
}

void World::StepSequences() {
  size_t n = sequences_.size();
  for (size_t i = 0; i < n && i < sequences_.size(); ++i) {
    if (sequences_[i].stopped) continue;
    AdvanceSequence(sequences_[i]);
  }
  // Finished and stopped sequences are freed here, never while their own code runs.
  auto finished = std::stable_partition(sequences_.begin(), sequences_.end(), [](auto& e) { return !e.stopped; });
  std::vector<Sequence::HandleType> dead;
  for (auto it = finished; it != sequences_.end(); ++it) dead.push_back(it->root);
  sequences_.erase(finished, sequences_.end());
  for (auto h : dead) h.destroy();
}

// ---------------------------------------------------------------- the frame

void World::FixedStep() {
  time.inFixedStep = true;
  time.fixedTime += time.fixedDeltaTime;
  RunPhase(kFixedPhase, [](Component* c) { c->FixedUpdate(); });
  // Physics after the scripts so the forces and moves they made this step take effect; the
  // trigger and collision callbacks run inside, as the bodies meet.
  physics_->Step(time.fixedDeltaTime);
  time.inFixedStep = false;
}

void World::Frame(float dt) {
  inFrame_ = true;
  time.unscaledDeltaTime = dt;
  time.deltaTime = dt * time.timeScale;
  time.unscaledTime += dt;
  time.time += time.deltaTime;

  // Objects made since the last frame start before anything else touches them.
  RunPendingStarts();

  // Delivery step: answers from other threads (HTTP, platform callbacks) run here and only here,
  // before any fixed step or Update, so every script of this frame sees them alike. In lockstep
  // (headless runs) it first waits for the work under way, which makes runs reproducible.
  mainThread_->Drain();
  RunPendingStarts();

  // Fixed steps for the game time that has built up; the tolerance keeps 1/60 s frames from
  // losing a step to rounding.
  fixedAccumulator_ += time.deltaTime;
  while (fixedAccumulator_ + 1e-6 >= time.fixedDeltaTime) {
    FixedStep();
    fixedAccumulator_ -= time.fixedDeltaTime;
    RunPendingStarts();
  }

  // Input once per frame, then the widgets take what lands on them before the scripts read it.
  input.BeginFrame();
  ui_->ProcessInput(input);

  RunPhase(kUpdatePhase, [](Component* c) { c->Update(); });

  // Sequences after Update, so a wait that ends this frame sees this frame's state.
  StepSequences();
  tweens_->Update(time.deltaTime, time.unscaledDeltaTime);
  ui_->Update(time.unscaledDeltaTime);

  RunPhase(kLatePhase, [](Component* c) { c->LateUpdate(); });
  // Cameras last, after everything they follow has moved.
  cameras_->LateUpdate(time.deltaTime);

  // Deletion last, so nothing destroyed earlier in the frame is expected to be gone already.
  FlushDestroys();
  CompactLists();

  for (auto& op : asyncLoads_) {
    if (op->isDone) continue;
    if (--op->framesLeft <= 0) {
      ApplySceneLoad(op->sceneIndex);
      op->isDone = true;
      op->progress = 1;
    } else {
      op->progress = 0.9f * (1.0f - float(op->framesLeft) / float(op->framesLeft + 1));
    }
  }
  asyncLoads_.erase(std::remove_if(asyncLoads_.begin(), asyncLoads_.end(), [](auto& op) { return op->isDone; }),
                    asyncLoads_.end());
  if (pendingScene_ >= 0) {
    int index = pendingScene_;
    pendingScene_ = -1;
    ApplySceneLoad(index);
  }

  ++time.frameCount;
  inFrame_ = false;
}

void World::Pause(bool paused) {
  auto comps = components_;
  for (auto* c : comps)
    if (c && !c->destroyed_ && c->awoken_) c->OnApplicationPause(paused);
  // A phone may end the process in the background: what the hooks stored is on disk first.
  if (paused) Preferences::Flush();
}

void World::Quit() {
  auto comps = components_;
  for (auto* c : comps)
    if (c && !c->destroyed_ && c->awoken_) c->OnApplicationQuit();
  Preferences::Flush();
  quit_ = true;
}

}  // namespace eng
