#pragma once
#include <cstdint>

namespace eng {

// A local moment with its offset from UTC, in 100 ns ticks since 0001-01-01T00:00:00 local time,
// the resolution of the round-trip date-time text.
struct DateTime {
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
  int64_t ticks = 0;          // local time
  int32_t offsetMinutes = 0;  // local minus UTC

  constexpr int64_t UtcTicks() const { return ticks - int64_t(offsetMinutes) * 60 * kTicksPerSecond; }
  constexpr DateTime AddSeconds(double s) const {
    return {ticks + static_cast<int64_t>(s * kTicksPerSecond), offsetMinutes};
  }
  constexpr DateTime AddHours(double h) const { return AddSeconds(h * 3600.0); }
  constexpr DateTime AddDays(double d) const { return AddSeconds(d * 86400.0); }
  // Midnight of the same local day.
  constexpr DateTime Date() const { return {ticks - ticks % kTicksPerDay, offsetMinutes}; }
  // Seconds from `o` to this moment, compared on the absolute time line.
  constexpr double SecondsSince(const DateTime& o) const {
    return double(UtcTicks() - o.UtcTicks()) / kTicksPerSecond;
  }
  constexpr bool operator<(const DateTime& o) const { return UtcTicks() < o.UtcTicks(); }
  constexpr bool operator>=(const DateTime& o) const { return !(*this < o); }
  constexpr bool operator==(const DateTime& o) const = default;

  // Civil date helpers (proleptic Gregorian).
  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                            int64_t extraTicks = 0, int offsetMinutes = 0);
  void ToCivil(int& year, int& month, int& day, int& hour, int& minute, int& second, int64_t& fraction) const;
  // The device's local time now, from the system clock and time zone.
  static DateTime SystemNow();
};

}  // namespace eng
