// One frame of a fully built ranch: every plot open, every corral cycling (the barns' hired
// workers running some), the player selling.
#include <benchmark/benchmark.h>

#include "app/cli/BenchRanch.h"

// The argument is the scale: the island with that many times its corrals, slimes and plorts.
static void BM_FullRanchFrame(benchmark::State& state) {
  BenchRanch ranch{int(state.range(0))};
  for (int i = 0; i < 900; ++i) ranch.Frame();
  for (auto _ : state) ranch.Frame();
  BenchRanch::Counts c = ranch.Count();
  state.counters["slimes"] = c.slimes;
  state.counters["plorts"] = c.plorts;
  state.counters["objects"] = c.objects;
  state.counters["workers"] = c.workers;
}
BENCHMARK(BM_FullRanchFrame)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);
