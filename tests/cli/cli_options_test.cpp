// The --clock option's forms: any round-trip time with 0 to 7 fraction digits and an offset.
#include <gtest/gtest.h>

#include <string>

#include "app/cli/CliOptions.h"
#include "engine/format/DateTimeText.h"

TEST(ClockOption, ReadsEveryRoundTripFormWithAnOffset) {
  struct Case {
    const char* text;
    const char* read;  // as the game writes it back; nullptr when refused
  };
  const Case cases[] = {
      {"2026-12-23T10:00:00+01:00", "2026-12-23T10:00:00.0000000+01:00"},
      {"2026-12-23T10:00:00.5Z", "2026-12-23T10:00:00.5000000+00:00"},
      {"2026-12-23T10:00:00.123-05:30", "2026-12-23T10:00:00.1230000-05:30"},
      {"2026-12-23T10:00:00.0000001+14:00", "2026-12-23T10:00:00.0000001+14:00"},
      {"2026-12-23T10:00:00.12345678+01:00", nullptr},  // eight digits
      {"2026-12-23T10:00:00", nullptr},                  // no offset
      {"2026-12-23T10:00:00Z+01:00", nullptr},
      {"2026-12-23T10:00:00.+01:00", nullptr},
      {"2026-12-23T10:00:00,5+01:00", nullptr},
      {"2026-02-29T10:00:00Z", nullptr},  // not a leap year
      {"2026-12-23 10:00:00Z", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    auto t = ParseClockText(c.text);
    if (!c.read) {
      EXPECT_FALSE(t.has_value()) << c.text;
      continue;
    }
    ASSERT_TRUE(t.has_value()) << c.text;
    EXPECT_EQ(eng::fmt::FormatRoundTrip(*t), c.read) << c.text;
  }
}
