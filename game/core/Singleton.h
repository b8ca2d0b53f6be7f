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

// Services found through a static accessor. The derived class is the type parameter.
// The registered instance is the first one created; a later one of the same type (a scene that
// brings its own copy again) is discarded, so the live state and the creation hook stay as they are.
template <class T, SingletonLookup Kind>
class SingletonBase : public eng::Component {
 public:
  static T* Instance() {
    if (T* t = s_instance.get()) return t;
    if (!eng::World::HasCurrent()) return nullptr;
    if (T* found = eng::World::Current().template FindObjectOfType<T>()) {
      s_instance.Reset(found);
      return found;
    }
    if constexpr (Kind == SingletonLookup::SelfCreating) {
      eng::Log::Warning("[Singleton] Class " + singleton_detail::TypeName<T>() + " not found! Create empty instance");
      auto* o = eng::World::Current().CreateObject(singleton_detail::TypeName<T>());
      return o->template AddComponent<T>();
    } else {
      eng::Log::Error("[Singleton] Class " + singleton_detail::TypeName<T>() + " must be added to scene before run!");
      return nullptr;
    }
  }
  static bool HasInstance() { return s_instance.get() != nullptr; }
  // The registered instance, or null; unlike Instance() it neither searches nor logs.
  static T* Existing() { return s_instance.get(); }
  bool IsRegisteredInstance() const { return s_instance.get() == static_cast<const T*>(this); }

 protected:
  // Run once, when the registered instance is created.
  virtual void OnSingletonCreated() {}
  // A discarded duplicate does nothing in its other hooks.
  bool discarded() const { return discarded_; }

  void Awake() override {
    T* self = static_cast<T*>(this);
    T* current = s_instance.get();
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
    s_instance.Reset(self);
    OnSingletonCreated();
  }
  void OnDestroy() override {
    if (IsRegisteredInstance()) s_instance.Reset();
  }
  // The newcomer may hand data to the registered instance before it is discarded.
  virtual void OnDuplicate(T& registered) {}

 private:
  static inline eng::Handle<T> s_instance;
  bool discarded_ = false;
};

template <class T>
using SingletonBind = SingletonBase<T, SingletonLookup::SceneBound>;
template <class T>
using SingletonBindAlive = SingletonBase<T, SingletonLookup::Persistent>;
template <class T>
using SingletonBindAliveAutoCreate = SingletonBase<T, SingletonLookup::SelfCreating>;
