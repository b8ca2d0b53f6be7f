#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Pace.h"
#include "engine/core/World.h"

using namespace eng;

namespace {

// The frames on which a step ran, by a plain wait of one period or by the pace.
struct Stepper : Component {
  std::vector<int64_t> frames;
  int steps = 0;
  Sequence Plain(float period) {
    for (;;) {
      ++steps;
      frames.push_back(gameObject().world().time.frameCount);
      co_await Wait(period);
    }
  }
  Sequence Paced(float period) {
    const Time& time = gameObject().world().time;
    Pace pace(period, time.time, true);
    for (;;) {
      const int n = pace.Due(time.time);
      steps += n;
      if (n > 0) frames.push_back(time.frameCount);
      co_await Wait(pace.UntilNext());
    }
  }
};

}  // namespace

// At sixty frames a second the pace steps on the very frames a plain wait does, so games played
// at that rate stay as they were.
TEST(Pace, AtSixtyFramesItStepsOnTheFramesOfAPlainWait) {
  for (float period : {0.05f, 0.2f, 0.25f, 1 / 60.f, 0.3f}) {
    SCOPED_TRACE("period " + std::to_string(period));
    World w;
    auto* plain = w.CreateObject("plain")->AddComponent<Stepper>();
    auto* paced = w.CreateObject("paced")->AddComponent<Stepper>();
    plain->StartSequence(plain->Plain(period));
    paced->StartSequence(paced->Paced(period));
    for (int i = 0; i < 600; ++i) w.Frame(1.0f / 60);
    EXPECT_EQ(paced->frames, plain->frames);
    EXPECT_EQ(paced->steps, plain->steps);
  }
}

// At any frame time the steps are those the elapsed play owes: one at once, then one a period.
TEST(Pace, LongAndUnevenFramesOweEveryStepOfTheirTime) {
  const std::vector<std::vector<float>> patterns = {{0.07f}, {1 / 8.f}, {0.5f}, {0.01f, 0.2f, 0.033f}, {1.5f}};
  for (const auto& dts : patterns) {
    SCOPED_TRACE("first frame time " + std::to_string(dts[0]));
    World w;
    auto* paced = w.CreateObject("paced")->AddComponent<Stepper>();
    const double start = w.time.time;
    paced->StartSequence(paced->Paced(0.05f));
    for (int i = 0; i < 120; ++i) w.Frame(dts[size_t(i) % dts.size()]);
    const double owed = 1 + std::floor((w.time.time - start) / 0.05 + 1e-6);
    EXPECT_EQ(paced->steps, int(owed));
  }
}
