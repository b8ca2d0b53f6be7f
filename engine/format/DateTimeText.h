#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"

namespace eng::fmt {

// Round-trip text of a local moment: "2021-01-01T00:00:00.0000001+07:00"
// (7 fractional digits, offset as +hh:mm or -hh:mm).
std::string FormatRoundTrip(const DateTime& t);

// Reads the round-trip text back exactly. The fraction must have its 7 digits; the offset may be
// "+hh:mm"/"-hh:mm" (up to 14:00), "Z" (UTC) or absent, in which case the moment is taken as local
// time at `unspecifiedOffsetMinutes`. Anything else, including surrounding spaces, gives nullopt.
std::optional<DateTime> ParseRoundTrip(std::string_view text, int unspecifiedOffsetMinutes = 0);

// The local date as "yyyy-MM-dd": a day stamp, only ever compared for equality.
std::string DayText(const DateTime& t);

// Countdowns of a span in seconds (taken to the nearest 100 ns tick). Each field is the span's
// component truncated toward zero, so a negative span shows negative fields ("00:-01:-05").
// "hh:mm:ss" with the hours part only (0 to 23; whole days are dropped).
std::string CountdownHMS(double seconds);
// "dd:hh:mm:ss".
std::string CountdownDHMS(double seconds);
// "mm:ss" with the minutes part only (0 to 59).
std::string CountdownMS(double seconds);

}  // namespace eng::fmt
