/*
 * Turns dates into fixed-width text, reads such text back, and writes spans of seconds as
 * countdown fields. Both date formatters split a DateTime with ToCivil and pad each number. The
 * parser checks layout, digits and ranges, and builds a DateTime only when they all pass. The
 * countdowns share one split of the seconds and differ only in which fields they print.
 */
#include "engine/format/DateTimeText.h"

#include <cmath>
#include <cstdint>

#include "engine/format/Format.h"

namespace eng::fmt {
namespace {

// Pads but never cuts: a longer number is appended whole. Zeros go before any minus sign (-5 at
// width 3 gives 0-5), so the offset is passed as a magnitude.
void AppendPadded(std::string& out, int64_t v, int width) {
  std::string s = std::to_string(v);
  if (static_cast<int>(s.size()) < width) out.append(static_cast<size_t>(width) - s.size(), '0');
  out += s;
}

// Reads exactly `count` ASCII digits at `pos`.
bool ReadDigits(std::string_view s, size_t pos, size_t count, int64_t& value) {
  if (pos + count > s.size()) return false;
  value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    value = value * 10 + (s[i] - '0');
  }
  return true;
}

bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int64_t y, int64_t m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

struct Span {
  int64_t days, hours, minutes, seconds;
};

// Components of a span, each truncated toward zero like a time span's parts.
Span SpanParts(double seconds) {
  double t = std::isfinite(seconds) ? seconds * double(DateTime::kTicksPerSecond) : 0.0;
  // Keeps the value inside the int64 range that llround needs; 9e18 lies just under the limit of
  // about 9.22e18.
  t = t > 9e18 ? 9e18 : (t < -9e18 ? -9e18 : t);
  // Spans come from differences of whole ticks; rounding recovers the tick the double blurred.
  const int64_t ticks = std::llround(t);
  // Integer division truncates toward zero and % keeps the dividend's sign. 90061.5 s gives 90061
  // whole seconds: 1 day, 25 % 24 = 1 hour, 1501 % 60 = 1 minute, 1 second.
  const int64_t totalSeconds = ticks / DateTime::kTicksPerSecond;
  return {totalSeconds / 86400, totalSeconds / 3600 % 24, totalSeconds / 60 % 60, totalSeconds % 60};
}

}  // namespace

std::string FormatRoundTrip(const DateTime& t) {
  int y, mo, d, h, mi, s;
  int64_t frac;
  t.ToCivil(y, mo, d, h, mi, s, frac);
  std::string out;
  out.reserve(33);
  AppendPadded(out, y, 4);
  out += '-';
  AppendPadded(out, mo, 2);
  out += '-';
  AppendPadded(out, d, 2);
  out += 'T';
  AppendPadded(out, h, 2);
  out += ':';
  AppendPadded(out, mi, 2);
  out += ':';
  AppendPadded(out, s, 2);
  out += '.';
  AppendPadded(out, frac, 7);
  // Taking the sign off first keeps it out of both parts: -330 splits into 5 and 30, written
  // -05:30.
  const int off = t.offsetMinutes < 0 ? -t.offsetMinutes : t.offsetMinutes;
  out += t.offsetMinutes < 0 ? '-' : '+';
  AppendPadded(out, off / 60, 2);
  out += ':';
  AppendPadded(out, off % 60, 2);
  return out;
}

std::optional<DateTime> ParseRoundTrip(std::string_view s, int unspecifiedOffsetMinutes) {
  // yyyy-MM-ddTHH:mm:ss.fffffff is 27 characters at fixed places.
  constexpr size_t kBodyLength = 27;
  int64_t y, mo, d, h, mi, sec, frac;
  if (s.size() < kBodyLength) return std::nullopt;
  if (s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':' || s[19] != '.')
    return std::nullopt;
  if (!ReadDigits(s, 0, 4, y) || !ReadDigits(s, 5, 2, mo) || !ReadDigits(s, 8, 2, d) || !ReadDigits(s, 11, 2, h) ||
      !ReadDigits(s, 14, 2, mi) || !ReadDigits(s, 17, 2, sec) || !ReadDigits(s, 20, 7, frac))
    return std::nullopt;
  // The month test must precede DaysInMonth, which indexes its table with m - 1.
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || sec > 59)
    return std::nullopt;

  int offset = unspecifiedOffsetMinutes;
  const std::string_view rest = s.substr(kBodyLength);
  if (rest == "Z") {
    offset = 0;
  } else if (!rest.empty()) {
    int64_t oh, om;
    // The size test runs first, so the fixed positions exist. The limit is on the total: +14:00
    // passes, +14:01 (841 minutes) does not.
    if (rest.size() != 6 || (rest[0] != '+' && rest[0] != '-') || rest[3] != ':' || !ReadDigits(rest, 1, 2, oh) ||
        !ReadDigits(rest, 4, 2, om) || om > 59 || oh * 60 + om > 14 * 60)
      return std::nullopt;
    offset = static_cast<int>(oh * 60 + om) * (rest[0] == '-' ? -1 : 1);
  }
  return DateTime::FromCivil(static_cast<int>(y), static_cast<int>(mo), static_cast<int>(d), static_cast<int>(h),
                             static_cast<int>(mi), static_cast<int>(sec), frac, offset);
}

std::string DayText(const DateTime& t) {
  int y, mo, d, h, mi, s;
  int64_t frac;
  t.ToCivil(y, mo, d, h, mi, s, frac);
  std::string out;
  AppendPadded(out, y, 4);
  out += '-';
  AppendPadded(out, mo, 2);
  out += '-';
  AppendPadded(out, d, 2);
  return out;
}

std::string CountdownHMS(double seconds) {
  const Span p = SpanParts(seconds);
  return D2(int(p.hours)) + ":" + D2(int(p.minutes)) + ":" + D2(int(p.seconds));
}

std::string CountdownDHMS(double seconds) {
  const Span p = SpanParts(seconds);
  return D2(int(p.days)) + ":" + D2(int(p.hours)) + ":" + D2(int(p.minutes)) + ":" + D2(int(p.seconds));
}

std::string CountdownMS(double seconds) {
  const Span p = SpanParts(seconds);
  // Whole hours are dropped: 3725 s holds 62 minutes, 62 % 60 = 2, so the text is 02:05.
  return D2(int(p.minutes)) + ":" + D2(int(p.seconds));
}

}  // namespace eng::fmt
