/*
 * Converts record fields between JSON and C++ values, in both directions. Reading goes through
 * ToInt32, ToFloat and ReadInts, which check type and range and put the reason for a refusal in
 * `why`. Writing appends text directly to a string, with FloatText producing the float digits for
 * both AppendFloat and FloatJson, so the two agree on the same value. Nothing here keeps state
 * between calls.
 */
#include "game/core/FieldTable.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace fields {

// The result is narrowed to 32 bits after the check, so min and max must themselves lie within the
// int32 range. `why` is written only on refusal.
std::optional<int32_t> ToInt32(const json& v, int64_t min, int64_t max, std::string& why) {
  auto range = [&] { return " within " + std::to_string(min) + ".." + std::to_string(max); };
  if (v.is_number_unsigned()) {
    // Read as unsigned first: a huge unsigned value would wrap to a small signed one.
    uint64_t x = v.get<uint64_t>();
    // Comparing with max first makes the signed cast for the min check harmless: x can no longer
    // exceed the int64 range.
    if (max >= 0 && x <= static_cast<uint64_t>(max) && static_cast<int64_t>(x) >= min) return static_cast<int32_t>(x);
    why = "not an integer" + range();
    return std::nullopt;
  }
  if (v.is_number_integer()) {
    int64_t x = v.get<int64_t>();
    if (x >= min && x <= max) return static_cast<int32_t>(x);
    why = "not an integer" + range();
    return std::nullopt;
  }
  if (v.is_number_float()) {
    // 3.0 is an integer written as a float; 3.5 is not one.
    double d = v.get<double>();
    // NaN fails the equality, and an infinity passes it but fails the range, so neither reaches
    // the cast.
    if (d == std::trunc(d) && d >= static_cast<double>(min) && d <= static_cast<double>(max))
      return static_cast<int32_t>(d);
    why = "not an integer" + range();
    return std::nullopt;
  }
  why = "not a number";
  return std::nullopt;
}

std::optional<float> ToFloat(const json& v, double min, double max, std::string& why) {
  if (!v.is_number()) {
    why = "not a number";
    return std::nullopt;
  }
  double d = v.get<double>();
  // Beyond the float range the value would turn into infinity.
  if (!std::isfinite(d) || d < min || d > max || std::fabs(d) > FLT_MAX) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "not a finite float within %g..%g", min, max);
    why = buf;
    return std::nullopt;
  }
  return static_cast<float>(d);
}

namespace {
float Clamped(float v) {
  if (std::isnan(v)) return 0;
  if (std::isinf(v)) return v > 0 ? FLT_MAX : -FLT_MAX;
  return v;
}

// The shortest text that reads back to the float, laid out as nlohmann writes a number: fixed
// from 1e-4 up to 1e15 (".0" after a whole number), otherwise "d.ddde+XX".
size_t FloatText(float v, char* buf) {
  char sci[32];
#if defined(__cpp_lib_to_chars)
  // One byte is held back for the terminator, which atoi needs to stop at the end of the exponent.
  char* end = std::to_chars(sci, sci + sizeof sci - 1, v, std::chars_format::scientific).ptr;
  *end = '\0';
#else
  // Without float to_chars (the browser's library): the fewest digits that read back.
  int written = 0;
  // Precision 8 means nine significant digits, enough for any float to read back exactly, so the
  // loop finds a match by then at the latest.
  for (int precision = 0; precision <= 8; ++precision) {
    written = std::snprintf(sci, sizeof sci, "%.*e", precision, static_cast<double>(v));
    if (std::strtof(sci, nullptr) == v) break;
  }
  char* end = sci + written;
#endif
  char* p = sci;
  char* out = buf;
  if (*p == '-') *out++ = *p++;
  char digits[16];
  int len = 0;
  for (; p < end && *p != 'e'; ++p)
    if (*p != '.') digits[len++] = *p;
  int e = std::atoi(p + 1);  // "d.ddde+XX": the value is 0.digits * 10^(e + 1)
  while (len > 1 && digits[len - 1] == '0') --len;
  // The sign has already been copied, so negative zero comes out as "-0.0".
  if (len == 1 && digits[0] == '0') {
    std::memcpy(out, "0.0", 3);
    return static_cast<size_t>(out + 3 - buf);
  }
  // For 1234.5 the digits are 12345 and e is 3, so n is 4 and the point follows the fourth digit.
  // For 0.05 the digit is 5 and e is -2, so n is -1 and one zero goes between the point and the 5.
  const int n = e + 1;  // where the decimal point goes, counted in digits
  if (len <= n && n <= 15) {
    std::memcpy(out, digits, len);
    std::memset(out + len, '0', n - len);
    out += n;
    *out++ = '.';
    *out++ = '0';
  } else if (0 < n && n <= 15) {
    std::memcpy(out, digits, n);
    out += n;
    *out++ = '.';
    std::memcpy(out, digits + n, len - n);
    out += len - n;
  } else if (-4 < n && n <= 0) {
    *out++ = '0';
    *out++ = '.';
    std::memset(out, '0', -n);
    out += -n;
    std::memcpy(out, digits, len);
    out += len;
  } else {
    *out++ = digits[0];
    if (len > 1) {
      *out++ = '.';
      std::memcpy(out, digits + 1, len - 1);
      out += len - 1;
    }
    // Only one digit stands before the point here, so the exponent is n - 1, padded to two digits:
    // 1.5e-7 has n = -6 and is written "1.5e-07".
    int x = n - 1;
    *out++ = 'e';
    *out++ = x < 0 ? '-' : '+';
    if (x < 0) x = -x;
    if (x >= 100) *out++ = static_cast<char>('0' + x / 100);
    *out++ = static_cast<char>('0' + x / 10 % 10);
    *out++ = static_cast<char>('0' + x % 10);
  }
  return static_cast<size_t>(out - buf);
}
}  // namespace

