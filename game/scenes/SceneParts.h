#pragma once
// What every scene builder is made of: a child object placed under its parent, the look the
// shells draw it with, and the slime kinds a building deals in.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/render/Renderable.h"
#include "game/core/ContentCatalogues.h"
#include "game/seams/LookKind.h"

namespace scene {

using game::AddLook;
using game::LookKind;

inline eng::GameObject* Child(eng::World& w, eng::GameObject& parent, const std::string& name, eng::Vec3 local = {}) {
  auto* o = w.CreateObject(name, &parent.transform);
  o->transform.localPosition = local;
  return o;
}

// The catalogue records of a list of slime ids; ids that are not whole numbers or name no kind
// are left out.
inline std::vector<game::SlimeInfo> Kinds(const nlohmann::json& ids) {
  std::vector<game::SlimeInfo> out;
  const auto& all = game::SlimeData::Instance().slimeInfos;
  for (auto& id : ids) {
    int i = id.is_number_integer() ? id.get<int>() : -1;
    if (i >= 0 && size_t(i) < all.size()) out.push_back(all[size_t(i)]);
  }
  return out;
}

}  // namespace scene
