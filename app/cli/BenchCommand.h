#pragma once
#include <string>
#include <vector>

// `mirelot bench [--frames N]`: runs N frames (600) of a fully built, busy ranch and reports the
// microseconds each frame took (mean, p50, p95, max).
int BenchCommand(const std::vector<std::string>& args);
