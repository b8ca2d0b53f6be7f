#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };
const char* LogLevelName(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

// Console of the game: plain lines at three levels. Lines are kept until drained so that tools
// and tests can read what the game said; a sink may also echo them (stderr, browser console).
class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);
  // Lines since the last drain.
  static std::vector<LogLine> Drain();
  static const std::vector<LogLine>& Pending();
  static void SetEcho(std::function<void(const LogLine&)> echo);
  static void SetKeep(bool keep);  // headless runs that never drain can stop keeping lines
};

}  // namespace eng
