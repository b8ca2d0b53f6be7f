#pragma once
#include <string>
#include <vector>

// `mirelot bench [--frames N] [--scale K | --growth]`: runs N frames (600) of a fully built, busy
// ranch (with K times its corrals) and reports the microseconds each frame took (mean, p50, p95,
// max); --growth runs the ranch at 1, 2 and 4 times its corrals (3000 frames each by default) and
// prints each against 1x.
int BenchCommand(const std::vector<std::string>& args);
