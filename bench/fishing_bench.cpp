// The fish school's cost: one step of the six fish alone, and the busy ranch's frame while a
// fishing visit runs (the school flocking, the hook on the rod, the line drawn) beside the same
// frame without one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "app/cli/BenchRanch.h"
#include "app/common/Session.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/fishing/Bridge.h"
#include "game/fishing/Flock.h"
#include "game/fishing/FlockUnit.h"

// One step of the school in a world of its own: six fish and two rocks, as under the bridge.
static void BM_FlockStep(benchmark::State& state) {
  eng::World world;
  auto* o = world.CreateObject("Flock");
  o->SetActive(false);
  auto* flock = o->AddComponent<Flock>();
  for (int i = 0; i < Flock::kUnits; ++i) {
    auto* f = world.CreateObject("Fish", &o->transform);
    auto* u = f->AddComponent<FlockUnit>();
    u->obstacleMask = 1u << 6;
    u->smoothDamp = 0.25f;
    u->directionsToCheckWhenAvoidingObstacles = {{1, 0, 1}, {-1, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 1}, {0, -1, 1}, {0, 0, -1}};
    flock->allUnits.emplace_back(u);
  }
  for (eng::Vec3 at : {eng::Vec3{-1.4f, -0.7f, 1.1f}, eng::Vec3{1.3f, -0.9f, -1.2f}}) {
    auto* rock = world.CreateObject("reef", &o->transform);
    rock->layer = 6;
    rock->transform.localPosition = at;
    rock->AddComponent<eng::SphereCollider>(0.6f);
  }
  o->SetActive(true);
  world.Frame(1.f / 60);
  flock->ActiveFlock();
  for (int i = 0; i < 600; ++i) flock->Step(1.f / 60);
  for (auto _ : state) flock->Step(1.f / 60);
}
BENCHMARK(BM_FlockStep)->Unit(benchmark::kMicrosecond);

// The busy ranch's frame without a visit and with one: the same ranch built twice from the same
// seed, 6000 frames each after the same warm-up, the second with a visit running throughout. Both
// simulate the same ranch frame for frame, so the difference is the visit's (one ranch with
// visits in alternate blocks mixed the ranch's own ups and downs into it, by as much as the visit
// costs). The counters give both means and the visit's share of the frame; the iterations are
// the frames of both. Argument 0: the hook hangs on the rod (the school flocks, the catch's offer
// is up); 1: the hook is cast into the school.
static void BM_RanchFrameDuringAFishingVisit(benchmark::State& state) {
  const bool cast = state.range(0) == 1;
  constexpr long kFrames = 6000;
  double sum[2] = {0, 0};
  long count[2] = {0, 0};
  std::unique_ptr<BenchRanch> ranch;
  Bridge* bridge = nullptr;
  auto visit = [&](bool on) {
    if (on) {
      bridge->ActiveFlock();
      bridge->ShowHook(true);
      bridge->FollowRod();
      bridge->ShowLine(true);
      if (cast) bridge->Release();
    } else {
      bridge->DeactiveFlock();
      bridge->ShowHook(false);
      bridge->ShowLine(false);
    }
  };
  long frame = 0;
  for (auto _ : state) {
    const int withVisit = frame >= kFrames ? 1 : 0;
    if (frame == 0 || frame == kFrames) {
      ranch.reset();
      ranch = std::make_unique<BenchRanch>(1);
      for (int i = 0; i < 900; ++i) ranch->Frame();
      bridge = ranch->session().world().FindObjectOfType<Bridge>(true);
      if (!bridge) {
        state.SkipWithError("no bridge in the scene");
        break;
      }
      if (withVisit) visit(true);
    }
    auto t0 = std::chrono::steady_clock::now();
    ranch->Frame();
    sum[withVisit] += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    ++count[withVisit];
    ++frame;
  }
  if (bridge && frame > kFrames) visit(false);
  const double without = count[0] ? sum[0] / double(count[0]) : 0, with = count[1] ? sum[1] / double(count[1]) : 0;
  state.counters["frameUs"] = without;
  state.counters["visitFrameUs"] = with;
  state.counters["visitSharePct"] = without > 0 ? 100 * (with - without) / without : 0;
}
BENCHMARK(BM_RanchFrameDuringAFishingVisit)->Arg(0)->Arg(1)->Iterations(12000)->Unit(benchmark::kMicrosecond);