json FloatJson(float v) {
  char buf[48];
  size_t n = FloatText(Clamped(v), buf);
  buf[n] = '\0';
  // Parsing the short text as a double gives 0.1 for 0.1f; widening the float directly would carry
  // its rounding error into the JSON as 0.10000000149011612.
  return std::strtod(buf, nullptr);
}

void AppendFloat(std::string& out, float v) {
  char buf[48];
  out.append(buf, FloatText(Clamped(v), buf));
}

void AppendInt(std::string& out, int64_t v) {
  char buf[24];
  // An int64 takes at most 20 characters with its sign, so the buffer suffices. to_chars adds no
  // terminator, hence the append by end pointer.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void AppendText(std::string& out, std::string_view text) {
  static const char* hex = "0123456789abcdef";
  out += '"';
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  for (size_t i = 0; i < size;) {
    unsigned char c = s[i];
    if (c < 0x80) {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
          if (c < 0x20) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
          } else {
            out += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    // A whole UTF-8 sequence goes through as it is; anything else becomes U+FFFD, or the file
    // would not parse when read back.
    size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
    bool whole = n > 0 && i + n <= size;
    for (size_t k = 1; whole && k < n; ++k) whole = (s[i + k] & 0xC0) == 0x80;
    if (whole && n == 3) {
      // The last six bits are left out because the limits tested are multiples of 64. This refuses
      // overlong forms and the surrogates, which pass the continuation-byte check.
      unsigned cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6);
      whole = cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF);
    } else if (whole && n == 4) {
      unsigned cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12);
      whole = cp >= 0x10000 && cp <= 0x10FFFF;
    }
    if (whole) {
      out.append(text.data() + i, n);
      i += n;
    } else {
      out += "\xEF\xBF\xBD";
      // Only one byte is skipped, so a character after a broken sequence survives: E2 41 becomes
      // U+FFFD followed by "A".
      ++i;
    }
  }
  out += '"';
}

// With maxLength 5 and seven entries, a command is refused while a file yields the first five and
// a note. Since `why` may be filled on success, callers must test the returned bool. A bad entry
// leaves the earlier ones in `out`, so read into a temporary, not into the record.
bool ReadInts(const json& v, size_t maxLength, int64_t min, int64_t max, Source source, std::vector<int32_t>& out,
              std::string& why) {
  if (!v.is_array()) {
    why = "not an array";
    return false;
  }
  size_t n = v.size();
  if (n > maxLength) {
    if (source == Source::Command) {
      why = "more than " + std::to_string(maxLength) + " entries";
      return false;
    }
    n = maxLength;
  }
  out.clear();
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    auto x = ToInt32(v[i], min, max, why);
    if (!x) {
      why = "entry " + std::to_string(i) + " is " + why;
      return false;
    }
    out.push_back(*x);
  }
  if (n < v.size()) why = "entries past " + std::to_string(maxLength) + " ignored";
  return true;
}

}  // namespace fields
