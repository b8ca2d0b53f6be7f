#include "app/common/Session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/common/Modules.h"
#include "app/common/StatePaths.h"
#include "engine/format/DateTimeText.h"
#if !defined(__EMSCRIPTEN__)
#include "engine/platform/CurlHttpClient.h"
#endif
#include "engine/platform/Device.h"
#include "engine/platform/Http.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Storage.h"
#include "engine/random/Random.h"
#include "engine/render/Renderable.h"
#include "game/core/GameManager.h"
#include "game/scenes/GameScenes.h"
#include "game/services/TrackingEvent.h"

using nlohmann::json;

json Ok(json extra) {
  json j = {{"ok", true}};
  for (auto& [k, v] : extra.items()) j[k] = v;
  return j;
}
json Fail(const std::string& error) { return {{"ok", false}, {"error", error}}; }

namespace {
// Fingers are small whole numbers; the mouse is 0.
CommandField FingerId() { return field::Whole("id", 0, 1000, "finger; the mouse is 0").Default(0); }
// Screen pixels: any finite place, off-screen ones included.
constexpr double kFarPixels = 1e6;

json RunFrames(Session& s, long frames) {
  for (long i = 0; i < frames && !s.quitRequested(); ++i) s.Step();
  return Ok({{"frame", s.world().time.frameCount}});
}
}  // namespace

void Session::AddCommand(const std::string& name, Handler handler, std::string help, std::vector<CommandField> fields) {
  CommandTable::Get().Add({name, std::move(help), std::move(fields), std::move(handler), true});
}

void Session::AddCommand(const std::string& name, Handler handler, std::string help) {
  CommandTable::Get().Add({name, std::move(help), {}, std::move(handler), false});
}

std::vector<AnalyticsEvent>& Session::PendingEvents() {
  for (auto& e : DrainAnalytics()) pendingEvents_.push_back(std::move(e));
  return pendingEvents_;
}

eng::DateTime HeadlessClock::Now() const {
  eng::DateTime t = start_.AddSeconds(world_->time.unscaledTime + offset_);
  t.ticks = std::clamp(t.ticks, kFirstTicks, kLastTicks);
  return t;
}

bool HeadlessClock::Advance(double seconds, std::string& error) {
  const double now = double(Now().ticks) / eng::DateTime::kTicksPerSecond;
  const double earliest = double(kFirstTicks) / eng::DateTime::kTicksPerSecond - now;
  const double latest = double(kLastTicks) / eng::DateTime::kTicksPerSecond - now;
  if (!(seconds >= earliest && seconds <= latest)) {
    char range[96];
    std::snprintf(range, sizeof range, "%.0f..%.0f", std::ceil(earliest), std::floor(latest));
    error = "'advance' would move the clock outside 0001-01-01..9999-12-31: from now it takes " + std::string(range) +
            " seconds";
    return false;
  }
  offset_ += seconds;
  return true;
}

