#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace singleton_detail {
template <class T>
std::string TypeName() {
  int status = 0;
  char* d = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
  std::string n = status == 0 && d ? d : typeid(T).name();
  std::free(d);
  return n;
}
}  // namespace singleton_detail

// How a singleton is looked up when none is registered.
enum class SingletonLookup { SceneBound, Persistent, SelfCreating };

// Services found through a static accessor: a thin facade over the registry of the current
// world, so each world (a run, a test) has its own instance and none outlives its world. The
// derived class is the type parameter. The registered instance is the first one created; a later
// one of the same type (a scene that brings its own copy again) is discarded, so the live state
// and the creation hook stay as they are.
template <class T, SingletonLookup Kind>
class SingletonBase : public eng::Component {
 public:
  static T* Instance() {
    if (!eng::World::HasCurrent()) return nullptr;
    eng::World& world = eng::World::Current();
    if (T* t = world.services().template Find<T>()) return t;
    if (T* found = world.template FindObjectOfType<T>()) {
      Register(*found);
      return found;
    }
    if constexpr (Kind == SingletonLookup::SelfCreating) {
      eng::Log::Warning("[Singleton] Class " + singleton_detail::TypeName<T>() + " not found! Create empty instance");
      auto* o = world.CreateObject(singleton_detail::TypeName<T>());
      return o->template AddComponent<T>();
    } else {
      eng::Log::Error("[Singleton] Class " + singleton_detail::TypeName<T>() + " must be added to scene before run!");
      return nullptr;
    }
  }
  static bool HasInstance() { return Existing() != nullptr; }
  // The registered instance, or null; unlike Instance() it neither searches nor logs.
  static T* Existing() {
    return eng::World::HasCurrent() ? eng::World::Current().services().template Find<T>() : nullptr;
  }
  bool IsRegisteredInstance() const { return Existing() == static_cast<const T*>(this); }

 protected:
  // Run once, when the registered instance is created.
  virtual void OnSingletonCreated() {}
  // A discarded duplicate does nothing in its other hooks.
  bool discarded() const { return discarded_; }

  void Awake() override {
    T* self = static_cast<T*>(this);
    T* current = Existing();
    if (current && current != self) {
      discarded_ = true;
      OnDuplicate(*current);
      gameObject().world().Destroy(&gameObject());
      return;
    }
    if constexpr (Kind != SingletonLookup::SceneBound) {
      // Persistence is a property of the root object.
      eng::Transform* root = &transform();
      while (root->parent()) root = root->parent();
      root->gameObject().MarkPersistent();
    }
    if (!current) Register(*self);
    OnSingletonCreated();
  }
  void OnDestroy() override {
    // Gone from the lookups at once, not only once the object is freed.
    if (IsRegisteredInstance()) gameObject().world().services().template Withdraw<T>(*static_cast<T*>(this));
  }
  // The newcomer may hand data to the registered instance before it is discarded.
  virtual void OnDuplicate(T& registered) {}

 private:
  static void Register(T& t) { t.gameObject().world().services().template Provide<T>(t); }
  bool discarded_ = false;
};

template <class T>
using SingletonBind = SingletonBase<T, SingletonLookup::SceneBound>;
template <class T>
using SingletonBindAlive = SingletonBase<T, SingletonLookup::Persistent>;
template <class T>
using SingletonBindAliveAutoCreate = SingletonBase<T, SingletonLookup::SelfCreating>;
