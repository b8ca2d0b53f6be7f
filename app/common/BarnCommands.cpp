// The barns and their workers as seen from outside: the "barns" root of the state dump.
#include <string>

#include "app/common/StatePaths.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/ranch/Barn.h"
#include "game/ranch/BarnUpgradeUI.h"
#include "game/ranch/Farm.h"
#include "game/ranch/Worker.h"

using nlohmann::json;

namespace {

json Vec(eng::Vec3 p) { return {p.x, p.y, p.z}; }

// The corral, the agent and the full sign may each be absent; they then read as an empty farm id,
// speed 0 and false, so every worker has the same set of fields.
json WorkerJson(const Worker& w) {
  const Farm* farm = w.farm.get();
  return {{"name", w.gameObject().name},
          {"active", w.gameObject().activeInHierarchy()},
          {"workerState", WorkerStateName(w.workerState)},
          {"level", w.level()},
          {"backpack", w.Backpack()},
          {"backpackCapacity", w.backpackCapacity},
          {"farm", farm && farm->farmInfo ? farm->farmInfo->farmId : ""},
          {"speed", w.agent ? w.agent->speed : 0.f},
          {"fullSign", w.fullCanvas && w.fullCanvas->activeInHierarchy()},
          {"carrotsSpawned", w.carrotsSpawned},
          {"position", Vec(w.transform().position())}};
}

// Builds the dump afresh from the world on each call, one entry per barn that has a record, plus
// the upgrade panel's own state. The panel is looked up once and may be null, so each use of it
// below is guarded.
json BarnsState(eng::World& world) {
  json out = json::object();
  BarnUpgradeUI* panel = world.services().Find<BarnUpgradeUI>();
  for (auto* b : world.FindObjectsOfType<Barn>(true)) {
    if (!b->barnInfo) continue;
    json j;
    const auto& r = *b->barnInfo;
    j["name"] = b->gameObject().name;
    j["active"] = b->gameObject().activeInHierarchy();
    j["barnLevel"] = r.barnLevel;
    j["plortInBarn"] = r.plortInBarn;
    j["plortInWorker"] = r.plortInWorker;
    j["levelWorker"] = r.levelWorker;
    // These two lists and workerPrice further down are filled over the same SlotCount range, so
    // index i means the same slot in all three.
    json kinds = json::array(), capacity = json::array();
    for (int i = 0; i < b->SlotCount(); ++i) {
      kinds.push_back(b->slimeInfos[size_t(i)].sId);
      capacity.push_back(b->Capacity(i));
    }
    j["slimeInfos"] = kinds;
    j["capacity"] = capacity;
    // What the panel's buttons cost now (the record's formulas).
    j["barnPrice"] = b->BarnPrice();
    json workerPrice = json::array();
    for (int i = 0; i < b->SlotCount(); ++i) workerPrice.push_back(b->WorkerPrice(i));
    j["workerPrice"] = workerPrice;
    j["slimeSliders"] = b->slimeSliders;
    j["slimePercents"] = b->slimePercents;
    j["board"] = b->barnInfoCanvas && b->barnInfoCanvas->activeInHierarchy();
    j["collections"] = b->collections;
    j["lastCollected"] = b->lastCollected;
    json workers = json::array();
    // Handles whose worker is gone are skipped, so a position in this list need not match the
    // position in b->workers.
    for (auto& h : b->workers)
      if (const Worker* w = h.get()) workers.push_back(WorkerJson(*w));
    j["workers"] = workers;
    // The panel points at one barn at a time, so at most one entry reports true here.
    j["panelOpen"] = panel && panel->IsOpen() && panel->barn.get() == b;
    // JSON object keys are text, so barn 2 is found under "2". Numeric keys cannot collide with
    // "panel" below, but a second barn with the same id would replace the first.
    out[std::to_string(r.barnID)] = std::move(j);
  }
  // The "panel" key is left out when the world has no panel; a barn of -1 means the panel has no
  // barn, or one without a record.
  if (panel)
    out["panel"] = {{"open", panel->IsOpen()},
                    {"barn", panel->barn && panel->barn->barnInfo ? panel->barn->barnInfo->barnID : -1},
                    {"barnPrice", panel->barnPrice},
                    {"workerPrice", panel->workerPrice},
                    {"maxPlort", panel->maxPlort}};
  return out;
}

}  // namespace

// BarnsState has internal linkage, so this registration is what makes it reachable from other
// code; until it has run, the "barns" root is not registered here.
void RegisterBarnCommands() {
  StatePaths::AddRoot("barns", {BarnsState, nullptr});
}
