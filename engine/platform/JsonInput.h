#pragma once
// The one way a JSON text from outside the process becomes a value: answers of the network,
// kept copies of them, saves, preferences, the analytics queue and automation lines. The size
// is checked before the parse and the nesting while parsing, so no deep or huge value is ever
// built (copying or writing one out recurses once per level and would end the process).
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

struct JsonLimits {
  const char* what;  // names the text in a refusal ("the remote document")
  size_t maxBytes;
  int maxDepth;  // arrays and objects open at once: {"a": [1]} has 2
  // A stored file of entries (a save, the preferences) reads a value nested past the limit as
  // null, which its reader then refuses like any other bad value, so the rest is kept; any
  // other text is refused whole.
  bool deepValuesAsNull = false;
};

// The limits of each kind of text, in one place. Each leaves room well past what the game
// itself writes or any honest server sends.
namespace json_limits {
// Remote configuration and flags, and the copy of it kept in the preferences.
inline constexpr JsonLimits kRemoteDocument{"the remote document", 64 * 1024, 8};
inline constexpr JsonLimits kGeoIp{"the geo-IP answer", 16 * 1024, 4};
inline constexpr JsonLimits kSave{"the save file", 4 * 1024 * 1024, 8, true};
inline constexpr JsonLimits kPreferences{"the preferences file", 4 * 1024 * 1024, 4, true};
inline constexpr JsonLimits kAnalyticsQueue{"the kept analytics events", 4 * 1024 * 1024, 16};
inline constexpr JsonLimits kAutomationLine{"the command", 8 * 1024 * 1024, 32};
// The event's board kept in the preferences: seven rows are well under a kilobyte.
inline constexpr JsonLimits kLeaderboard{"the stored leaderboard", 16 * 1024, 3};
}  // namespace json_limits

// The value, or a discarded value with the reason in `error` ("the remote document is nested
// deeper than 8 levels"). With `deepValuesAsNull`, `nulled` (when given) counts the values read
// as null. Never throws.
nlohmann::json ReadJson(std::string_view text, const JsonLimits& limits, std::string& error, size_t* nulled = nullptr);
nlohmann::ordered_json ReadOrderedJson(std::string_view text, const JsonLimits& limits, std::string& error);

// The byte count as people read it: "64 KiB", "4 MiB", "812 bytes".
std::string ByteCountText(size_t bytes);

}  // namespace eng
