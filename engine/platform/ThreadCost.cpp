#include "engine/platform/ThreadCost.h"

#include <chrono>
#include <ctime>

namespace eng {
namespace {

double WallMicros() {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The thread's own CPU clock; where there is none (the browser), 0, and the wall time stands alone.
double CpuMicros() {
#if defined(CLOCK_THREAD_CPUTIME_ID) && !defined(__EMSCRIPTEN__)
  timespec ts{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) == 0) return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
#endif
  return 0;
}

}  // namespace

ThreadCostTimer::ThreadCostTimer() : wall0_(WallMicros()), cpu0_(CpuMicros()) {}

ThreadCost ThreadCostTimer::Elapsed() const { return {WallMicros() - wall0_, CpuMicros() - cpu0_}; }

}  // namespace eng
