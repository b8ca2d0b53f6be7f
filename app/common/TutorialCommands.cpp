// The tutorial guide as seen from outside: the "TutorialGuide" root and the `tutorial` command.
#include "app/common/Session.h"
#include "app/common/StatePaths.h"
#include "engine/core/World.h"
#include "game/player/Indicator.h"

using nlohmann::json;

namespace {

json Vec(eng::Vec3 p) { return {p.x, p.y, p.z}; }

Indicator* Guide(eng::World& world) {
  auto* g = world.FindObjectOfType<Indicator>(true);
  return g && !world.services().Find<TutorialGuide>() ? nullptr : g;
}

// What a player reads off the screen: the step, where the arrow floats and what it points at.
json GuideState(eng::World& world) {
  Indicator* g = Guide(world);
  if (!g) return nullptr;
  json j = {{"tutState", static_cast<int>(g->tutState)},
            {"step", TutorialStateName(g->tutState)},
            {"shown", g->Shown()},
            {"arrowPosition", Vec(g->transform().position())},
            {"target", nullptr},
            {"targetPosition", nullptr},
            {"marker", nullptr}};
  if (eng::GameObject* t = g->Target()) {
    j["target"] = t->name;
    j["targetPosition"] = Vec(t->transform.position());
  }
  if (eng::GameObject* m = g->indicatorShop.get(); m && m->activeInHierarchy()) j["marker"] = Vec(m->transform.position());
  return j;
}

json Tutorial(Session& s, const json& c) {
  const std::string op = c.value("op", "state");
  if (op == "finish") {
    // Over already: nothing to end.
    if (Indicator* g = Guide(s.world())) g->DoneTutorial();
  } else if (op != "state") {
    return Fail("'op' takes state or finish");
  }
  return Ok({{"guide", GuideState(s.world())}});
}

}  // namespace

void RegisterTutorialCommands() {
  StatePaths::AddRoot("TutorialGuide", {GuideState, nullptr});
  Session::AddCommand("tutorial", Tutorial,
                      "the tutorial guide: op state (default) answers it; op finish ends the tutorial as the barn visit does (nothing when it is over)",
                      {field::Text("op", "state or finish").Default("state")});
}
