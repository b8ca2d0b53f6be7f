// The corrals as seen from outside: the "farms" root of the state dump, one entry per corral in
// the scene by its record id, with the record's fields and what actually lies in the corral.
#include <string>

#include "app/common/CommandTable.h"
#include "app/common/StatePaths.h"
#include "engine/core/World.h"
#include "game/ranch/Egg.h"
#include "game/ranch/Farm.h"
#include "game/ranch/HatchableEgg.h"
#include "game/ranch/Slime.h"

using nlohmann::json;

namespace {

// Looks one level deep and asks for activeInHierarchy, so a switched-off container counts 0 even
// when its children are switched on themselves.
int CountActive(const eng::Transform& t) {
  int n = 0;
  for (auto* c : t.children()) n += c->gameObject().activeInHierarchy() ? 1 : 0;
  return n;
}

// The linked record wins over the corral's own fields. Without one, the id falls back to landId
// and the type to farm.slimeType, and the record's numbers read 0. The state name comes from
// farm.state(), not from the farmState number beside it.
json FarmJson(const Farm& farm) {
  json j;
  const game::FarmInfo* info = farm.farmInfo;
  j["farmId"] = info ? info->farmId : farm.landId;
  j["slimeType"] = info ? info->slimeType : farm.slimeType;
  j["farmState"] = info ? info->farmState : 0;
  j["farmStateName"] = FarmStateName(farm.state());
  j["slime4Count"] = info ? info->slime4Count : 0;
  j["plortCount"] = info ? info->plortCount : 0;
  j["rerollCount"] = info ? info->rerollCount : 0;
  int big = 0, eggs = 0;
  // Direct children only; what lies in the two containers is counted separately below.
  for (auto* c : farm.transform().children()) {
    auto& o = c->gameObject();
    if (!o.activeInHierarchy()) continue;
    // Only slimes in state Slime1 count as big; a slime in another state adds nothing here.
    if (auto* s = o.GetComponent<Slime>(); s && s->slimeState == SlimeState::Slime1) ++big;
    // One test for both egg components, so an object that carries both still counts once.
    if (o.GetComponent<Egg>() || o.GetComponent<HatchableEgg>()) ++eggs;
  }
  // A corral without a container reports 0 for it.
  j["live"] = {{"bigSlimes", big},
               {"smallSlimes", farm.slimeContainer ? CountActive(farm.slimeContainer->transform) : 0},
               {"plorts", farm.plortContainer ? CountActive(farm.plortContainer->transform) : 0},
               {"eggs", eggs}};
  j["giftCount"] = farm.giftCount;
  j["isFirstFarm"] = farm.isFirstFarm;
  j["isSecondFarm"] = farm.isSecondFarm;
  j["playerInside"] = static_cast<bool>(farm.playerInside);
  j["cloud"] = farm.cloud && farm.cloud->activeSelf();
  j["sign"] = farm.farmBoardMaterial;
  eng::Vec3 p = farm.transform().position();
  j["position"] = {p.x, p.y, p.z};
  return j;
}

// Keyed by the id FarmJson settled on, so two corrals with the same id leave one entry, the later
// one found.
json FarmsState(eng::World& world) {
  json out = json::object();
  for (auto* f : world.FindObjectsOfType<Farm>(true)) {
    json j = FarmJson(*f);
    // Copied out before the move below empties j.
    std::string id = j["farmId"].get<std::string>();
    out[id] = std::move(j);
  }
  return out;
}

// "<id>.<field>": the record fields a tester may set (slimeType, farmState, rerollCount).
bool SetFarmField(eng::World& world, const std::string& rest, const json& value, std::string& error) {
  // Splits at the last dot, so an id may hold dots itself: "a.b.slimeType" gives id "a.b" and
  // field "slimeType".
  auto dot = rest.rfind('.');
  if (dot == std::string::npos) {
    error = "path must be farms.<id>.<field>";
    return false;
  }
  std::string id = rest.substr(0, dot), field = rest.substr(dot + 1);
  for (auto* f : world.FindObjectsOfType<Farm>(true)) {
    // A corral without a record is passed over. It is listed in the dump under its landId, but
    // setting it ends in "no corral".
    if (!f->farmInfo || f->farmInfo->farmId != id) continue;
    // Tested once the corral is found, so an unknown id is reported ahead of a bad value. It also
    // stops 2.7 from being cut to 2 by the conversion.
    if (!value.is_number_integer()) {
      error = "value must be an integer";
      return false;
    }
    int v = value.get<int>();
    if (field == "slimeType") f->farmInfo->slimeType = v;
    else if (field == "farmState") f->farmInfo->farmState = v;
    else if (field == "rerollCount") f->farmInfo->rerollCount = v;
    else {
      error = "settable fields: slimeType, farmState, rerollCount";
      return false;
    }
    return true;
  }
  error = "no corral " + Shorten(id);
  return false;
}

}  // namespace

void RegisterRanchCommands() { StatePaths::AddRoot("farms", {FarmsState, SetFarmField}); }
