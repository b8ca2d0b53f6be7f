// One frame of the boss fight while it runs: the boss hunting the herd, the gun firing on its
// own, bullets in flight, the aiming camera and the fight's HUD. A fight that ends (the herd
// eaten) is set up again outside the timing, so every timed frame is one of a running fight.
#include <benchmark/benchmark.h>

#include "app/common/Session.h"
#include "engine/core/World.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/GameEnums.h"
#include "game/event/bossfight/EventGameController.h"
#include "game/event/bossfight/SlimeBossEvent.h"

namespace {
void NewFight(Session& s) {
  s.world().LoadScene(static_cast<int>(SceneIndex::EventIsland));
  s.Exec({{"cmd", "frames"}, {"n", 2}});
  // A boss that outlasts the timing: the fight stays on until the herd is eaten.
  if (auto* c = EventGameController::Existing()) c->boss->hp = c->boss->maxHp = 1e9f;
  s.Exec({{"cmd", "click"}, {"widget", "BossCanvas/getReadyPanel/card/readyButton"}});
  s.Exec({{"cmd", "frames"}, {"n", 150}});
  s.Exec({{"cmd", "joystick"}, {"x", 0.3}, {"y", 0}});
}
}  // namespace

static void BM_BossFightFrame(benchmark::State& state) {
  game::ReloadAllCatalogues();
  Session s(Session::Options{});
  s.Exec({{"cmd", "wait"}, {"path", "Intro"}, {"op", "absent"}, {"frames", 1800}});
  NewFight(s);
  long restarts = 0;
  for (auto _ : state) {
    s.Step();
    EventGameController* c = EventGameController::Existing();
    if (!c || !c->playing) {
      state.PauseTiming();
      NewFight(s);
      ++restarts;
      state.ResumeTiming();
    }
  }
  state.counters["objects"] = double(s.world().LiveObjectCount());
  state.counters["restarts"] = double(restarts);
}
BENCHMARK(BM_BossFightFrame)->Unit(benchmark::kMicrosecond);
