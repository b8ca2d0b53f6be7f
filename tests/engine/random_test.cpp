/*
 * Checks the random generator on three levels: the exact raw stream, the limits of the derived
 * draws and their spread over many draws. Fixed states and seeds make the results repeatable.
 * Limits that chance would hardly ever reach are tested by building a state whose next raw draw is
 * the smallest or largest 32-bit value. Each draw moves the state on, so such a state is set again
 * before the next check that needs it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "engine/random/Random.h"

namespace eng {
namespace {

constexpr int kDraws = 20000;

// A state whose next raw draw is `out`: inverts out = rotl(s1 * 5, 7) * 9.
std::array<uint32_t, 4> StateGiving(uint32_t out) {
  // The steps are undone from the outside in: first the factor 9, then the rotation by 7, then the
  // factor 5. Odd factors have an inverse modulo 2^32, so this works for any output.
  const uint32_t y = out * 0x38E38E39u;  // 9^-1 mod 2^32
  const uint32_t x = (y >> 7) | (y << 25);
  // The 1 in the first word keeps the state from being all zero when out is 0, a state this kind
  // of generator can never leave.
  return {1u, x * 0xCCCCCCCDu, 0u, 0u};  // 5^-1 mod 2^32
}

TEST(Random, StreamMatchesTheReferenceGenerator) {
  Random r;
  r.SetState({1, 2, 3, 4});
  // The first value can be followed by hand: the second state word is 2, 2 * 5 = 10, rotated left
  // by 7 it is 1280, and times 9 it is 11520.
  const uint32_t expected[] = {11520, 0, 5927040, 70819200, 2031721883, 1637235492};
  for (uint32_t e : expected) EXPECT_EQ(r.NextUInt(), e);
  // Seeding is part of the contract too: saved seeds must replay on every platform.
  r.Seed(42);
  const uint32_t seeded[] = {1776835114u, 4165204688u, 17111135u, 2317295270u};
  for (uint32_t e : seeded) EXPECT_EQ(r.NextUInt(), e);
}

TEST(Random, SameSeedGivesTheSameDraws) {
  // Mixes four kinds of draws, so a change in how many raw values one of them uses shifts those
  // after it and shows up.
  auto draws = [](Random& r) {
    std::vector<float> out;
    for (int i = 0; i < 200; ++i) {
      out.push_back(float(r.Range(-50, 50)));
      out.push_back(r.Range(-3.0f, 7.0f));
      out.push_back(r.OnUnitSphere().x);
      out.push_back(r.InsideUnitCircle().y);
    }
    return out;
  };
  Random a(1234), b(1234), c(1235);
  const auto first = draws(a);
  EXPECT_EQ(first, draws(b));
  EXPECT_NE(first, draws(c));
  a.Seed(1234);
  EXPECT_EQ(draws(a), first);
  SeedGlobalRandom(1234);
  EXPECT_EQ(draws(GlobalRandom()), first);
}

TEST(Random, IntRangeExcludesItsMaximum) {
  Random r(7);
  std::vector<int> seen(5, 0);
  for (int i = 0; i < kDraws; ++i) {
    const int v = r.Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    ++seen[v + 2];
  }
  // About 4000 hits are expected for each value, give or take 400.
  for (int n : seen) EXPECT_NEAR(n, kDraws / 5, kDraws / 50);  // every value, evenly
  r.SetState(StateGiving(0xFFFFFFFFu));
  // Even the largest raw draw has to stay below the excluded maximum.
  EXPECT_EQ(r.Range(0, 3), 2);
  r.SetState(StateGiving(0));
  EXPECT_EQ(r.Range(0, 3), 0);
}

TEST(Random, EmptyIntRangeReturnsItsMinimum) {
  Random r(7);
  EXPECT_EQ(r.Range(5, 5), 5);
  // A maximum below the minimum counts as empty too and gives back the first argument.
  EXPECT_EQ(r.Range(5, 2), 5);
  for (int i = 0; i < 100; ++i) {
    // The width of this range is 2^32 - 1, too large for an int, so it must not be computed as a
    // signed difference.
    const int v = r.Range(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
  }
}

TEST(Random, FloatRangeReachesBothEnds) {
  Random r;
  r.SetState(StateGiving(0xFFFFFFFFu));
  // Unlike the int version, the float version includes its maximum. The comparison is exact, so
  // rounding in the scaling must not miss the end.
  EXPECT_EQ(r.Range(-0.1f, 0.3f), 0.3f);
  r.SetState(StateGiving(0xFFFFFFFFu));
  EXPECT_EQ(r.Value(), 1.0f);
  r.SetState(StateGiving(0));
  EXPECT_EQ(r.Range(-0.1f, 0.3f), -0.1f);
  r.SetState(StateGiving(0));
  EXPECT_EQ(r.Value(), 0.0f);
  EXPECT_EQ(r.Range(4.0f, 4.0f), 4.0f);
}

TEST(Random, FloatRangeStaysWithinItsBounds) {
  const std::vector<std::pair<float, float>> ranges = {{0, 1}, {-1, 1}, {20, 180}, {0.9f, 1.1f}, {3, -3}};
  Random r(99);
  for (const auto& [a, b] : ranges) {
    // The last range is given backwards, so the bounds are sorted before checking.
    const float lo = std::fmin(a, b), hi = std::fmax(a, b);
    float minSeen = hi, maxSeen = lo;
    for (int i = 0; i < kDraws; ++i) {
      const float v = r.Range(a, b);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      minSeen = std::fmin(minSeen, v);
      maxSeen = std::fmax(maxSeen, v);
    }
    EXPECT_LT(minSeen, lo + (hi - lo) * 0.01f);  // the whole interval is used
    EXPECT_GT(maxSeen, hi - (hi - lo) * 0.01f);
  }
}

TEST(Random, ChanceNeedsMoreThanTheDraw) {
  Random r(5);
  int half = 0;
  for (int i = 0; i < kDraws; ++i) {
    // The draw can be 0, and a chance of 0 must lose even then, so the comparison is strict.
    EXPECT_FALSE(r.Chance(0));
    EXPECT_TRUE(r.Chance(100.5f));
    half += r.Chance(50);
  }
  EXPECT_NEAR(half, kDraws / 2, kDraws / 50);
  // The draw is in [0, 100]: a chance of exactly 100 loses to a draw of 100.
  r.SetState(StateGiving(0xFFFFFFFFu));
  EXPECT_FALSE(r.Chance(100));
  r.SetState(StateGiving(0xFFFFFFFFu));
  EXPECT_TRUE(r.Chance(100.01f));
}

TEST(Random, PointsAndDirectionsHaveTheirShapes) {
  Random r(11);
  Vec3 sum;
  float maxCircle = 0;
  for (int i = 0; i < kDraws; ++i) {
    const Vec2 c = r.InsideUnitCircle();
    ASSERT_LE(c.SqrLength(), 1.0f);
    maxCircle = std::fmax(maxCircle, c.Length());
    ASSERT_LE(r.InsideUnitSphere().SqrLength(), 1.0f);
    const Vec3 d = r.OnUnitSphere();
    ASSERT_NEAR(d.Length(), 1.0f, 1e-5f);
    sum += d;
    const Quat q = r.Rotation();
    ASSERT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
  }
  // The ring beyond 0.99 holds about 2% of the disc, so 20000 even draws are practically certain
  // to reach it.
  EXPECT_GT(maxCircle, 0.99f);
  // Uniform directions average out; a bias towards any octant would not.
  EXPECT_LT((sum / float(kDraws)).Length(), 0.03f);
}

}  // namespace
}  // namespace eng