struct SessionCommands {
  static void Install() {
    if (CommandTable::Get().Find("frames")) return;
    const double maxFrames = double(Session::kMaxFramesPerCommand);
    Session::AddCommand(
        "frames", [](Session& s, const json& c) { return RunFrames(s, long(WholeField(c, "n"))); },
        "run n frames of 1/60 s", {field::Whole("n", 0, maxFrames).Required()});
    Session::AddCommand(
        "seconds", [](Session& s, const json& c) { return RunFrames(s, std::lround(NumberField(c, "s") * 60.0)); },
        "run round(s * 60) frames", {field::Number("s", 0, maxFrames / 60).Required()});
    Session::AddCommand(
        "state", [](Session& s, const json&) { return Ok({{"state", StatePaths::State(s.world())}}); },
        "every field of the game record, frame, scene", {});
    Session::AddCommand(
        "get",
        [](Session& s, const json& c) {
          std::string error;
          auto v = StatePaths::Get(s.world(), c["path"].get<std::string>(), error);
          return v ? Ok({{"value", *v}}) : Fail(error);
        },
        "value at a path such as GameManager.playerCoin", {field::Text("path").Required()});
    Session::AddCommand(
        "set",
        [](Session& s, const json& c) {
          std::string error;
          if (!StatePaths::Set(s.world(), c["path"].get<std::string>(), c["value"], error)) return Fail(error);
          return Ok();
        },
        "set the value at a path", {field::Text("path").Required(), field::Any("value").Required()});
    Session::AddCommand(
        "pointer",
        [](Session& s, const json& c) {
          s.world().input.QueuePointer({float(NumberField(c, "x")), float(NumberField(c, "y"))}, c["down"].get<bool>(),
                                       int(WholeField(c, "id")));
          return Ok();
        },
        "move the pointer (finger 'id') to x, y (screen pixels), down true/false; applied at the next frame",
        {field::Number("x", -kFarPixels, kFarPixels).Required(), field::Number("y", -kFarPixels, kFarPixels).Required(),
         field::Flag("down").Default(false), FingerId()});
    Session::AddCommand(
        "tap",
        [](Session& s, const json& c) {
          eng::Vec2 p{float(c.value("x", double(s.world().input.screenSize.x / 2))),
                      float(c.value("y", double(s.world().input.screenSize.y / 2)))};
          int id = int(WholeField(c, "id"));
          s.world().input.QueuePointer(p, true, id);
          s.Step();
          s.world().input.QueuePointer(p, false, id);
          s.Step();
          return Ok({{"frame", s.world().time.frameCount}});
        },
        "press and release the pointer (finger 'id') at x, y (default the centre); runs two frames",
        {field::Number("x", -kFarPixels, kFarPixels), field::Number("y", -kFarPixels, kFarPixels), FingerId()});
    Session::AddCommand(
        "joystick",
        [](Session& s, const json& c) {
          s.world().input.QueueJoystick({float(NumberField(c, "x")), float(NumberField(c, "y"))});
          return Ok();
        },
        "hold the joystick at x, y until changed", {field::Number("x", -1, 1).Default(0), field::Number("y", -1, 1).Default(0)});
    Session::AddCommand(
        "clock",
        [](Session& s, const json& c) {
          std::string error;
          if (!s.clock_->Advance(NumberField(c, "advance"), error)) return Fail(error);
          return Ok({{"now", eng::fmt::FormatRoundTrip(s.world().clock().Now())}});
        },
        "move the device clock by 'advance' seconds, within 0001-01-01..9999-12-31; now",
        {field::Number("advance", -1e12, 1e12).Default(0)});
    Session::AddCommand(
        "pause",
        [](Session& s, const json&) {
          s.world().Pause(true);
          return Ok();
        },
        "send the application to the background", {});
    Session::AddCommand(
        "resume",
        [](Session& s, const json&) {
          s.world().Pause(false);
          return Ok();
        },
        "bring the application back", {});
    Session::AddCommand(
        "quit",
        [](Session& s, const json&) {
          s.world().Quit();
          s.quit_ = true;
          return Ok();
        },
        "run the quit hooks (saves) and end", {});
    Session::AddCommand(
        "log",
        [](Session&, const json&) {
          json lines = json::array();
          for (auto& l : eng::Log::Drain()) lines.push_back({{"level", eng::LogLevelName(l.level)}, {"text", l.text}});
          return Ok({{"lines", lines}});
        },
        "console lines since the last call", {});
    Session::AddCommand(
        "events",
        [](Session& s, const json&) {
          json out = json::array();
          for (auto& e : s.PendingEvents())
            out.push_back({{"name", e.name}, {"parameters", e.parameters}, {"target", e.target}});
          s.pendingEvents_.clear();
          return Ok({{"events", out}});
        },
        "analytics events since the last call", {});
    Session::AddCommand(
        "scene", [](Session& s, const json&) { return Ok({{"objects", StatePaths::RenderList(s.world())}}); },
        "every drawn object: name, shape, colour, size, world transform", {});
    Session::AddCommand(
        "help", [](Session&, const json&) { return Ok({{"commands", CommandTable::Get().Help()}}); },
        "every command: what it does and the fields it takes", {});
  }
};

Session::Session(Options options) {
  SessionCommands::Install();
  RegisterModuleCommands();
  if (options.useStorage) {
    if (options.dataDir.empty())
      eng::Storage::Set(std::make_shared<eng::MemoryStorage>());
    else
      eng::Storage::Set(std::make_shared<eng::FolderStorage>(options.dataDir));
    eng::Preferences::SetBackend(std::make_shared<eng::FilePreferences>());
  }
  eng::SeedGlobalRandom(options.seed);
  world_ = std::make_unique<eng::World>();
  clock_ = std::make_shared<HeadlessClock>(options.clock ? *options.clock : eng::DateTime::SystemNow(), world_.get());
  world_->SetClock(clock_);
  auto& services = world_->services();
  if (!options.servicesUrl.empty()) services.Provide(std::make_shared<eng::ServiceAddress>(eng::ServiceAddress{options.servicesUrl}));
  if (options.installPlatform) {
    options.installPlatform(*world_);
  } else {
#if !defined(__EMSCRIPTEN__)
    // Without an address there is nothing to fetch: the world's offline client stays.
    if (!options.servicesUrl.empty()) services.Provide<eng::HttpClient>(std::make_shared<eng::CurlHttpClient>(world_->mainThreadShared()));
    services.Provide<eng::DeviceServices>(std::make_shared<eng::RecordingDevice>());
    world_->mainThread().SetLockstep(true);
#endif
  }
  BootGame(*world_);
}

Session::~Session() = default;

void Session::Step(float dt) {
  if (!quit_) world_->Frame(dt);
}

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
    json answer = c->handler(*this, *checked);
    if (answer.value("ok", true) == false && answer.contains("error") && answer["error"].is_string())
      answer["error"] = ShortenEchoes(answer["error"].get<std::string>(), command);
    return answer;
  } catch (const std::exception& e) {
    return Fail(ShortenEchoes(e.what(), command));
  }
}

json Session::ExecText(const std::string& line) {
  auto j = json::parse(line, nullptr, false);
  if (j.is_discarded()) return Fail("not valid JSON");
  return Exec(j);
}
