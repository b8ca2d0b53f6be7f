// The pet fairy as seen from outside: the "fairy" root of the state dump.
#include "app/common/StatePaths.h"
#include "engine/core/World.h"
#include "game/specials/FairyFollwer.h"

using nlohmann::json;

namespace {

json FairyState(eng::World& world) {
  auto* f = world.FindObjectOfType<FairyFollwer>(true);
  if (!f) return nullptr;
  eng::Vec3 p = f->transform().position();
  return {{"active", f->gameObject().activeInHierarchy()},
          {"shown", f->fairyModel && f->fairyModel->activeInHierarchy()},
          {"pink", f->fairyPink && f->fairyPink->activeSelf()},
          {"speed", f->speed},
          {"position", {p.x, p.y, p.z}}};
}

}  // namespace

void RegisterFairyCommands() { StatePaths::AddRoot("fairy", {FairyState, nullptr}); }
