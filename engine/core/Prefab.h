#pragma once
#include <functional>
#include <string>

#include "engine/core/World.h"

namespace eng {

// A template of an object: a builder that dresses a fresh object with its components and
// children. Templates are identified by address (pools key on them).
struct Prefab {
  std::string name;
  std::function<void(GameObject&)> build;
  bool active = true;  // instances start active unless the template is inactive

  GameObject* Instantiate(World& world, Transform* parent = nullptr) const {
    GameObject* o = world.CreateObject(name, parent);
    if (!active) o->SetActive(false);
    if (build) build(*o);
    return o;
  }
  GameObject* InstantiateInactive(World& world, Transform* parent = nullptr) const {
    GameObject* o = world.CreateObject(name, parent);
    o->SetActive(false);
    if (build) build(*o);
    return o;
  }
};

}  // namespace eng
