// What destroying many objects costs the world: a scene of N objects with two components each,
// torn down as a scene change or the end of the game does, and a tenth of them destroyed in one
// frame as a busy moment does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/World.h"

using namespace eng;

namespace {

// Components that take part in no frame: the cost is the world's own bookkeeping.
struct Still : Component {
};
struct AlsoStill : Still {};

std::vector<GameObject*> Populate(World& w, int n) {
  std::vector<GameObject*> out;
  out.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    GameObject* o = w.CreateObject("thing");
    o->transform.localPosition = {float(i % 100), 0.5f, float(i / 100)};
    o->AddComponent<Still>();
    o->AddComponent<AlsoStill>();
    out.push_back(o);
  }
  return out;
}

void BM_WorldTeardown(benchmark::State& state) {
  for (auto _ : state) {
    auto w = std::make_unique<World>();
    Populate(*w, int(state.range(0)));
    auto t0 = std::chrono::steady_clock::now();
    w.reset();
    auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
}
BENCHMARK(BM_WorldTeardown)->Arg(2000)->Arg(8000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DestroyATenthInAFrame(benchmark::State& state) {
  for (auto _ : state) {
    World w;
    std::vector<GameObject*> objects = Populate(w, int(state.range(0)));
    w.Frame(1 / 60.f);
    for (size_t i = 0; i < objects.size(); i += 10) w.Destroy(objects[i]);
    auto t0 = std::chrono::steady_clock::now();
    w.Frame(1 / 60.f);
    auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
}
BENCHMARK(BM_DestroyATenthInAFrame)->Arg(2000)->Arg(8000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
