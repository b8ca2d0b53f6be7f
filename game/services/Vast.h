#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One ad of a VAST 3.0 answer, as the house-ad player needs it: a linear creative (a full-screen
// ad with a duration and maybe a skip offset) or a non-linear one (a banner).
struct VastAd {
  std::string id, title;
  bool linear = true;
  double durationSeconds = 0;
  double skipOffsetSeconds = -1;  // when the close button becomes usable; -1: not before the end
  std::string mediaUrl, mediaType;
  int width = 0, height = 0;
  std::vector<std::string> impressions, errors;
  std::vector<std::pair<std::string, std::string>> tracking;  // event name, address
  std::vector<std::string> TrackingFor(std::string_view event) const;
};

// An ad, the standard's empty answer (no fill), or a document the player cannot use.
struct VastAnswer {
  enum class Kind { Ad, NoAd, Invalid } kind = Kind::Invalid;
  VastAd ad;
  std::string error;
};

// The longest a linear ad plays, as common rewarded formats have it; a longer <Duration> is cut
// to it, and so is a skip offset past it.
inline constexpr double kMaxAdSeconds = 30;

// Reads a VAST document. Only http(s) addresses are taken; wrappers (ads that point at another
// server) are not followed. Inputs past 256 KiB or nested deeper than 32 are refused; texts
// (id, title, types) are cut to 200 bytes, sizes past 10000 pixels read as 0.
VastAnswer ParseVast(std::string_view xml);
// "HH:MM:SS" or "HH:MM:SS.mmm" to seconds; -1 when it is neither.
double ParseVastClock(std::string_view text);
