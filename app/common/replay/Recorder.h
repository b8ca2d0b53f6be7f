#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/Session.h"
#include "game/seams/SessionReport.h"

namespace eng {
struct HttpResponse;
}

namespace replay {

// Writes a session's recording as it is played (docs/replays.md has the format): the header with
// the start state, then the frames, the commands, the screen's size and the network's answers,
// and the state digest every `checkpointFrames` frames. The page's "send a report" takes it.
class Recorder final : public SessionTap, public SessionReport {
 public:
  // Starts recording `session` from the files and preferences as they are now; wraps the world's
  // HTTP client so its answers are kept, and serves the session's report.
  static std::shared_ptr<Recorder> Attach(Session& session, const Session::Options& options);

  void AfterFrame(Session&, float dt, bool outermost) override;
  void Commanded(Session&, const nlohmann::json& command, const nlohmann::json& checked,
                 const nlohmann::json& answer, int64_t startFrame) override;
  void ScreenSized(Session&, eng::Vec2 size) override;
  // An answer of request `index` (in the order sent) as the game took it, at `frame`.
  void Answered(uint64_t index, const std::string& url, const eng::HttpResponse& response, int64_t frame);

  // The whole recording, ended by the digest of the state now.
  std::string Text();
  std::string RecordingText() override { return Text(); }
  std::string ReportFileName() override;
  // Frames and bytes kept, whether the limit stopped it.
  nlohmann::json Status() const;
  const nlohmann::json& header() const { return header_; }

  // Whether a command changes nothing of the game (a read), so a recording leaves it out.
  static bool IsQuery(const nlohmann::json& checked);

 private:
  Recorder(Session& session, nlohmann::json header, double minutes, long checkpointFrames);
  void Add(const nlohmann::json& line);
  void EndRun();
  Session& session_;
  nlohmann::json header_;
  std::vector<std::string> lines_;
  size_t bytes_ = 0;
  float runDt_ = 0;
  long runFrames_ = 0;
  int64_t maxFrames_;
  long checkpointFrames_;
  bool full_ = false;
};

}  // namespace replay
