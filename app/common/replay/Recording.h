#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/replay/RecordedHttp.h"
#include "engine/math/Vec.h"

namespace replay {

// The first line's "format" and "version"; docs/replays.md describes the lines.
inline constexpr const char* kFormat = "mirelot-recording";
inline constexpr int kFormatVersion = 1;
// The files of the data folder a game reads at its start; the preferences are kept apart.
inline constexpr const char* kStartFiles[] = {"SaveData.dat", "SaveData.dat.before-restore", "DeviceId.txt",
                                              "AnalyticsQueue.json"};
// A recording larger than this (uncompressed) is refused before it is read.
inline constexpr size_t kMaxRecordingBytes = 256u * 1024 * 1024;

// One input of a recording in the order it came.
struct Action {
  enum class Kind { Frames, Command, Screen };
  Kind kind = Kind::Frames;
  int64_t frame = 0;       // the frame it came before
  float dt = 1.0f / 60.0f;  // Frames: the length of each
  int64_t count = 0;       // Frames: how many
  nlohmann::json command;  // Command: as it was given
  bool failed = false;     // Command: it was answered with an error then
  eng::Vec2 screen;        // Screen: the new size
};

struct Recording {
  nlohmann::json header;
  std::vector<Action> actions;
  std::map<uint64_t, RecordedAnswer> answers;  // by request, in the order sent
  std::map<int64_t, std::string> checkpoints;  // state digest after that many frames
  std::optional<std::pair<int64_t, std::string>> end;
  int64_t frames = 0;  // frames the actions run
};

// Reads a recording (gzip or plain JSON lines); false with the reason in `error`: not a recording
// at all, a damaged one (naming the line), or a format this build does not read.
bool ReadRecording(std::string_view bytes, Recording& out, std::string& error);

// Why this build cannot replay a recording with `header` (made by another build), or empty.
std::string BuildMismatch(const nlohmann::json& header);

}  // namespace replay
