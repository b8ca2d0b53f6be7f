// `node mirelot_ranch_bench.js [--frames N] [--scale K]`: the busy-ranch frame of `mirelot bench`,
// as wasm, printing the same report.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/cli/BenchRanch.h"

namespace {
// strtol stops at the first character it can't use, so "12x" fails on *end and an empty text on
// end == text. An overflowing number becomes LONG_MAX or LONG_MIN, which the bounds used here
// refuse. out is written even on failure.
bool WholeNumber(const char* text, long lo, long hi, long& out) {
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  return end && *end == '\0' && end != text && out >= lo && out <= hi;
}
}  // namespace

int main(int argc, char** argv) {
  long frames = 600, scale = 1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // A flag given last has no value, so it ends in the usage message.
    bool ok = i + 1 < argc;
    if (a == "--frames" && ok)
      ok = WholeNumber(argv[++i], 1, 1000000, frames);
    else if (a == "--scale" && ok)
      ok = WholeNumber(argv[++i], 1, 16, scale);
    else
      ok = false;
    if (!ok) {
      std::fprintf(stderr, "usage: mirelot_ranch_bench [--frames N] [--scale K]\n");
      return 2;
    }
  }
  BenchRanch ranch{int(scale)};
  BenchRanch::Timing t = ranch.Time(frames);
  std::fputs(BenchRanch::Report(ranch.Count(), t, ranch.Digest()).c_str(), stdout);
  return 0;
}
