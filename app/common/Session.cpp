/*
 * Boots a game world and drives it by frames and commands. The constructor puts storage, seed,
 * preferences, clock and services in place first and boots the game last, because the boot reads
 * from them. A command passes from text through JSON and the command table's check to its handler,
 * which may call Step itself. depth_ counts the handlers under way, so taps can tell what was
 * asked from outside from what a command ran. The clock is derived from the world's unscaled time
 * plus an offset moved by hand.
 */
#include "app/common/Session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/common/Modules.h"
#include "app/common/replay/Recorder.h"
#if !defined(__EMSCRIPTEN__)
#include "engine/platform/CurlHttpClient.h"
#endif
#include "engine/platform/Device.h"
#include "engine/platform/Http.h"
#include "engine/platform/JsonInput.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Storage.h"
#include "engine/random/Random.h"
#include "game/core/GameManager.h"
#include "game/scenes/GameScenes.h"
#include "game/seams/TrackingEvent.h"
#include "game/settings/BackupServer.h"

using nlohmann::json;

// Lays the extra keys over {"ok": true}, so an "ok" among them would replace the true.
json Ok(json extra) {
  json j = {{"ok", true}};
  for (auto& [k, v] : extra.items()) j[k] = v;
  return j;
}
json Fail(const std::string& error) { return {{"ok", false}, {"error", error}}; }

void Session::AddCommand(const std::string& name, Handler handler, std::string help, std::vector<CommandField> fields) {
  CommandTable::Get().Add({name, std::move(help), std::move(fields), std::move(handler)});
}

// Moves newly drained events behind those still waiting and returns the member itself, so a caller
// that clears the list marks them answered. A further call may grow the vector and invalidate
// iterators into it.
std::vector<AnalyticsEvent>& Session::PendingEvents() {
  for (auto& e : DrainAnalytics()) pendingEvents_.push_back(std::move(e));
  return pendingEvents_;
}

eng::DateTime HeadlessClock::Now() const {
  eng::DateTime t = start_.AddSeconds(world_->time.unscaledTime + offset_);
  // Frame time can carry the clock past the last writable date; it then stands still there.
  t.ticks = std::clamp(t.ticks, kFirstTicks, kLastTicks);
  return t;
}

bool HeadlessClock::Advance(double seconds, std::string& error) {
  // The limits are seconds relative to the present moment: at 0001-01-01T00:01:40 the earliest
  // allowed step is -100.
  const double now = double(Now().ticks) / eng::DateTime::kTicksPerSecond;
  const double earliest = double(kFirstTicks) / eng::DateTime::kTicksPerSecond - now;
  const double latest = double(kLastTicks) / eng::DateTime::kTicksPerSecond - now;
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
  if (!(seconds >= earliest && seconds <= latest)) {
    char range[96];
    // Rounded inwards, so both printed bounds would be accepted: -100.4 is shown as -100.
    std::snprintf(range, sizeof range, "%.0f..%.0f", std::ceil(earliest), std::floor(latest));
    error = "'advance' would move the clock outside 0001-01-01..9999-12-31: from now it takes " + std::string(range) +
            " seconds";
    return false;
  }
  offset_ += seconds;
  return true;
}

Session::Session(Options options) {
  RegisterModuleCommands();
  if (options.useStorage) {
    if (options.dataDir.empty())
      eng::Storage::Set(std::make_shared<eng::MemoryStorage>());
    else
      eng::Storage::Set(std::make_shared<eng::FolderStorage>(options.dataDir));
  }
  // Seeded before the world is made and the game boots, so global draws made in either follow the
  // seed.
  eng::SeedGlobalRandom(options.seed);
  world_ = std::make_unique<eng::World>();
  // Written off the frame, waited for at the delivery step in lockstep.
  if (options.useStorage) eng::Preferences::SetBackend(std::make_shared<eng::FilePreferences>("Preferences.json", world_->mainThreadShared()));
  // The clock keeps a plain pointer to the world, so it must not be read once the world is gone.
  clock_ = std::make_shared<HeadlessClock>(options.clock ? *options.clock : eng::DateTime::SystemNow(), world_.get());
  world_->SetClock(clock_);
  auto& services = world_->services();
  if (!options.servicesUrl.empty()) services.Provide(std::make_shared<eng::ServiceAddress>(eng::ServiceAddress{options.servicesUrl}));
  auto backup = std::make_shared<BackupServer>();
  backup->address = options.backupUrl;
  backup->user = options.backupUser;
  backup->password = options.backupPassword;
  backup->allowHttp = options.backupAllowHttp;
  services.Provide(backup);
  // A shell's installer replaces the whole native setup: no curl client, recording device or
  // lockstep is added beside it.
  if (options.installPlatform) {
    options.installPlatform(*world_);
  } else {
#if !defined(__EMSCRIPTEN__)
    // Without an address there is nothing to fetch: the world's offline client stays.
    if (!options.servicesUrl.empty() || !options.backupUrl.empty()) services.Provide<eng::HttpClient>(std::make_shared<eng::CurlHttpClient>(world_->mainThreadShared()));
    services.Provide<eng::DeviceServices>(std::make_shared<eng::RecordingDevice>());
    world_->mainThread().SetLockstep(true);
#endif
  }
  // Before the game boots, so the recording starts from the files and preferences it reads.
  if (options.record) {
    // recorder_ owns the recorder and taps_ only points at it. Being the first tap, it is told of
    // each frame and command before taps added later.
    recorder_ = replay::Recorder::Attach(*this, options);
    taps_.push_back(recorder_.get());
  }
  BootGame(*world_);
}

