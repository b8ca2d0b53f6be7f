#include "engine/math/FloatMath.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace eng {
namespace {

constexpr double kPiD = 3.14159265358979323846;
constexpr double kTwoOverPi = 0.63661977236758134308;
// pi/2 as a 33-bit head and its tail: k * head is exact for the quadrant counts that occur.
constexpr double kPio2Hi = 1.57079632673412561417e+00;
constexpr double kPio2Lo = 6.07710050650619224932e-11;
constexpr double kLn2 = 0.69314718055994530942;
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kInvLn2 = 1.44269504088896340736;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Series coefficients, folded by the compiler (its double arithmetic is IEEE's, so both builds
// hold the same bits): 1/n! for exp, 1/n for the odd powers of atan and atanh.
struct Coefficients {
  double invFactorial[14] = {};
  double invOdd[26] = {};
  constexpr Coefficients() {
    double f = 1;
    for (int n = 0; n < 14; ++n) {
      if (n > 0) f *= n;
      invFactorial[n] = 1 / f;
    }
    for (int n = 1; n < 26; n += 2) invOdd[n] = 1.0 / n;
  }
};
constexpr Coefficients kC;

// Taylor series on |r| <= pi/4; the first left-out term is below 5e-17.
double SinPoly(double r) {
  const double r2 = r * r;
  return r + r * r2 * (-1.0 / 6 + r2 * (1.0 / 120 + r2 * (-1.0 / 5040 + r2 * (1.0 / 362880 +
         r2 * (-1.0 / 39916800 + r2 * (1.0 / 6227020800.0 + r2 * (-1.0 / 1307674368000.0)))))));
}
double CosPoly(double r) {
  const double r2 = r * r;
  return 1 + r2 * (-1.0 / 2 + r2 * (1.0 / 24 + r2 * (-1.0 / 720 + r2 * (1.0 / 40320 + r2 * (-1.0 / 3628800 +
         r2 * (1.0 / 479001600.0 + r2 * (-1.0 / 87178291200.0 + r2 * (1.0 / 20922789888000.0))))))));
}

// Reduces x by the nearest multiple k of pi/2; the quadrant is k mod 4.
double Reduce(double x, int& quadrant) {
  const double k = std::floor(x * kTwoOverPi + 0.5);
  quadrant = int(int64_t(k) & 3);
  return (x - k * kPio2Hi) - k * kPio2Lo;
}

double SinD(double x) {
  if (!std::isfinite(x)) return kNaN;
  if (x == 0) return x;  // keeps the sign of zero
  int q;
  const double r = Reduce(x, q);
  switch (q) {
    case 0: return SinPoly(r);
    case 1: return CosPoly(r);
    case 2: return -SinPoly(r);
    default: return -CosPoly(r);
  }
}

double CosD(double x) {
  if (!std::isfinite(x)) return kNaN;
  int q;
  const double r = Reduce(x, q);
  switch (q) {
    case 0: return CosPoly(r);
    case 1: return -SinPoly(r);
    case 2: return -CosPoly(r);
    default: return SinPoly(r);
  }
}

double AtanD(double t) {
  if (std::isnan(t)) return t;
  const bool negative = t < 0;
  double a = negative ? -t : t;
  const bool inverted = a > 1;
  if (inverted) a = 1 / a;
  // Two halvings of the angle bring a below tan(pi/16), where the series converges fast.
  a = a / (1 + std::sqrt(1 + a * a));
  a = a / (1 + std::sqrt(1 + a * a));
  const double a2 = a * a;
  double s = kC.invOdd[21];
  for (int n = 19; n >= 1; n -= 2) s = kC.invOdd[n] - a2 * s;
  double r = 4 * a * s;
  if (inverted) r = kPiD / 2 - r;
  return negative ? -r : r;
}

double Atan2D(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return kNaN;
  if (std::isinf(x)) {
    if (std::isinf(y)) return std::copysign(x > 0 ? kPiD / 4 : 3 * kPiD / 4, y);
    return std::copysign(x > 0 ? 0.0 : kPiD, y);
  }
  if (std::isinf(y)) return std::copysign(kPiD / 2, y);
  if (x == 0) {
    if (y == 0) return std::copysign(std::signbit(x) ? kPiD : 0.0, y);
    return std::copysign(kPiD / 2, y);
  }
  const double a = AtanD(y / x);
  if (x > 0) return a;
  return std::signbit(y) ? a - kPiD : a + kPiD;
}

// e^r for |r| <= ln2/2; the first left-out term is below 5e-18.
double ExpPoly(double r) {
  double p = kC.invFactorial[13];
  for (int n = 12; n >= 0; --n) p = kC.invFactorial[n] + r * p;
  return p;
}

double ExpD(double x) {
  if (std::isnan(x)) return x;
  if (x > 710) return std::numeric_limits<double>::infinity();
  if (x < -746) return 0;
  const double k = std::floor(x * kInvLn2 + 0.5);
  const double r = (x - k * kLn2Hi) - k * kLn2Lo;
  return std::ldexp(ExpPoly(r), int(k));
}

// Rounds to float; beyond the largest float it is infinity, as the hardware would give, but
// said outright (a conversion out of range is undefined in C++).
float ToFloat(double d) {
  constexpr double kRoundsToInfinity = 3.4028235677973366e38;  // FLT_MAX + half a step
  if (d >= kRoundsToInfinity) return std::numeric_limits<float>::infinity();
  if (d <= -kRoundsToInfinity) return -std::numeric_limits<float>::infinity();
  return float(d);
}

}  // namespace

float Sin(float radians) { return float(SinD(radians)); }
float Cos(float radians) { return float(CosD(radians)); }
float Tan(float radians) { return ToFloat(SinD(radians) / CosD(radians)); }
float Atan2(float y, float x) { return float(Atan2D(y, x)); }

float Acos(float x) {
  if (std::isnan(x)) return x;
  const double d = x < -1 ? -1.0 : (x > 1 ? 1.0 : double(x));
  return float(Atan2D(std::sqrt((1 - d) * (1 + d)), d));
}

float Asin(float x) {
  if (std::isnan(x)) return x;
  const double d = x < -1 ? -1.0 : (x > 1 ? 1.0 : double(x));
  return float(Atan2D(d, std::sqrt((1 - d) * (1 + d))));
}

float Exp(float x) { return ToFloat(ExpD(x)); }

float Exp2(float x) {
  if (std::isnan(x)) return x;
  if (x > 200) return std::numeric_limits<float>::infinity();
  if (x < -200) return 0;
  // Whole powers stay exact: the fraction alone goes through the series.
  const double k = std::floor(double(x) + 0.5);
  return ToFloat(std::ldexp(ExpPoly((double(x) - k) * kLn2), int(k)));
}

float Log2(float x) {
  if (std::isnan(x) || x < 0) return std::numeric_limits<float>::quiet_NaN();
  if (x == 0) return -std::numeric_limits<float>::infinity();
  if (std::isinf(x)) return x;
  int e;
  double m = std::frexp(double(x), &e);  // exact: x = m * 2^e, m in [0.5, 1)
  if (m < 0.70710678118654752440) {
    m *= 2;
    --e;
  }
  // ln m = 2 atanh(s) with |s| <= 0.172; the series to s^25 leaves under 1e-20.
  const double s = (m - 1) / (m + 1), s2 = s * s;
  double p = kC.invOdd[25];
  for (int n = 23; n >= 1; n -= 2) p = kC.invOdd[n] + s2 * p;
  return float(double(e) + 2 * s * p * kInvLn2);
}

float Hypot(float x, float y) {
  if (std::isinf(x) || std::isinf(y)) return std::numeric_limits<float>::infinity();
  return ToFloat(std::sqrt(double(x) * x + double(y) * y));
}

}  // namespace eng
