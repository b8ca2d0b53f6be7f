/*
 * Collects log lines in one process-wide state until Drain takes them, and passes each to an
 * optional echo first. Echoing does not depend on keeping, so SetKeep(false) silences only the
 * stored copy.
 */
#include "engine/platform/Log.h"

namespace eng {
namespace {
struct LogState {
  std::vector<LogLine> lines;
  std::function<void(const LogLine&)> echo;
  bool keep = true;
};
LogState& State() {
  static LogState s;
  return s;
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
  // At 20000 lines the oldest 10000 go at once, so the costly erase at the front happens once per
  // 10000 writes rather than on each.
  if (s.lines.size() >= kMaxKept) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxKept / 2);
  s.lines.push_back(std::move(line));
}

std::vector<LogLine> Log::Drain() {
  std::vector<LogLine> out;
  out.swap(State().lines);
  return out;
}

const std::vector<LogLine>& Log::Pending() { return State().lines; }
void Log::SetEcho(std::function<void(const LogLine&)> echo) { State().echo = std::move(echo); }
void Log::SetKeep(bool keep) { State().keep = keep; }

}  // namespace eng