Session::~Session() {
  // The store outlives the world: what its last hooks wrote lands before another run swaps the storage.
  world_.reset();
  eng::Preferences::Flush();
}

void Session::Quit() {
  world_->Quit();
  quit_ = true;
}

void Session::Step(float dt) {
  // With holdAt_ at 100, the step that would start at frameCount 100 does nothing, and the taps
  // are not told of it.
  if (quit_ || (holdAt_ >= 0 && world_->time.frameCount >= holdAt_)) return;
  for (SessionTap* t : taps_) t->BeforeFrame(*this);
  world_->Frame(dt);
  for (SessionTap* t : taps_) t->AfterFrame(*this, dt, depth_ == 0);
}

void Session::SetScreenSize(eng::Vec2 size) {
  // An unchanged size stops here, so taps hear only of real changes.
  if (size.x == world_->input.screenSize.x && size.y == world_->input.screenSize.y) return;
  world_->input.SetScreenSize(size);
  for (SessionTap* t : taps_) t->ScreenSized(*this, size);
}

// Commands refused before the handler runs return early and are not reported to taps. The outer
// catch covers what the inner one does not, such as a throw from the check or a tap.
json Session::Exec(const json& command) {
  try {
    if (!command.is_object()) return Fail("a command is a JSON object");
    auto it = command.find("cmd");
    if (it == command.end() || !it->is_string()) return Fail("missing 'cmd'");
    const CommandTable::Command* c = CommandTable::Get().Find(it->get<std::string>());
    if (!c) return Fail("unknown command '" + Shorten(it->get<std::string>()) + "'");
    std::string error;
    auto checked = CommandTable::Check(*c, command, error);
    if (!checked) return Fail(error);
    // Taken before the handler, which may run frames of its own.
    const int64_t startFrame = world_->time.frameCount;
    ++depth_;
    json answer;
    try {
      answer = c->handler(*this, *checked);
    } catch (const std::exception& e) {
      // Recorded like any other answer: what it did before it threw is part of the game.
      answer = Fail(e.what());
    }
    // Reached after a handler's exception as well, since the catch above turns it into an answer.
    // Left raised, depth_ would make every later step look like an inner one.
    --depth_;
    if (depth_ == 0)
      for (SessionTap* t : taps_) t->Commanded(*this, command, *checked, answer, startFrame);
    // In lockstep an answer comes after the preferences it wrote are on disk, as a synchronous
    // store would have it: whoever reads the folder next (a test, a killed run's successor) sees them.
    if (world_->mainThread().lockstep()) eng::Preferences::Flush();
    // Done after the taps, which therefore get the full error text. An answer without "ok" counts
    // as a success.
    if (answer.value("ok", true) == false && answer.contains("error") && answer["error"].is_string())
      answer["error"] = ShortenEchoes(answer["error"].get<std::string>(), command);
    return answer;
  } catch (const std::exception& e) {
    return Fail(ShortenEchoes(e.what(), command));
  }
}

json Session::ExecText(const std::string& line) {
  std::string error;
  auto j = eng::ReadJson(line, eng::json_limits::kAutomationLine, error);
  // A line that does not parse is answered here and never reaches Exec.
  if (j.is_discarded()) return Fail(error);
  return Exec(j);
}
