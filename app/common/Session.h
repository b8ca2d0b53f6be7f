#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/common/CommandTable.h"
#include "engine/math/Vec.h"
#include "engine/core/World.h"
#include "game/seams/TrackingEvent.h"

class Session;
namespace replay {
class Recorder;
}

// What watches a session from outside the game: the recorder of its input and the player of a
// recording. `outermost` steps and commands are the ones a shell or a client asked for; the frames
// a command runs itself are not.
class SessionTap {
 public:
  virtual ~SessionTap() = default;
  virtual void BeforeFrame(Session&) {}
  virtual void AfterFrame(Session&, float dt, bool outermost) {}
  // `command` as given, `checked` with its defaults; `startFrame` is the frame it began at.
  virtual void Commanded(Session&, const nlohmann::json& command, const nlohmann::json& checked,
                         const nlohmann::json& answer, int64_t startFrame) {}
  virtual void ScreenSized(Session&, eng::Vec2 size) {}
};

// A running game and the automation commands that drive it. The headless runner and the
// browser shell both talk to the game only through this.
class Session {
 public:
  struct Options {
    std::string dataDir;                 // empty: files and preferences kept in memory
    uint64_t seed = 1;
    std::optional<eng::DateTime> clock;  // device clock at start; empty: the system clock
    bool useStorage = true;              // false when the shell installs its own storage
    // Base address of the service host ("http://127.0.0.1:8080/services"); empty: offline.
    std::string servicesUrl;
    // The backup's WebDAV server, when not the service host's, and its login; plain http to
    // another machine only with backupAllowHttp.
    std::string backupUrl, backupUser, backupPassword;
    bool backupAllowHttp = false;
    // Installs the shell's platform services into the new world before the game boots; without
    // it a native session fetches through libcurl in lockstep (answers land on the next frame).
    std::function<void(eng::World&)> installPlatform;
    // Records every input from the start (app/common/replay), keeping at most `recordMinutes`
    // of play, with the state digest every `checkpointFrames` frames.
    bool record = false;
    double recordMinutes = 60;
    long checkpointFrames = 3600;
    const char* shell = "native";
  };
  explicit Session(Options options);
  ~Session();

  // Runs one command and answers it; never throws.
  nlohmann::json Exec(const nlohmann::json& command);
  nlohmann::json ExecText(const std::string& line);
  // One frame of exactly 1/60 s (the headless runner) or of the given length (the browser).
  void Step(float dt = 1.0f / 60.0f);
  bool quitRequested() const { return quit_; }
  // Runs the quit hooks (saves); the session takes no more frames.
  void Quit();
  class HeadlessClock& clock() { return *clock_; }
  // The size of the screen pointers are given in (the page's drawing buffer).
  void SetScreenSize(eng::Vec2 size);
  // Frames asked for at or past `frame` are not run (a replay stopping inside a command); -1: none held.
  void HoldAt(int64_t frame) { holdAt_ = frame; }
  // `tap` watches until the session ends; it must outlive the session.
  void AddTap(SessionTap* tap) { taps_.push_back(tap); }
  // The recorder of this session, or null when it records nothing.
  replay::Recorder* recorder() { return recorder_.get(); }
  eng::World& world() { return *world_; }

  // A command may run at most this many frames (four hours of play).
  static constexpr long kMaxFramesPerCommand = 60L * 60 * 60 * 4;

  using Handler = CommandTable::Handler;
  // Later parts of the game add their commands here, with the fields each takes; the command
  // table checks them before the handler runs and `help` lists them.
  static void AddCommand(const std::string& name, Handler handler, std::string help,
                         std::vector<CommandField> fields);

  // Analytics events not yet answered by `events`; `wait` looks through them without losing any.
  std::vector<AnalyticsEvent>& PendingEvents();

 private:
  std::unique_ptr<eng::World> world_;
  std::shared_ptr<class HeadlessClock> clock_;
  std::vector<AnalyticsEvent> pendingEvents_;
  bool quit_ = false;
  std::vector<SessionTap*> taps_;
  std::shared_ptr<replay::Recorder> recorder_;
  int depth_ = 0;  // commands under way
  int64_t holdAt_ = -1;
};

// The device clock of a session: a start moment moved by real frame time and by hand.
class HeadlessClock final : public eng::DeviceClock {
 public:
  HeadlessClock(eng::DateTime start, const eng::World* world) : start_(start), world_(world) {}
  // Dates outside these cannot be written in the round-trip form.
  static constexpr int64_t kFirstTicks = 0;                                   // 0001-01-01T00:00:00
  static constexpr int64_t kLastTicks = 3'155'378'975'999'999'999;            // 9999-12-31T23:59:59.9999999
  eng::DateTime Now() const override;
  eng::DateTime start() const { return start_; }
  // Moves the clock by `seconds`; false, leaving it, when that would leave the writable dates.
  bool Advance(double seconds, std::string& error);

 private:
  eng::DateTime start_;
  const eng::World* world_;
  double offset_ = 0;
};

nlohmann::json Ok(nlohmann::json extra = nlohmann::json::object());
nlohmann::json Fail(const std::string& error);
