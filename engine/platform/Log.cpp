#include "engine/platform/Log.h"

#include <memory>

#include "engine/core/World.h"

namespace eng {
namespace {
// What the console keeps: the lines of one world (the current one's), or those said outside any.
struct LogLines {
  std::vector<LogLine> lines;
};
struct LogState {
  LogLines outside;
  std::function<void(const LogLine&)> echo;
  bool keep = true;
};
LogState& State() {
  static LogState s;
  return s;
}
// The current world's lines, so one run (or test) never reads another's; the first use in a
// world takes over what was said before it existed (the shell's start-up).
std::vector<LogLine>& Lines() {
  LogState& s = State();
  if (!World::HasCurrent()) return s.outside.lines;
  Services& services = World::Current().services();
  if (LogLines* l = services.Find<LogLines>()) return l->lines;
  auto owned = std::make_shared<LogLines>();
  owned->lines.swap(s.outside.lines);
  services.Provide<LogLines>(owned);
  return owned->lines;
}
constexpr size_t kMaxKept = 20000;  // a console nobody drains must not grow without bound
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  LogLine line{level, std::string(text)};
  if (s.echo) s.echo(line);
  if (!s.keep) return;
  std::vector<LogLine>& lines = Lines();
  if (lines.size() >= kMaxKept) lines.erase(lines.begin(), lines.begin() + kMaxKept / 2);
  lines.push_back(std::move(line));
}

std::vector<LogLine> Log::Drain() {
  std::vector<LogLine> out;
  out.swap(Lines());
  return out;
}

const std::vector<LogLine>& Log::Pending() { return Lines(); }
void Log::SetEcho(std::function<void(const LogLine&)> echo) { State().echo = std::move(echo); }
void Log::SetKeep(bool keep) { State().keep = keep; }

}  // namespace eng
