#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"
#include "engine/math/Vec.h"

namespace eng {

class GameObject;
class Component;
class World;
class Collider;
struct Collision;

// Position, rotation and scale relative to the parent. World values are cached: a read checks the
// local values each level was last computed from (they are plain fields, written anywhere) and
// recomputes only the levels that changed.
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vec3 localPosition{};
  Quat localRotation{};
  Vec3 localScale{1, 1, 1};

  GameObject& gameObject() const { return *owner_; }
  // Inline: read everywhere, and a wasm call passes and returns these through memory.
  Vec3 position() const { return parent_ ? Resolve().position : localPosition; }
  void SetPosition(Vec3 world);
  Quat rotation() const { return parent_ ? Resolve().rotation : localRotation; }
  void SetRotation(Quat world);
  Vec3 lossyScale() const { return parent_ ? Resolve().scale : localScale; }
  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  void LookAt(Vec3 target);
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }

  Transform* parent() const { return parent_; }
  // With worldPositionStays the world pose is kept; otherwise the local values are kept.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
  // A descendant by name, or by a path of names joined with '/'.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* other) const;
  // Position among its siblings.
  int GetSiblingIndex() const;
  // Changes whenever the world pose changes (a move here or in any ancestor); never 0.
  uint64_t poseVersion() const { return Resolve().version; }

  // While one is open on this thread, no transform may be written: each world pose is then checked
  // against its local values once, not once per read (siblings share their ancestors' checks).
  class ReadPass {
   public:
    ReadPass();
    ~ReadPass();
    ReadPass(const ReadPass&) = delete;
    ReadPass& operator=(const ReadPass&) = delete;

   private:
    uint32_t outer_;
  };

 private:
  friend class World;
  struct Pose {
    Vec3 localPosition, localScale;  // the local values it was computed from
    Quat localRotation;
    const Transform* parent = nullptr;
    uint64_t parentVersion = 0;
    Vec3 position, scale;
    Quat rotation;
    uint64_t version = 0;  // 0: never computed
    uint32_t checkedIn = 0;  // the read pass it was last checked in
  };
  const Pose& Resolve() const;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Pose pose_;
};

// Base of every behaviour. Hooks are called by the world in the documented frame order.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  ObjectId id() const { return id_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}
  // Which of the hooks it declares the world calls every frame (AddComponent finds which it
  // declares; one it does not declare is never called). For a component that decides at run time.
  virtual bool WantsFixedUpdate() const { return true; }
  virtual bool WantsUpdate() const { return true; }
  virtual bool WantsLateUpdate() const { return true; }
  // The contact callbacks its class declares (bits of kTriggerEnterHook and the two after it):
  // the physics step calls only those, and skips the rest of an object's components.
  static constexpr uint8_t kTriggerEnterHook = 1u << 3, kTriggerExitHook = 1u << 4, kCollisionEnterHook = 1u << 5;
  uint8_t contactHooks() const { return contactHooks_; }

  // Timed sequences owned by this component; they stop when its object is deactivated or destroyed.
  SequenceId StartSequence(Sequence sequence);
  void StopSequence(SequenceId id);
  void StopAllSequences();

 private:
  friend class World;
  friend class GameObject;
  template <class T>
  friend T* ComponentAs(Component* c);
  GameObject* owner_ = nullptr;
  ObjectId id_{};
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyed_ = false;
  const void* type_ = nullptr;  // ComponentType of its class when made by AddComponent
  uint8_t hooks_ = 0;   // per-frame hooks it has, read once when attached
  uint8_t contactHooks_ = kTriggerEnterHook | kTriggerExitHook | kCollisionEnterHook;
  uint8_t listed_ = 0;  // the world's per-phase lists it is in now
  uint64_t order_ = 0;  // creation order: the order the hooks are called in
  size_t slot_ = 0;     // where it stands in the world's list of components
};

namespace component_detail {
// Whether T (or a class between it and Component) declares the hook: &T::Hook then names that
// class's function, not Component's. A hook it cannot see (declared private) counts as declared.
#define MIRELOT_HOOK_DECLARED(Hook)                                                  \
  template <class T>                                                                 \
  constexpr bool Declares##Hook() {                                                  \
    if constexpr (requires { &T::Hook; })                                            \
      return !std::is_same_v<decltype(&T::Hook), void (Component::*)()>;             \
    else                                                                             \
      return true;                                                                   \
  }
