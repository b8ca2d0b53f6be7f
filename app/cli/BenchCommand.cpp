#include "app/cli/BenchCommand.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <numeric>

#include "app/cli/BenchRanch.h"
#include "app/cli/CliOptions.h"

// A day of frames at 60 a second; more is a typing slip, not a benchmark.
constexpr long kMaxBenchFrames = 60L * 60 * 60 * 24;

int BenchCommand(const std::vector<std::string>& args) {
  long frames = 600;
  CliOptions cli("bench", "Microseconds per frame of a fully built ranch, after a warm-up of 900 frames.");
  cli.Whole("--frames", "N", 1L, kMaxBenchFrames, frames, "frames to time (default 600)");
  if (auto code = cli.Parse(args)) return *code;
  BenchRanch ranch;
  // A warm-up so the pools hold their objects and the corrals are spread over their cycle.
  for (int i = 0; i < 900; ++i) ranch.Frame();
  std::vector<double> us;
  us.reserve(size_t(frames));
  for (long i = 0; i < frames; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    ranch.Frame();
    auto t1 = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  BenchRanch::Counts c = ranch.Count();
  double mean = std::accumulate(us.begin(), us.end(), 0.0) / double(us.size());
  std::vector<double> sorted = us;
  std::sort(sorted.begin(), sorted.end());
  auto pct = [&](double p) { return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size())))]; };
  std::printf("ranch: %d open plots, %d corrals, %d slimes, %d plorts lying, %d live objects\n", c.openPlots, c.corrals,
              c.slimes, c.plorts, c.objects);
  std::printf("physics: %zu colliders, %zu bodies, %zu contacts, %zu trigger pairs\n", c.colliders, c.bodies, c.contacts,
              c.triggerPairs);
  std::printf("corrals by state (ReadyHatch NoEgg Egg OneSlime FourSlimes Plort):");
  for (int i = 0; i < 6; ++i) std::printf(" %d", c.byState[i]);
  std::printf("\n");
  std::printf("frames %ld: mean %.1f us, p50 %.1f us, p95 %.1f us, max %.1f us per frame\n", frames, mean, pct(0.5), pct(0.95),
              sorted.back());
  return 0;
}
