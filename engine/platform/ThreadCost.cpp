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

// The CPU clock is read outside the wall stretch at both ends. Reading it makes the kernel settle
// the thread's time, and a thread whose share is used up gives the core to a waiting one right
// there: that turn would have come at the next tick anyway, and is no part of the stretch.
ThreadCostTimer::ThreadCostTimer() : cpu0_(CpuMicros()), wall0_(WallMicros()) {}

ThreadCost ThreadCostTimer::Elapsed() const {
  const double wall = WallMicros() - wall0_;
  return {wall, CpuMicros() - cpu0_};
}

}  // namespace eng
