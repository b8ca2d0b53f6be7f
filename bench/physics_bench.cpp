// One fixed physics step of a crowded ranch: N spheres sliding on a walled ground with random
// speeds, among 200 trigger volumes. The area grows with N so the density stays the same; a
// linear broad phase then makes the step grow with N (8000 against 2000: about 4 times).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

using namespace eng;

namespace {

struct Lcg {
  uint64_t s;
  float Next() {  // [0, 1)
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return float(s >> 40) / float(1ULL << 24);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

GameObject* StaticBox(World& w, Vec3 pos, Vec3 size, bool trigger) {
  auto* o = w.CreateObject(trigger ? "volume" : "wall");
  o->transform.localPosition = pos;
  o->AddComponent<BoxCollider>(size)->isTrigger = trigger;
  return o;
}

void BuildRanch(World& w, int n) {
  Lcg rng{12345};
  float half = std::sqrt(float(n) * 4.f) * 0.5f;  // about 4 square units per sphere
  StaticBox(w, {0, -0.5f, 0}, {2 * half + 2, 1, 2 * half + 2}, false);
  StaticBox(w, {half + 0.5f, 1, 0}, {1, 2, 2 * half + 2}, false);
  StaticBox(w, {-half - 0.5f, 1, 0}, {1, 2, 2 * half + 2}, false);
  StaticBox(w, {0, 1, half + 0.5f}, {2 * half + 2, 2, 1}, false);
  StaticBox(w, {0, 1, -half - 0.5f}, {2 * half + 2, 2, 1}, false);
  for (int i = 0; i < 200; ++i) StaticBox(w, {rng.Range(-half, half), 1, rng.Range(-half, half)}, {3, 2, 3}, true);
  for (int i = 0; i < n; ++i) {
    auto* o = w.CreateObject("slime");
    o->transform.localPosition = {rng.Range(-half + 0.5f, half - 0.5f), 0.5f, rng.Range(-half + 0.5f, half - 0.5f)};
    o->AddComponent<SphereCollider>(0.5f);
    auto* rb = o->AddComponent<Rigidbody>();
    rb->velocity = {rng.Range(-3, 3), 0, rng.Range(-3, 3)};
  }
}

// Each repetition builds the scene afresh, settles it and times a few steps: a world kept
// between repetitions would gather contacts the longer the benchmark ran.
constexpr int kSettleSteps = 20;
constexpr int kTimedSteps = 5;

void BM_PhysicsStep(benchmark::State& state) {
  size_t contacts = 0, triggers = 0;
  for (auto _ : state) {
    World world;
    BuildRanch(world, int(state.range(0)));
    PhysicsWorld& physics = world.physics();
    for (int i = 0; i < kSettleSteps; ++i) physics.Step(0.02f);
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kTimedSteps; ++i) physics.Step(0.02f);
    auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count() / kTimedSteps);
    contacts = physics.contactCount();
    triggers = physics.triggerPairCount();
  }
  state.counters["contacts"] = double(contacts);
  state.counters["inTriggers"] = double(triggers);
}
BENCHMARK(BM_PhysicsStep)->Arg(500)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep)->Arg(2000)->Iterations(100)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep)->Arg(8000)->Iterations(40)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same scene driven through the whole frame (scripts, starts, destroys), one fixed step each.
void BM_PhysicsFrame(benchmark::State& state) {
  World world;
  BuildRanch(world, int(state.range(0)));
  for (int i = 0; i < 20; ++i) world.Frame(0.02f);
  for (auto _ : state) world.Frame(0.02f);
}
BENCHMARK(BM_PhysicsFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
