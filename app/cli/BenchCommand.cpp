#include "app/cli/BenchCommand.h"

#include <cstdio>

#include "app/cli/BenchRanch.h"
#include "app/cli/CliOptions.h"

// A day of frames at 60 a second; more is a typing slip, not a benchmark.
constexpr long kMaxBenchFrames = 60L * 60 * 60 * 24;

int BenchCommand(const std::vector<std::string>& args) {
  long frames = 0;  // 600, or 3000 a scale for --growth (longer than a corral's cycle)
  int scale = 1;
  bool growth = false;
  CliOptions cli("bench", "Microseconds per frame of a fully built ranch, after a warm-up of 900 frames.");
  cli.Whole("--frames", "N", 1L, kMaxBenchFrames, frames, "frames to time (default 600; 3000 with --growth)");
  cli.Whole("--scale", "K", 1, 16, scale, "the island with K times its corrals (default 1)");
  cli.Flag("--growth", growth, "the ranch at 1, 2 and 4 times its corrals, each mean against the 1x one");
  if (auto code = cli.Parse(args)) return *code;
  if (growth && scale != 1) return cli.Refuse("--growth runs its own scales; leave out --scale");
  if (frames == 0) frames = growth ? 3000 : 600;
  if (!growth) {
    BenchRanch ranch{scale};
    BenchRanch::Timing t = ranch.Time(frames);
    std::fputs(BenchRanch::Report(ranch.Count(), t, ranch.Digest()).c_str(), stdout);
    return 0;
  }
  // The same ranch with twice and four times the corrals: how the frame grows with what it holds.
  double base = 0;
  for (int k : {1, 2, 4}) {
    BenchRanch ranch{k};
    BenchRanch::Timing t = ranch.Time(frames);
    BenchRanch::Counts c = ranch.Count();
    if (k == 1) base = t.mean;
    std::printf("scale %d: %d corrals, %d slimes, %d plorts, %d live objects, %zu colliders: mean %.1f us, p95 %.1f us, %.2fx of 1x\n",
                k, c.corrals, c.slimes, c.plorts, c.objects, c.colliders, t.mean, t.p95, base > 0 ? t.mean / base : 0.0);
    std::fflush(stdout);
  }
  return 0;
}
