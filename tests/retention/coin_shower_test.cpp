// How a reward is cut into the flying pieces of its shower.
#include <gtest/gtest.h>

#include "game/ranch/CoinShowers.h"

TEST(CoinShower, PiecesAndTheLastOneAddUpToTheRewardAndNoneIsNegative) {
  struct Case {
    float total;
    int count, divisor;
    int pieces;
    float unit, last;
  } cases[] = {
      {1000, 50, 55, 50, 18, 100},     // a mission: 50 of 18, the last 100
      {1000, 20, 25, 20, 40, 200},     // the free chest and the login coins
      {12500, 20, 25, 20, 500, 2500},  //
      {30, 50, 55, 30, 1, 0},          // 50 rounded pieces of 1 would pay 50: only 30 go
      {10, 50, 55, 0, 0, 10},          // a piece rounds to nothing: the last carries it all
      {0, 20, 25, 0, 0, 0},
  };
  for (const auto& c : cases) {
    ShowerSplit s = SplitShower(c.total, c.count, c.divisor);
    EXPECT_EQ(s.pieces, c.pieces) << c.total;
    EXPECT_FLOAT_EQ(s.unit, c.unit) << c.total;
    EXPECT_FLOAT_EQ(s.last, c.last) << c.total;
    EXPECT_GE(s.last, 0) << c.total;
    EXPECT_FLOAT_EQ(s.unit * float(s.pieces) + s.last, c.total) << c.total;
  }
}
