/*
 * Keeps world poses, activity flags and hook calls consistent over a tree of objects. A pose is
 * worked out on reading: Resolve climbs to the root and recomputes the levels whose local values
 * or parent changed. A change of activity takes two passes: CacheHierarchy settles the flags of
 * the whole subtree, then PropagateActivation runs the hooks, which therefore see the new flags.
 * The awoken_ and enabledCalled_ flags are shared by Attach, SetEnabled and PropagateActivation,
 * so Awake runs once and each OnDisable follows an OnEnable, whichever of them comes first.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/core/World.h"

namespace eng {

// ---------------------------------------------------------------- Transform

namespace {
// One counter serves all transforms, so two poses never share a version. A child thus notices a
// new parent even if it was allocated at the address of the old one.
std::atomic<uint64_t> g_poseVersions{0};
std::atomic<uint32_t> g_readPasses{0};
// Worlds may run on several threads (balance runs); a pass belongs to the thread that opened it.
thread_local uint32_t t_readPass = 0;  // 0: none open

// The very bits the pose was computed from: cheaper than comparing floats, and a value that
// compares equal but is not the same (-0 for 0) only costs a recomputation.
template <class T>
bool Same(const T& a, const T& b) {
#ifdef __EMSCRIPTEN__
  // Word by word: memcmp is a call into a byte loop there.
  static_assert(sizeof(T) % 4 == 0);
  uint32_t x[sizeof(T) / 4], y[sizeof(T) / 4];
  std::memcpy(x, &a, sizeof(T));  // a fixed-size copy is inlined everywhere
  std::memcpy(y, &b, sizeof(T));
  uint32_t diff = 0;
  for (size_t i = 0; i < sizeof(T) / 4; ++i) diff |= x[i] ^ y[i];
  return diff == 0;
#else
  return std::memcmp(&a, &b, sizeof(T)) == 0;
#endif
}
}  // namespace

// Passes nest: an inner one takes a fresh id, so poses are checked again under it, and closing it
// brings the outer id back.
Transform::ReadPass::ReadPass() : outer_(t_readPass) {
  uint32_t id = g_readPasses.fetch_add(1, std::memory_order_relaxed) + 1;
  // The counter can wrap round to 0, which stands for no pass, so that value is skipped.
  t_readPass = id != 0 ? id : g_readPasses.fetch_add(1, std::memory_order_relaxed) + 1;
}

Transform::ReadPass::~ReadPass() { t_readPass = outer_; }

const Transform::Pose& Transform::Resolve() const {
  Pose& p = pose_;
  const uint32_t pass = t_readPass;
  if (pass != 0 && p.checkedIn == pass && p.version != 0) return p;
  // The parent is resolved before this level is judged, so its pose_ can be read directly below. A
  // root passes 0, a version no computed pose has.
  uint64_t parentVersion = parent_ ? parent_->Resolve().version : 0;
  p.checkedIn = pass;
  if (p.version != 0 && p.parent == parent_ && p.parentVersion == parentVersion && Same(p.localPosition, localPosition) &&
      Same(p.localRotation, localRotation) && Same(p.localScale, localScale))
    return p;
  if (parent_) {
    const Pose& up = parent_->pose_;
    // The parent's scale applies first, then its rotation, then its position: under an unrotated
    // parent at (10, 0, 0) with scale 2, local (1, 0, 0) lands at (12, 0, 0).
    p.position = up.position + up.rotation * Scale(up.scale, localPosition);
    p.rotation = up.rotation * localRotation;
    p.scale = Scale(up.scale, localScale);
  } else {
    p.position = localPosition;
    p.rotation = localRotation;
    p.scale = localScale;
  }
  p.localPosition = localPosition;
  p.localRotation = localRotation;
  p.localScale = localScale;
  p.parent = parent_;
  p.parentVersion = parentVersion;
  // The new version is what makes the children recompute at their next read; nothing is pushed
  // down to them.
  p.version = g_poseVersions.fetch_add(1, std::memory_order_relaxed) + 1;
  return p;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  const Pose& p = Resolve();
  return p.position + p.rotation * Scale(p.scale, local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Pose& p = Resolve();
  Vec3 s = p.scale;
  // An axis scaled to 0 has no inverse; using 0 avoids the division and puts the result at 0 on
  // that axis.
  Vec3 inv{s.x != 0 ? 1 / s.x : 0, s.y != 0 ? 1 / s.y : 0, s.z != 0 ? 1 / s.z : 0};
  return Scale(inv, p.rotation.Inverse() * (world - p.position));
}

void Transform::SetPosition(Vec3 world) { localPosition = parent_ ? parent_->InverseTransformPoint(world) : world; }
void Transform::SetRotation(Quat world) {
  localRotation = parent_ ? (parent_->rotation().Inverse() * world).Normalized() : world;
}

void Transform::LookAt(Vec3 target) {
  Vec3 d = target - position();
  // A target practically at this position gives no direction to face, so the rotation is left
  // alone.
  if (d.SqrLength() > 1e-12f) SetRotation(Quat::LookRotation(d));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  bool wasActive = owner_->activeInHierarchy();
  // The world pose must be read before the relink, as afterwards it would resolve through the new
  // parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  // The cached activity follows at once, before any hook can look at it.
  owner_->CacheHierarchy(!parent_ || parent_->owner_->activeInHierarchy_);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
    // World scale 3 under a parent of scale 2 becomes local 1.5. Where the parent's scale is 0,
    // the world value is taken as it is.
    localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
  }
  bool nowActive = owner_->activeInHierarchy();
  // Hooks come last, once links, flags and local values are all settled, and run only if the move
  // changed the activity.
  if (wasActive != nowActive && owner_->activeSelf()) owner_->PropagateActivation(nowActive);
}

Transform* Transform::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  // Each part of the path is matched against direct children only. Names may repeat: for "A/B", if
  // the first A has no B, the next A is tried.
  for (auto* c : children_) {
    if (c->owner_->destroyed() || c->owner_->name != head) continue;
    if (slash == std::string_view::npos) return c;
    if (auto* found = c->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
  // The walk starts at this transform itself, so it counts as its own child; SetParent relies on
  // the walk to refuse cycles.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// ---------------------------------------------------------------- Component

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform; }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  owner_->world().SyncPhases(this);
  // On an inactive object only the flag changes; PropagateActivation calls the hooks when the
  // object becomes active.
  if (destroyed_ || !owner_->activeInHierarchy()) return;
  if (value) {
    if (!awoken_) {
      awoken_ = true;
      Awake();
    }
    if (!enabledCalled_) {
      // Set before the hook runs, so a SetEnabled(false) made inside OnEnable finds it and calls
      // OnDisable.
      enabledCalled_ = true;
      OnEnable();
    }
    if (!started_ && !startQueued_) owner_->world().QueueStart(this);
  } else if (enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

SequenceId Component::StartSequence(Sequence sequence) { return owner_->world().StartSequence(*this, std::move(sequence)); }
void Component::StopSequence(SequenceId id) { owner_->world().StopSequence(id); }
void Component::StopAllSequences() { owner_->world().StopSequencesOf(*this); }

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world) {}
GameObject::~GameObject() = default;

void GameObject::CacheHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;  // then the subtree below is unchanged too
  activeInHierarchy_ = now;
  for (auto& c : components_) world_->SyncPhases(c.get());
  for (auto* child : transform.children()) child->gameObject().CacheHierarchy(now);
}

bool GameObject::persistent() const {
  const Transform* t = &transform;
  while (t->parent()) t = t->parent();
  return t->gameObject().persistent_;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  // Under an inactive parent only activeSelf_ changes: the cached flag stays false and no hook
  // runs until the parent is activated.
  bool parentActive = !transform.parent() || transform.parent()->gameObject().activeInHierarchy();
  activeSelf_ = value;
  CacheHierarchy(parentActive);
  if (parentActive && !destroyed_) PropagateActivation(value);
}

void GameObject::PropagateActivation(bool nowActive) {
  // Looping by index with the size read each time matters here, because a hook may add components
  // and so reallocate the vector.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (nowActive) {
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      // Awake runs even for a disabled component, but OnEnable does not. The state is read again
      // here because Awake may have disabled the component or deactivated the object.
      if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy()) {
        c->enabledCalled_ = true;
        c->OnEnable();
      }
      if (c->enabled_ && !c->started_ && !c->startQueued_) world_->QueueStart(c);
    } else {
      world_->StopSequencesOf(*c);
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
    }
  }
  // Children copied first: a hook may reparent or create objects.
  auto children = transform.children();
  // A child switched off by itself was inactive before and still is, so its whole branch is passed
  // over.
  for (auto* child : children)
    if (child->gameObject().activeSelf_ && !child->gameObject().destroyed_) child->gameObject().PropagateActivation(nowActive);
}

void GameObject::Attach(std::unique_ptr<Component> component, uint8_t declaredHooks) {
  static_assert(World::kFixedPhase == 0 && World::kUpdatePhase == 1 && World::kLatePhase == 2,
                "DeclaredHooks numbers the phases so");
  Component* c = component.get();
  // Until this point the component has no owner, so its constructor cannot use gameObject(),
  // transform() or sequences.
  c->owner_ = this;
  c->id_ = world_->AllocateId(c);
  c->order_ = world_->nextOrder_++;
  // A phase needs both the declared bit and the matching Wants answer: declared update and late
  // (binary 110) with WantsLateUpdate false leaves 010. The answers are taken here, before Awake.
  c->hooks_ = uint8_t(declaredHooks & ((c->WantsFixedUpdate() ? 1u << World::kFixedPhase : 0u) |
                                       (c->WantsUpdate() ? 1u << World::kUpdatePhase : 0u) |
                                       (c->WantsLateUpdate() ? 1u << World::kLatePhase : 0u)));
  c->contactHooks_ = uint8_t(declaredHooks & (Component::kTriggerEnterHook | Component::kTriggerExitHook |
                                              Component::kCollisionEnterHook));
  components_.push_back(std::move(component));
  // The slot is the list's size before the push, which is the index the component is about to get.
  c->slot_ = world_->components_.size();
  world_->components_.push_back(c);
  world_->IndexAttached(c);
  // On an inactive object, Awake and the rest wait for the first activation.
  if (!activeInHierarchy()) return;
  c->awoken_ = true;
  c->Awake();
  // Awake may have destroyed the component or deactivated its object, in which case OnEnable must
  // not follow.
  if (c->destroyed_ || !activeInHierarchy()) return;
  if (c->enabled_) {
    c->enabledCalled_ = true;
    c->OnEnable();
    world_->QueueStart(c);
  }
}

void GameObject::RemoveComponent(Component* component) { world_->Destroy(component); }

}  // namespace eng
