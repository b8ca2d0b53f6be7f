#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/common/Session.h"
#include "app/common/replay/Recording.h"

namespace replay {
class ReplayHttpClient;

// Plays a recording again: a session made from its header (seed, clock, files, preferences,
// screen), its inputs at the frames they came, the network's answers as they were taken, and the
// state digest compared at every checkpoint.
class Replayer final : public SessionTap {
 public:
  // The session ready at frame 0, or null with the reason (a recording of another build).
  static std::shared_ptr<Replayer> Start(Recording recording, std::string& error);
  ~Replayer() override;

  Session& session() { return *session_; }
  // Plays the recorded input until the game reaches `frame` (or the recording ends). With
  // `cutCommands` a command that runs frames itself stops there too; without, it runs whole.
  // True while recorded input remains.
  bool RunUntil(int64_t frame, bool cutCommands);
  bool finished() const { return next_ >= recording_.actions.size(); }
  int64_t totalFrames() const { return recording_.frames; }

  struct Check {
    int64_t frame;
    std::string recorded, replayed;
    bool end = false;
    bool same() const { return recorded == replayed; }
  };
  // Called at each checkpoint reached (and at the end, once RunUntil has played everything).
  std::function<void(const Check&)> onCheck;
  const std::vector<Check>& checks() const { return checks_; }
  // Where the replay went another way than the recording (a command's frame or answer, a request).
  std::vector<std::string> Problems() const;

  void BeforeFrame(Session&) override;
  void AfterFrame(Session&, float dt, bool outermost) override;

 private:
  explicit Replayer(Recording recording) : recording_(std::move(recording)) {}
  void Checked(Check c);
  Recording recording_;
  std::unique_ptr<Session> session_;
  std::shared_ptr<ReplayHttpClient> http_;
  size_t next_ = 0;
  int64_t doneInAction_ = 0;
  bool endChecked_ = false;
  std::vector<Check> checks_;
  std::vector<std::string> problems_;
};

}  // namespace replay
