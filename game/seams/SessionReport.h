#pragma once
#include <string>

// The recording of the session being played, which a player sends with a bug report: replayed,
// it plays the same game again. The shell serves it; without one nothing is recorded.
class SessionReport {
 public:
  virtual ~SessionReport() = default;
  // The recording as JSON lines; empty when nothing records this session.
  virtual std::string RecordingText() { return {}; }
  // The name a report is offered under.
  virtual std::string ReportFileName() { return "mirelot-report.jsonl"; }
};
