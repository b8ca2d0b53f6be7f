/*
 * Converts between tick counts and calendar dates, and reads the system clock as local time. Both
 * directions count days in 400-year eras of 146097 days, with years that start in March, then
 * shift the result so that day 0 is 0001-01-01.
 */
#include "engine/core/DateTime.h"

#include <chrono>
#include <ctime>

namespace eng {
namespace {
// Days since 0001-01-01 of a civil date (Howard Hinnant's algorithm, shifted to year 1).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February count as the end of the year before, which puts the leap day last and
  // keeps it out of the month arithmetic.
  y -= m <= 2;
  // Rounds towards minus infinity, so yoe stays within 0..399 for negative years too.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year: 1 March gives 0, 1 January gives 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468 + 719162;  // 719162 = days 0001-01-01..1970-01-01
}
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z -= 719162;
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. On the era's last day, 146096, this is 145999
  // / 365 = 399; without the last term it would spill into year 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}
}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second, int64_t extraTicks,
                             int offsetMinutes) {
  int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  // The parts are simply summed, so hour 24 yields midnight of the next day.
  int64_t t = days * kTicksPerDay + (int64_t(hour) * 3600 + int64_t(minute) * 60 + second) * kTicksPerSecond + extraTicks;
  return {t, offsetMinutes};
}

void DateTime::ToCivil(int& year, int& month, int& day, int& hour, int& minute, int& second, int64_t& fraction) const {
  int64_t days = ticks / kTicksPerDay, rest = ticks % kTicksPerDay;
  // Division truncates towards zero: ticks of -1 give day 0 and rest -1, corrected here to day -1
  // and its last tick.
  if (rest < 0) { rest += kTicksPerDay; --days; }
  CivilFromDays(days, year, month, day);
  int64_t secs = rest / kTicksPerSecond;
  fraction = rest % kTicksPerSecond;
  hour = static_cast<int>(secs / 3600);
  minute = static_cast<int>(secs / 60 % 60);
  second = static_cast<int>(secs % 60);
}

DateTime DateTime::SystemNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  int64_t unixTicks = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
  std::time_t tt = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&tt, &local);
  int offset = static_cast<int>(local.tm_gmtoff / 60);
  int64_t utcTicks = unixTicks + 719162LL * kTicksPerDay;
  // The clock counts in UTC while ticks hold local time, so the offset is added.
  return {utcTicks + int64_t(offset) * 60 * kTicksPerSecond, offset};
}

}  // namespace eng
