// The benchmark ranch at a larger scale is the same ranch with more corrals, all of them working.
#include <gtest/gtest.h>

#include "app/cli/BenchRanch.h"

TEST(BenchRanch, ScaleTwoHasTwiceTheCorralsAllCycling) {
  BenchRanch::Counts one, two;
  {
    BenchRanch ranch{1};
    one = ranch.Count();
  }
  BenchRanch ranch{2};
  two = ranch.Count();
  EXPECT_EQ(two.corrals, 2 * one.corrals);
  EXPECT_EQ(two.openPlots, one.openPlots + one.corrals);  // each copy is a corral plot, open
  for (int i = 0; i < 900; ++i) ranch.Frame();
  BenchRanch::Counts c = ranch.Count();
  EXPECT_EQ(c.byState[0], 0) << "no corral is left waiting for its first hatch";
  EXPECT_LT(c.byState[1], c.corrals / 4) << "the copies lay eggs too";
  EXPECT_GT(c.slimes, one.slimes);
}
