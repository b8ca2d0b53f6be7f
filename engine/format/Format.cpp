#include "engine/format/Format.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace eng::fmt {
namespace {

constexpr int kFloatDigits = 7;

// A finite value as decimal digits: digits[0].digits[1..] x 10^exp10, no trailing zeros;
// empty digits mean zero.
struct Decimal {
  std::string digits;
  int exp10 = 0;
  bool negative = false;
};

// Exact decimal expansion of a double (every float is one). Done with a small big integer
// instead of printf so the texts are the same under glibc and emscripten's libc.
Decimal ExactDecimal(double v) {
  Decimal d;
  d.negative = std::signbit(v);
  v = std::fabs(v);
  if (v == 0) return d;
  int e = 0;
  double m = std::frexp(v, &e);
  uint64_t mant = static_cast<uint64_t>(std::ldexp(m, 53));
  e -= 53;
  while ((mant & 1) == 0) { mant >>= 1; ++e; }

  constexpr uint64_t kBase = 1'000'000'000;
  std::vector<uint32_t> limbs;  // little-endian, base 1e9
  for (uint64_t x = mant; x; x /= kBase) limbs.push_back(static_cast<uint32_t>(x % kBase));
  auto mul = [&](uint32_t f) {
    uint64_t carry = 0;
    for (uint32_t& l : limbs) {
      uint64_t p = uint64_t(l) * f + carry;
      l = static_cast<uint32_t>(p % kBase);
      carry = p / kBase;
    }
    while (carry) { limbs.push_back(static_cast<uint32_t>(carry % kBase)); carry /= kBase; }
  };
  int pow10 = 0;
  if (e > 0) {
    for (int k = e; k > 0; k -= 31) mul(1u << (k < 31 ? k : 31));
  } else if (e < 0) {
    // m * 2^-k == m * 5^k / 10^k
    pow10 = e;
    for (int k = -e; k > 0; k -= 13) {
      uint32_t f = 1;
      for (int i = 0; i < (k < 13 ? k : 13); ++i) f *= 5;
      mul(f);
    }
  }
  std::string s = std::to_string(limbs.back());
  for (size_t i = limbs.size() - 1; i-- > 0;) {
    std::string part = std::to_string(limbs[i]);
    s.append(9 - part.size(), '0');
    s += part;
  }
  d.exp10 = static_cast<int>(s.size()) - 1 + pow10;
  while (!s.empty() && s.back() == '0') s.pop_back();
  d.digits = std::move(s);
  return d;
}

// Adds one unit in the last kept digit; 999 becomes 1 with the exponent raised.
void Increment(Decimal& d) {
  size_t i = d.digits.size();
  while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
  if (i == 0) {
    d.digits.insert(d.digits.begin(), '1');
    ++d.exp10;
  } else {
    ++d.digits[i - 1];
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// Keeps n significant digits; the expansion is exact, so a 5 with nothing after it is a true tie.
void RoundSignificantHalfEven(Decimal& d, size_t n) {
  if (d.digits.size() <= n) return;
  const char next = d.digits[n];
  const bool tail = d.digits.size() > n + 1;
  const bool odd = (d.digits[n - 1] - '0') % 2 == 1;
  const bool up = next > '5' || (next == '5' && (tail || odd));
  d.digits.resize(n);
  if (up) Increment(d);
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// Keeps the digits at decimal places >= `place`, rounding half away from zero on the digits
// already produced (the custom-format step of the .NET number printer).
void RoundAtPlaceHalfAway(Decimal& d, int place) {
  if (d.digits.empty()) return;
  const int keep = d.exp10 - place + 1;
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) { d.digits.clear(); return; }
  const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
  d.digits.resize(static_cast<size_t>(keep));
  if (up) {
    if (keep == 0) { d.digits = "1"; d.exp10 = place; return; }
    Increment(d);
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

char DigitAt(const Decimal& d, int place) {
  const int i = d.exp10 - place;
  return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(i)] : '0';
}

std::string NonFinite(double v) {
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-Infinity" : "Infinity";
}

std::string FixedText(const Decimal& d, int decimals) {
  std::string out;
  if (d.negative && !d.digits.empty()) out += '-';
  if (d.digits.empty() || d.exp10 < 0) {
    out += '0';
  } else {
    for (int p = d.exp10; p >= 0; --p) out += DigitAt(d, p);
  }
  if (decimals > 0) {
    out += '.';
    for (int p = -1; p >= -decimals; --p) out += DigitAt(d, p);
  }
  return out;
}

}  // namespace

std::string FormatGeneral(double v) {
  const float f = static_cast<float>(v);
  if (!std::isfinite(f)) return NonFinite(f);
  Decimal d = ExactDecimal(f);
  RoundSignificantHalfEven(d, kFloatDigits);
  if (d.digits.empty()) return "0";
  std::string out = d.negative ? "-" : "";
  if (d.exp10 > -5 && d.exp10 < kFloatDigits) {
    const int last = d.exp10 - static_cast<int>(d.digits.size()) + 1;  // place of the last digit
    for (int p = d.exp10 > 0 ? d.exp10 : 0; p >= 0; --p) out += DigitAt(d, p);
    if (last < 0) {
      out += '.';
      for (int p = -1; p >= last; --p) out += DigitAt(d, p);
    }
    return out;
  }
  out += d.digits[0];
  if (d.digits.size() > 1) { out += '.'; out.append(d.digits, 1, std::string::npos); }
  out += d.exp10 < 0 ? "E-" : "E+";
  const int ae = d.exp10 < 0 ? -d.exp10 : d.exp10;
  if (ae < 10) out += '0';
  out += std::to_string(ae);
  return out;
}

// A float custom format takes 7 significant digits first (ties to even), then rounds those half away from zero.
std::string FormatFixed1(double v) {
  const float f = static_cast<float>(v);
  if (!std::isfinite(f)) return NonFinite(f);
  Decimal d = ExactDecimal(f);
  RoundSignificantHalfEven(d, kFloatDigits);
  RoundAtPlaceHalfAway(d, -1);
  return FixedText(d, 1);
}

std::string FormatK(double v) { return FormatFixed1(static_cast<float>(v) / 1000.0f) + "k"; }

std::string ThousandsText(double v, double switchAt, char suffix) {
  const float f = static_cast<float>(v);
  if (!(f >= static_cast<float>(switchAt))) return FormatGeneral(f);
  return FormatFixed1(f / 1000.0f) + suffix;
}

std::string CounterText(double v) { return ThousandsText(v, 10000.0, 'k'); }

std::string SignText(double v, char suffix) { return ThousandsText(v, 1000.0, suffix); }

std::string D2(int v) {
  const bool neg = v < 0;
  std::string digits = std::to_string(neg ? -static_cast<int64_t>(v) : static_cast<int64_t>(v));
  if (digits.size() < 2) digits.insert(digits.begin(), '0');
  return neg ? "-" + digits : digits;
}

double RoundHalfEven(double v) {
  if (!std::isfinite(v) || std::fabs(v) >= 4503599627370496.0) return v;  // 2^52: already whole
  const double lo = std::floor(v);
  const double diff = v - lo;
  if (diff < 0.5) return lo;
  if (diff > 0.5) return lo + 1;
  return std::fmod(lo, 2.0) == 0 ? lo : lo + 1;
}

float RoundHalfEvenF(float v) {
  if (!std::isfinite(v) || std::fabs(v) >= 8388608.0f) return v;  // 2^23: already whole
  const float lo = std::floor(v);
  const float diff = v - lo;
  if (diff < 0.5f) return lo;
  if (diff > 0.5f) return lo + 1;
  return std::fmod(lo, 2.0f) == 0 ? lo : lo + 1;
}

}  // namespace eng::fmt
