// One frame of a fully built ranch: every plot open, every corral cycling, the player selling.
#include <benchmark/benchmark.h>

#include "app/cli/BenchRanch.h"

static void BM_FullRanchFrame(benchmark::State& state) {
  BenchRanch ranch;
  for (int i = 0; i < 900; ++i) ranch.Frame();
  for (auto _ : state) ranch.Frame();
  BenchRanch::Counts c = ranch.Count();
  state.counters["slimes"] = c.slimes;
  state.counters["plorts"] = c.plorts;
  state.counters["objects"] = c.objects;
}
BENCHMARK(BM_FullRanchFrame)->Unit(benchmark::kMicrosecond);