MIRELOT_HOOK_DECLARED(FixedUpdate)
MIRELOT_HOOK_DECLARED(Update)
MIRELOT_HOOK_DECLARED(LateUpdate)
#undef MIRELOT_HOOK_DECLARED
#define MIRELOT_CONTACT_HOOK_DECLARED(Hook, Arg)                                     \
  template <class T>                                                                 \
  constexpr bool Declares##Hook() {                                                  \
    if constexpr (requires { &T::Hook; })                                            \
      return !std::is_same_v<decltype(&T::Hook), void (Component::*)(Arg)>;          \
    else                                                                             \
      return true;                                                                   \
  }
MIRELOT_CONTACT_HOOK_DECLARED(OnTriggerEnter, Collider&)
MIRELOT_CONTACT_HOOK_DECLARED(OnTriggerExit, Collider&)
MIRELOT_CONTACT_HOOK_DECLARED(OnCollisionEnter, const Collision&)
#undef MIRELOT_CONTACT_HOOK_DECLARED
}  // namespace component_detail

// The per-frame hooks a component class declares, one bit per phase of the world (fixed, update,
// late), and its contact callbacks. The world calls only these; Wants* may still turn one off at
// run time.
template <class T>
constexpr uint8_t DeclaredHooks() {
  return uint8_t((component_detail::DeclaresFixedUpdate<T>() ? 1u << 0 : 0u) |
                 (component_detail::DeclaresUpdate<T>() ? 1u << 1 : 0u) |
                 (component_detail::DeclaresLateUpdate<T>() ? 1u << 2 : 0u) |
                 (component_detail::DeclaresOnTriggerEnter<T>() ? Component::kTriggerEnterHook : 0u) |
                 (component_detail::DeclaresOnTriggerExit<T>() ? Component::kTriggerExitHook : 0u) |
                 (component_detail::DeclaresOnCollisionEnter<T>() ? Component::kCollisionEnterHook : 0u));
}

// One address per component class, no RTTI needed.
template <class T>
const void* ComponentType() {
  static const char key = 0;
  return &key;
}

// The component as a T, or null: dynamic_cast, with the answer for classes already found not to be
// a T kept (per thread), since most components asked are not the one wanted.
template <class T>
T* ComponentAs(Component* c) {
  const void* type = c->type_;
  if (type == ComponentType<T>()) return static_cast<T*>(c);
  thread_local const void* notT[8] = {};
  thread_local unsigned next = 0;
  if (type)
    for (const void* k : notT)
      if (k == type) return nullptr;
  T* t = dynamic_cast<T*>(c);
  if (!t && type) notT[next++ % 8] = type;
  return t;
}

class GameObject {
 public:
  GameObject(World& world, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  std::string name;
  int layer = 0;
  std::string tag;
  Transform transform{this};

  World& world() const { return *world_; }
  ObjectId id() const { return id_; }
  bool activeSelf() const { return activeSelf_; }
  // Kept up to date as activation and parents change, so asking costs nothing.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);
  // Survives scene loads (only meaningful on root objects; children follow their root).
  bool persistent() const;
  void MarkPersistent() { persistent_ = true; }
  bool destroyed() const { return destroyed_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    static_cast<Component*>(raw)->type_ = ComponentType<T>();
    Attach(std::move(owned), DeclaredHooks<T>());
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : transform.children())
      if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    for (auto* child : transform.children()) child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform; t; t = t->parent())
      if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  void RemoveComponent(Component* component);

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  void Attach(std::unique_ptr<Component> component, uint8_t declaredHooks);
  void PropagateActivation(bool nowActive);
  void CacheHierarchy(bool parentActive);

  World* world_;
  ObjectId id_{};
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
  bool destroyed_ = false;
  size_t slot_ = 0;  // where it stands in the world's list of objects
  std::vector<std::unique_ptr<Component>> components_;
};

// Weak reference to a GameObject or a Component: reads as empty once the target is destroyed,
// so nothing dangles when the world deletes objects at the end of a frame.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* target) { Reset(target); }  // NOLINT: implicit like a pointer
  void Reset(T* target = nullptr);
  T* get() const;
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }

 private:
  T* ptr_ = nullptr;
  ObjectId id_{};
  const World* world_ = nullptr;  // ids are only meaningful in the world that made them
};

}  // namespace eng
