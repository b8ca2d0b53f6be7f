/*
 * Pins down the exact text the formatting functions produce, since a single different digit, sign
 * or padding zero fails a case. Numbers come first: general and one-decimal text, then the
 * shortened counters built on a thousands suffix, padding and half-even rounding. Date-time tests
 * then format moments, parse them back and compare, and reject near-miss spellings. The countdown
 * tests finish by splitting spans in seconds into parts, including spans taken between two
 * moments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/format/DateTimeText.h"
#include "engine/format/Format.h"

namespace eng::fmt {
namespace {

struct NumberCase {
  double value;
  const char* text;
};

TEST(FormatGeneral, PrintsFloatsLikeTheGeneralFormat) {
  // The value is narrowed to float and rounded to seven significant digits, with trailing zeros
  // dropped. Plain notation runs from 0.0001 up to seven integer digits; outside that an exponent
  // of at least two digits is used, so 1234567 stays plain while 10000000 becomes 1E+07.
  const std::vector<NumberCase> cases = {
      {0, "0"},
      {-0.0, "0"},
      {100, "100"},
      {0.5, "0.5"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},  // the float is 0.100000001..., seven digits hide the tail
      {1234.56, "1234.56"},
      {9999.5, "9999.5"},
      {1.0 / 3.0, "0.3333333"},
      {123456.7, "123456.7"},
      {1234567, "1234567"},
      {12345678, "1.234568E+07"},
      {10000000, "1E+07"},
      {99999990, "9.999999E+07"},  // nearest float is 99999992
      {double(std::nextafter(8.0f, 0.0f)), "8"},  // 7.99999952: rounding carries
      {0.0001, "0.0001"},
      {1e-05, "1E-05"},
      {-1.5e-07, "-1.5E-07"},
      {3e20, "3E+20"},
      {1234567.5, "1234568"},  // exact ties go to the even 7th digit
      {1234568.5, "1234568"},
      {16777217, "1.677722E+07"},  // not a float: 16777216
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
      {std::nan(""), "NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.value), c.text) << c.value;
}

TEST(FormatFixed1, RoundsSevenDigitsThenHalfAwayFromZero) {
  // There are two roundings, and their order shows: a value just under a half can be lifted onto
  // it by the first and then pushed away from zero by the second. In the same way 9.9995 carries
  // into a new integer digit and prints 10.0.
  const std::vector<NumberCase> cases = {
      {0, "0.0"},
      {2.5, "2.5"},
      {0.25, "0.3"},   // an exact half goes away from zero, not to even
      {-1.25, "-1.3"},
      {0.05, "0.1"},
      {0.04, "0.0"},
      {-0.04, "0.0"},  // no minus on a value that prints as zero
      {12.345, "12.3"},
      {9.9995, "10.0"},
      {123456.75, "123456.8"},
      // The float just below 1.05 is 1.0499998...; seven digits make it 1.050000 first.
      {double(std::nextafter(1.05f, 0.0f)), "1.1"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFixed1(c.value), c.text) << c.value;
}

TEST(CounterText, PlainBelowTenThousandThenThousandsWithOneDecimal) {
  // The switch looks at the unrounded value, so 9999.5 stays plain. From 10000 on the value is
  // divided by 1000 and given one decimal: 10050 is 10.05 and rounds up to 10.1k, 10049.99 stays
  // below the half and gives 10.0k. Millions keep the same suffix.
  const std::vector<NumberCase> cases = {
      {0, "0"},          {1234.56, "1234.56"}, {9999, "9999"},     {9999.5, "9999.5"},
      {10000, "10.0k"},  {10050, "10.1k"},     {12345, "12.3k"},   {12500, "12.5k"},
      {123456, "123.5k"}, {10049.99, "10.0k"}, {2500000, "2500.0k"},
  };
  for (const auto& c : cases) EXPECT_EQ(CounterText(c.value), c.text) << c.value;
  // FormatK has no threshold of its own, so 500 is scaled too; choosing when to shorten is left to
  // its callers.
  EXPECT_EQ(FormatK(123456), "123.5k");
  EXPECT_EQ(FormatK(500), "0.5k");
}

TEST(SignText, SwitchesAtOneThousandWithTheGivenSuffix) {
  const std::vector<NumberCase> cases = {
      {0, "0"}, {999, "999"}, {999.5, "999.5"}, {1000, "1.0k"}, {3000, "3.0k"}, {12000, "12.0k"}, {39000, "39.0k"},
  };
  for (const auto& c : cases) EXPECT_EQ(SignText(c.value), c.text) << c.value;
  // The suffix appears only once the value is shortened; 800 ignores it.
  EXPECT_EQ(SignText(1500, 'K'), "1.5K");
  EXPECT_EQ(SignText(800, 'K'), "800");
}

TEST(D2, PadsToTwoDigitsWithTheSignInFront) {
  EXPECT_EQ(D2(0), "00");
  EXPECT_EQ(D2(5), "05");
  EXPECT_EQ(D2(10), "10");
  EXPECT_EQ(D2(123), "123");
  // The sign does not count toward the two digits, so -5 still gets its zero.
  EXPECT_EQ(D2(-5), "-05");
  EXPECT_EQ(D2(-12), "-12");
  // The lowest int has no positive counterpart, so negating it as an int to get its digits would
  // overflow.
  EXPECT_EQ(D2(std::numeric_limits<int>::min()), "-2147483648");
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  // The last row is 2^52 + 1, where doubles have no fraction bits left. Adding 0.5 and taking the
  // floor would give the next even number there, so large values must come back unchanged.
  const std::vector<std::pair<double, double>> cases = {
      {0.5, 0},   {1.5, 2},   {2.5, 2},   {37.5, 38}, {42.5, 42},  {-0.5, 0}, {-1.5, -2},
      {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7, 7},     {1e20, 1e20}, {4503599627370497.0, 4503599627370497.0},
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(RoundHalfEven(in), out) << in;
    // Keeps the huge rows out of the float check, since a float cannot hold 4503599627370497.
    if (std::fabs(in) < 1e7) {
      EXPECT_EQ(RoundHalfEvenF(float(in)), float(out)) << in;
    }
  }
  // 2^23 + 1 is the float counterpart of that limit: adding 0.5 would already round to 8388610.
  EXPECT_EQ(RoundHalfEvenF(8388609.0f), 8388609.0f);
}

// --- date-time texts ---

TEST(RoundTripText, FormatsSevenFractionDigitsAndTheOffset) {
  // The eighth argument counts units of 100 ns, so 1 is the last of the seven fraction digits; the
  // ninth is the offset in minutes.
  EXPECT_EQ(FormatRoundTrip(DateTime::FromCivil(2021, 1, 1, 0, 0, 0, 1, 7 * 60)), "2021-01-01T00:00:00.0000001+07:00");
  EXPECT_EQ(FormatRoundTrip(DateTime::FromCivil(1999, 12, 31, 23, 59, 59, 9999999, -330)),
            "1999-12-31T23:59:59.9999999-05:30");
  EXPECT_EQ(FormatRoundTrip(DateTime::FromCivil(5, 3, 9, 7, 8, 9, 0, 0)), "0005-03-09T07:08:09.0000000+00:00");
}

TEST(RoundTripText, ParsesWhatItFormats) {
  // Covers the first and last representable years, a leap day, and offsets at both 14-hour limits.
  const std::vector<DateTime> moments = {
      DateTime::FromCivil(2021, 1, 1, 0, 0, 0, 1, 420),
      DateTime::FromCivil(2024, 2, 29, 13, 45, 30, 1234567, -330),
      DateTime::FromCivil(1, 1, 1, 0, 0, 0, 0, 0),
      DateTime::FromCivil(9999, 12, 31, 23, 59, 59, 9999999, 14 * 60),
      DateTime::FromCivil(2030, 6, 15, 12, 0, 0, 5000000, -14 * 60),
  };
  for (const DateTime& t : moments) {
    const std::string text = FormatRoundTrip(t);
    const auto back = ParseRoundTrip(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(*back, t) << text;
  }
}

TEST(RoundTripText, ParsedOffsetKeepsTheAbsoluteMoment) {
  // Three spellings of one moment: 07:00 less 7 hours, and 18:30 plus 5 hours 30 minutes, both
  // land on midnight UTC of January 1.
  const auto east = ParseRoundTrip("2021-01-01T07:00:00.0000000+07:00");
  const auto utc = ParseRoundTrip("2021-01-01T00:00:00.0000000Z");
  const auto west = ParseRoundTrip("2020-12-31T18:30:00.0000000-05:30");
  ASSERT_TRUE(east && utc && west);
  EXPECT_EQ(utc->offsetMinutes, 0);
  EXPECT_EQ(west->offsetMinutes, -330);
  EXPECT_EQ(east->UtcTicks(), utc->UtcTicks());
  EXPECT_EQ(west->UtcTicks(), utc->UtcTicks());
}

TEST(RoundTripText, TextWithoutOffsetIsLocalAtTheGivenOffset) {
  // The second argument supplies the offset, in minutes, for text that carries none.
  const auto t = ParseRoundTrip("2021-01-01T00:00:00.0000001", 420);
  ASSERT_TRUE(t);
  EXPECT_EQ(*t, DateTime::FromCivil(2021, 1, 1, 0, 0, 0, 1, 420));
}

TEST(RoundTripText, RejectsEveryOtherForm) {
  // Most rows differ from a valid text in one detail, so a parser that relaxes a single check
  // fails here. Field widths, separators, surrounding spaces, calendar limits and the offset range
  // are all strict.
  const char* garbage[] = {
      "",
      "garbage",
      "2021-01-01",
      "2021-01-01T00:00:00",
      "2021-01-01T00:00:00.000000+07:00",    // six fraction digits
      "2021-01-01T00:00:00.00000001+07:00",  // eight
      "2021-01-01 00:00:00.0000001+07:00",
      "2021/01/01T00:00:00.0000001+07:00",
      " 2021-01-01T00:00:00.0000001+07:00",
      "2021-01-01T00:00:00.0000001+07:00 ",
      "2021-01-01T00:00:00.0000001+0700",
      "2021-01-01T00:00:00.0000001+07",
      "2021-01-01T00:00:00.0000001z",
      "2021-01-01T00:00:00.0000001+07:60",
      "2021-01-01T00:00:00.0000001+14:01",
      "2021-13-01T00:00:00.0000001+07:00",
      "2021-00-01T00:00:00.0000001+07:00",
      "2021-02-29T00:00:00.0000001+07:00",  // not a leap year
      "1900-02-29T00:00:00.0000001+07:00",
      "2021-04-31T00:00:00.0000001+07:00",
      "2021-01-01T24:00:00.0000001+07:00",
      "2021-01-01T00:60:00.0000001+07:00",
      "2021-01-01T00:00:60.0000001+07:00",
      "0000-01-01T00:00:00.0000000+00:00",
      "2021-01-01T00:00:00.00000a1+07:00",
      "+021-01-01T00:00:00.0000001+07:00",
  };
  for (const char* text : garbage) EXPECT_FALSE(ParseRoundTrip(text).has_value()) << '"' << text << '"';
  // Divisible by 400, so 2000 is a leap year although 1900 is not.
  EXPECT_TRUE(ParseRoundTrip("2000-02-29T00:00:00.0000000+00:00").has_value());
}

TEST(DayText, IsTheLocalDateAndIgnoresTheTimeOfDay) {
  const DateTime morning = DateTime::FromCivil(2021, 1, 1, 0, 0, 0, 0, 420);
  const DateTime night = DateTime::FromCivil(2021, 1, 1, 23, 59, 59, 9999999, 420);
  EXPECT_EQ(DayText(morning), "2021-01-01");
  EXPECT_EQ(DayText(night), DayText(morning));
  // One more tick after 23:59:59.9999999 carries into the next date.
  EXPECT_EQ(DayText(DateTime{night.ticks + 1, 420}), "2021-01-02");
  // The local date counts, not the UTC one (17:30 UTC on Dec 31 is already Jan 1 at +07:00).
  EXPECT_EQ(DayText(DateTime::FromCivil(2021, 1, 1, 0, 30, 0, 0, 420)), "2021-01-01");
}

struct SpanCase {
  double seconds;
  const char* text;
};

TEST(Countdown, HoursMinutesSecondsDropWholeDays) {
  // Each part is truncated toward zero and carries its own sign: -65 splits into 0 hours, -1
  // minute and -5 seconds. Hours wrap at 24, so a caller showing longer spans needs the form with
  // days.
  const std::vector<SpanCase> cases = {
      {0, "00:00:00"},
      {3600, "01:00:00"},
      {86400 + 2 * 3600 + 5 * 60, "02:05:00"},
      {86400 + 23 * 3600 + 59 * 60 + 59, "23:59:59"},
      {59.9999999, "00:00:59"},  // parts truncate
      {0.9, "00:00:00"},
      {-65, "00:-01:-05"},  // a span past zero shows negative parts
      {-3600.5, "-01:00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(CountdownHMS(c.seconds), c.text) << c.seconds;
}

TEST(Countdown, DaysHoursMinutesSeconds) {
  // Days are padded to two digits but not capped, and -90061 is minus one of each unit: 86400 +
  // 3600 + 60 + 1.
  const std::vector<SpanCase> cases = {
      {0, "00:00:00:00"},
      {86400 + 5 * 3600 + 9 * 60 + 3, "01:05:09:03"},
      {100 * 86400.0, "100:00:00:00"},
      {-90061, "-01:-01:-01:-01"},
  };
  for (const auto& c : cases) EXPECT_EQ(CountdownDHMS(c.seconds), c.text) << c.seconds;
  EXPECT_EQ(CountdownMS(299.5), "04:59");
  // Whole hours are dropped here, as days are in the hours form: 3661 seconds leaves 1 minute and
  // 1 second.
  EXPECT_EQ(CountdownMS(3600 + 61), "01:01");
}

TEST(Countdown, SpanOfWholeTicksIsNotShortenedByDoubleRounding) {
  const DateTime start = DateTime::FromCivil(2021, 1, 1, 10, 0, 0, 1, 420);
  const DateTime end = DateTime::FromCivil(2021, 1, 1, 13, 0, 0, 1, 420);
  // Parts truncate, so a span even slightly under 10800 seconds would lose a whole second on
  // screen. The next check starts one tick later and must show that loss, which rules out hiding
  // the error by rounding up.
  EXPECT_EQ(CountdownHMS(end.SecondsSince(start)), "03:00:00");
  EXPECT_EQ(CountdownHMS(end.SecondsSince(DateTime{start.ticks + 1, 420})), "02:59:59");
}

}  // namespace
}  // namespace eng::fmt
