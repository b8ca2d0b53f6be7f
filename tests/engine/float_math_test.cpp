/*
 * Compares the engine's float maths with the double library and with fixed values. One test sweeps
 * each function over a range and measures its error in representable floats through UlpsFrom. The
 * other checks chosen inputs for equality, then signed zeros, overflow and NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/math/FloatMath.h"

namespace eng {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Distance in representable floats between a result and the double reference rounded to float.
int64_t UlpsFrom(float got, double want) {
  // Rounding the reference first means the nearest float scores 0. The equality test also gives 0
  // for matching infinities and for 0 against -0.
  const float w = float(want);
  if (got == w) return 0;
  // Read as integers, the bits of positive floats rise by 1 per float. Negative ones run the other
  // way, so they are mirrored: -0 is INT32_MIN and maps to 0, the next float below is INT32_MIN +
  // 1 and maps to -1. Distances can then cross zero, and 64 bits keep the subtraction from
  // overflowing.
  auto key = [](float f) {
    int32_t i;
    std::memcpy(&i, &f, sizeof i);
    return i < 0 ? int64_t(INT32_MIN) - i : int64_t(i);
  };
  return std::llabs(key(got) - key(w));
}

struct Sweep {
  const char* name;
  // std::function holds plain functions as well as the lambdas that fix one argument of Atan2 or
  // Hypot.
  std::function<float(float)> fn;
  std::function<double(double)> reference;
  float lo, hi;
};

TEST(FloatMath, WithinOneFloatStepOfTheDoubleLibraryOverTheRangesTheGameUses) {
  const Sweep sweeps[] = {
      {"Sin", Sin, [](double x) { return std::sin(x); }, -400.f, 400.f},
      {"Cos", Cos, [](double x) { return std::cos(x); }, -400.f, 400.f},
      {"Tan", Tan, [](double x) { return std::tan(x); }, -1.5f, 1.5f},
      {"Acos", Acos, [](double x) { return std::acos(x); }, -1.f, 1.f},
      {"Asin", Asin, [](double x) { return std::asin(x); }, -1.f, 1.f},
      {"Exp", Exp, [](double x) { return std::exp(x); }, -80.f, 80.f},
      {"Exp2", Exp2, [](double x) { return std::exp2(x); }, -120.f, 120.f},
      {"Log2", Log2, [](double x) { return std::log2(x); }, 1e-6f, 1e6f},
      {"Atan2(x, 1)", [](float x) { return Atan2(x, 1.f); }, [](double x) { return std::atan2(x, 1.0); }, -1e4f, 1e4f},
      {"Atan2(1, x)", [](float x) { return Atan2(1.f, x); }, [](double x) { return std::atan2(1.0, x); }, -1e4f, 1e4f},
      {"Atan2(-1, x)", [](float x) { return Atan2(-1.f, x); }, [](double x) { return std::atan2(-1.0, x); }, -50.f, 50.f},
      {"Hypot(x, 0.75)", [](float x) { return Hypot(x, 0.75f); }, [](double x) { return std::hypot(x, 0.75); }, -1e3f, 1e3f},
  };
  // 200001 points make 200000 equal steps with both ends included: Sin's range of 800 is sampled
  // about every 0.004, and i = 100000 lands on 0.
  constexpr int kSteps = 200001;
  for (const Sweep& s : sweeps) {
    int64_t worst = 0;
    float worstAt = 0;
    for (int i = 0; i < kSteps; ++i) {
      const float x = s.lo + (s.hi - s.lo) * float(double(i) / (kSteps - 1));
      const int64_t u = UlpsFrom(s.fn(x), s.reference(x));
      if (u > worst) worst = u, worstAt = x;
    }
    // A result may be the neighbour of the correctly rounded float, but no further away.
    EXPECT_LE(worst, 1) << s.name << " at " << worstAt;
  }
}

TEST(FloatMath, ExactValuesAndEdgesAsTheCLibraryGivesThem) {
  const float pi = float(M_PI);
  struct Case {
    const char* what;
    float got, want;
  };
  const Case cases[] = {
      {"Sin(0)", Sin(0.f), 0.f},
      {"Cos(0)", Cos(0.f), 1.f},
      {"Exp(0)", Exp(0.f), 1.f},
      {"Exp2(10)", Exp2(10.f), 1024.f},
      {"Exp2(-3)", Exp2(-3.f), 0.125f},
      {"Exp2(300)", Exp2(300.f), kInf},
      {"Exp(-1000)", Exp(-1000.f), 0.f},
      {"Log2(1)", Log2(1.f), 0.f},
      {"Log2(8)", Log2(8.f), 3.f},
      {"Log2(0.25)", Log2(0.25f), -2.f},
      {"Log2(0)", Log2(0.f), -kInf},
      {"Log2(inf)", Log2(kInf), kInf},
      {"Acos(1)", Acos(1.f), 0.f},
      {"Acos(-1)", Acos(-1.f), pi},
      {"Acos(1.0001) clamped", Acos(1.0001f), 0.f},
      {"Acos(-3) clamped", Acos(-3.f), pi},
      {"Asin(1)", Asin(1.f), pi / 2},
      {"Asin(-2) clamped", Asin(-2.f), -pi / 2},
      {"Asin(0)", Asin(0.f), 0.f},
      {"Atan2(0, -1)", Atan2(0.f, -1.f), pi},
      {"Atan2(-0, -1)", Atan2(-0.f, -1.f), -pi},
      {"Atan2(1, 0)", Atan2(1.f, 0.f), pi / 2},
      {"Atan2(-1, 0)", Atan2(-1.f, 0.f), -pi / 2},
      {"Atan2(inf, inf)", Atan2(kInf, kInf), pi / 4},
      {"Atan2(1, -inf)", Atan2(1.f, -kInf), pi},
      {"Hypot(3, 4)", Hypot(3.f, 4.f), 5.f},
      {"Hypot(inf, nan)", Hypot(kInf, std::nanf("")), kInf},
  };
  // Equality treats 0 and -0 as the same and NaN as equal to nothing, so signs of zero and NaN
  // results need the separate checks below.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // Signed zeros kept, as headings of exactly 0 and -0 are told apart.
  EXPECT_TRUE(std::signbit(Sin(-0.f)));
  EXPECT_TRUE(std::signbit(Atan2(-0.f, 1.f)));
  // With both arguments zero the sign of the second decides: 0 gives 0, -0 gives pi.
  EXPECT_FALSE(std::signbit(Atan2(0.f, 0.f)));
  EXPECT_EQ(Atan2(0.f, -0.f), pi);
  // No overflow in the middle of the largest floats.
  EXPECT_EQ(Hypot(3e38f, 3e38f), kInf) << "above float range is infinity";
  EXPECT_EQ(Exp(100.f), kInf);
  // The squares, 4e76 and 1e76, are far beyond float range, but the result, about 2.24e38, fits
  // and must come out finite.
  EXPECT_FLOAT_EQ(Hypot(2e38f, 1e38f), float(std::hypot(2e38, 1e38)));
  for (float bad : {std::nanf(""), kInf, -kInf}) {
    EXPECT_TRUE(std::isnan(Sin(bad))) << bad;
    EXPECT_TRUE(std::isnan(Cos(bad))) << bad;
  }
  EXPECT_TRUE(std::isnan(Log2(-1.f)));
  // Acos clamps numbers outside its range, but NaN must pass through instead of turning into a
  // bound.
  EXPECT_TRUE(std::isnan(Acos(std::nanf(""))));
  EXPECT_TRUE(std::isnan(Atan2(std::nanf(""), 1.f)));
}

}  // namespace
}  // namespace eng
