/*
 * Rebuilds the session a recording was made in and drives it through the recorded inputs, noting
 * where the two part. Start sets up storage, preferences and options from the header, creates the
 * session and joins it as a tap. RunUntil then walks the actions with a cursor, next_ and
 * doneInAction_, that survives between calls, while the session calls back around its frames:
 * BeforeFrame passes the frame on to the HTTP client and AfterFrame compares digests. Differences
 * don't stop the replay; they gather in checks_ and problems_.
 */
#include "app/common/replay/Replayer.h"

#include <algorithm>

#include "app/common/replay/RecordedHttp.h"
#include "app/common/replay/StateDigest.h"
#include "engine/format/DateTimeText.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Storage.h"

using nlohmann::json;

namespace replay {

std::shared_ptr<Replayer> Replayer::Start(Recording recording, std::string& error) {
  // A copy, because `recording` is moved into the Replayer below while the header is still read to
  // the end of Start.
  const json h = recording.header;
  if (std::string why = BuildMismatch(h); !why.empty()) {
    error = why;
    return nullptr;
  }
  auto clock = eng::fmt::ParseRoundTrip(h["clock"].get<std::string>());
  if (!clock) {
    error = "the recording is damaged: its clock " + h["clock"].dump() + " is not a date and time";
    return nullptr;
  }
  // The data folder and the preferences as the recorded game found them, in memory.
  auto files = std::make_shared<eng::MemoryStorage>();
  if (auto f = h.find("files"); f != h.end() && f->is_object())
    for (auto& [name, text] : f->items()) {
      std::string why;
      if (text.is_string()) files->Write(name, text.get<std::string>(), why);
    }
  // Storage and Preferences are set globally, not per session, so both must be in place before the
  // Session is constructed, and they stay in place after it.
  eng::Storage::Set(files);
  json prefs = h.value("preferences", json::object());
  eng::Preferences::SetBackend(std::make_shared<eng::MemoryPreferences>(prefs.is_object() ? prefs.dump() : "{}"));

  std::shared_ptr<Replayer> r(new Replayer(std::move(recording)));
  Session::Options options;
  options.useStorage = false;
  options.seed = h["seed"].get<uint64_t>();
  options.clock = *clock;
  options.servicesUrl = h.value("services", std::string());
  if (auto b = h.find("backup"); b != h.end() && b->is_object()) {
    options.backupUrl = b->value("address", std::string());
    options.backupAllowHttp = b->value("allowHttp", false);
    // A login was set: which one the recording never held, and the answers come from it anyway.
    if (b->value("login", false)) options.backupUser = options.backupPassword = "(not recorded)";
  }
  Replayer* self = r.get();
  // The replayer owns the session, so a bare pointer is enough. The answers are moved out, leaving
  // recording_.answers empty, so this can serve only one world.
  options.installPlatform = [self](eng::World& world) {
    self->http_ = std::make_shared<ReplayHttpClient>(std::move(self->recording_.answers), world.mainThreadShared());
    world.services().Provide<eng::HttpClient>(self->http_);
    world.services().Provide<eng::DeviceServices>(std::make_shared<eng::RecordingDevice>());
#if !defined(__EMSCRIPTEN__)
    // The autosave's and the preferences' writers land on the frames they did when recorded.
    world.mainThread().SetLockstep(true);
#endif
  };
  r->session_ = std::make_unique<Session>(options);
  if (auto s = h.find("screen"); s != h.end() && s->is_array() && s->size() == 2 && (*s)[0].is_number() && (*s)[1].is_number())
    r->session_->world().input.SetScreenSize({(*s)[0].get<float>(), (*s)[1].get<float>()});
  r->session_->AddTap(r.get());
  return r;
}

Replayer::~Replayer() = default;

bool Replayer::RunUntil(int64_t frame, bool cutCommands) {
  Session& s = *session_;
  auto& actions = recording_.actions;
  while (next_ < actions.size() && !s.quitRequested()) {
    const Action& a = actions[next_];
    const int64_t now = s.world().time.frameCount;
    // Checked before each action, so a command or screen size due at `frame` itself waits for a
    // call with a larger one.
    if (now >= frame) return true;
    switch (a.kind) {
      case Action::Kind::Frames: {
        // A run of 600 frames played to frame 250 from 0 steps 250 and leaves doneInAction_ at
        // 250; a later call to 1000 steps the other 350.
        const int64_t n = std::min(a.count - doneInAction_, frame - now);
        for (int64_t i = 0; i < n; ++i) s.Step(a.dt);
        doneInAction_ += n;
        if (doneInAction_ < a.count) continue;
        break;
      }
      case Action::Kind::Command: {
        // A wrong frame is only noted: the command still runs, now.
        if (a.frame != now)
          problems_.push_back("'" + a.command.value("cmd", std::string("?")) + "' was given at frame " + std::to_string(a.frame) +
                              " and comes at frame " + std::to_string(now) + " in the replay");
        if (cutCommands) s.HoldAt(frame);
        json answer = s.Exec(a.command);
        s.HoldAt(-1);
        const bool failed = answer.value("ok", true) == false;
        // At or past `frame` the command may have been cut short, so its answer isn't compared.
        if (failed != a.failed && s.world().time.frameCount < frame)
          problems_.push_back("'" + a.command.value("cmd", std::string("?")) + "' at frame " + std::to_string(now) + " was " +
                              (a.failed ? "refused" : "answered") + " when recorded and is " + (failed ? "refused" : "answered") +
                              " now" + (failed ? ": " + answer.value("error", std::string()) : std::string()));
        break;
      }
      case Action::Kind::Screen: s.SetScreenSize(a.screen); break;
    }
    ++next_;
    doneInAction_ = 0;
  }
  // The end's digest only means something at the frame it was taken, so a replay that finishes on
  // another frame adds no end check.
  if (finished() && !endChecked_ && recording_.end && s.world().time.frameCount == recording_.end->first) {
    endChecked_ = true;
    Checked({recording_.end->first, recording_.end->second, DigestText(StateDigest(s.world())), true});
  }
  return !finished() && !s.quitRequested();
}

void Replayer::BeforeFrame(Session& s) {
  if (http_) http_->BeforeFrame(s.world().time.frameCount);
}

void Replayer::AfterFrame(Session& s, float, bool) {
  const int64_t frame = s.world().time.frameCount;
  auto it = recording_.checkpoints.find(frame);
  if (it != recording_.checkpoints.end()) Checked({frame, it->second, DigestText(StateDigest(s.world()))});
}

void Replayer::Checked(Check c) {
  checks_.push_back(c);
  if (onCheck) onCheck(c);
}

std::vector<std::string> Replayer::Problems() const {
  std::vector<std::string> all = problems_;
  if (http_)
    for (auto& p : http_->problems()) all.push_back(p);
  return all;
}

}  // namespace replay
