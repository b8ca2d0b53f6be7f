#include "app/common/Session.h"

#include <cmath>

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
struct Command {
  Session::Handler handler;
  std::string help;
};
std::map<std::string, Command>& Commands() {
  static std::map<std::string, Command> c;
  return c;
}

double Number(const json& cmd, const char* key, double def) {
  auto it = cmd.find(key);
  if (it == cmd.end()) return def;
  if (!it->is_number()) throw std::invalid_argument(std::string("'") + key + "' must be a number");
  return it->get<double>();
}
double RequireNumber(const json& cmd, const char* key) {
  if (!cmd.contains(key)) throw std::invalid_argument(std::string("missing '") + key + "'");
  return Number(cmd, key, 0);
}
std::string RequireString(const json& cmd, const char* key) {
  auto it = cmd.find(key);
  if (it == cmd.end() || !it->is_string()) throw std::invalid_argument(std::string("missing text '") + key + "'");
  return it->get<std::string>();
}
// Fingers are small whole numbers; the mouse is 0.
int TouchId(const json& cmd) {
  double id = Number(cmd, "id", 0);
  if (id < 0 || id > 1000 || id != std::floor(id)) throw std::invalid_argument("'id' must be a whole number 0..1000");
  return int(id);
}
constexpr int kMaxFramesPerCommand = 60 * 60 * 60 * 4;  // four hours of play

json RunFrames(Session& s, long frames) {
  if (frames < 0 || frames > kMaxFramesPerCommand) return Fail("frame count out of range 0.." + std::to_string(kMaxFramesPerCommand));
  for (long i = 0; i < frames && !s.quitRequested(); ++i) s.Step();
  return Ok({{"frame", s.world().time.frameCount}});
}
}  // namespace

void Session::AddCommand(const std::string& name, Handler handler, std::string help) {
  Commands()[name] = {std::move(handler), std::move(help)};
}

json Session::CommandTable() {
  json t = json::object();
  for (auto& [name, c] : Commands()) t[name] = c.help;
  return t;
}

struct SessionCommands {
  static void Install() {
    if (Commands().count("frames")) return;
    Session::AddCommand("frames", [](Session& s, const json& c) { return RunFrames(s, std::lround(RequireNumber(c, "n"))); },
                        "run n frames of 1/60 s");
    Session::AddCommand(
        "seconds", [](Session& s, const json& c) { return RunFrames(s, std::lround(RequireNumber(c, "s") * 60.0)); },
        "run s seconds of frames");
    Session::AddCommand("state", [](Session& s, const json&) { return Ok({{"state", StatePaths::State(s.world())}}); },
                        "every field of the game record, frame, scene");
    Session::AddCommand(
        "get",
        [](Session& s, const json& c) {
          std::string error;
          auto v = StatePaths::Get(s.world(), RequireString(c, "path"), error);
          return v ? Ok({{"value", *v}}) : Fail(error);
        },
        "value at a path such as GameManager.playerCoin");
    Session::AddCommand(
        "set",
        [](Session& s, const json& c) {
          if (!c.contains("value")) return Fail("missing 'value'");
          std::string error;
          if (!StatePaths::Set(s.world(), RequireString(c, "path"), c["value"], error)) return Fail(error);
          return Ok();
        },
        "set the value at a path");
    Session::AddCommand(
        "pointer",
        [](Session& s, const json& c) {
          s.world().input.QueuePointer({float(RequireNumber(c, "x")), float(RequireNumber(c, "y"))},
                                       c.value("down", false), TouchId(c));
          return Ok();
        },
        "move the pointer (finger 'id', default 0) to x, y (screen pixels), down true/false; applied at the next frame");
    Session::AddCommand(
        "tap",
        [](Session& s, const json& c) {
          eng::Vec2 p{float(Number(c, "x", s.world().input.screenSize.x / 2)),
                      float(Number(c, "y", s.world().input.screenSize.y / 2))};
          int id = TouchId(c);
          s.world().input.QueuePointer(p, true, id);
          s.Step();
          s.world().input.QueuePointer(p, false, id);
          s.Step();
          return Ok({{"frame", s.world().time.frameCount}});
        },
        "press and release the pointer (finger 'id', default 0) at x, y (default the centre); runs two frames");
    Session::AddCommand(
        "joystick",
        [](Session& s, const json& c) {
          s.world().input.QueueJoystick({float(Number(c, "x", 0)), float(Number(c, "y", 0))});
          return Ok();
        },
        "hold the joystick at x, y in -1..1 until changed");
    Session::AddCommand(
        "clock",
        [](Session& s, const json& c) {
          double adv = Number(c, "advance", 0);
          if (!std::isfinite(adv)) return Fail("'advance' must be finite");
          s.clock_->Advance(adv);
          return Ok({{"now", eng::fmt::FormatRoundTrip(s.world().clock().Now())}});
        },
        "move the device clock by 'advance' seconds");
    Session::AddCommand(
        "pause",
        [](Session& s, const json&) {
          s.world().Pause(true);
          return Ok();
        },
        "send the application to the background");
    Session::AddCommand(
        "resume",
        [](Session& s, const json&) {
          s.world().Pause(false);
          return Ok();
        },
        "bring the application back");
    Session::AddCommand(
        "quit",
        [](Session& s, const json&) {
          s.world().Quit();
          s.quit_ = true;
          return Ok();
        },
        "run the quit hooks (saves) and end");
    Session::AddCommand(
        "log",
        [](Session&, const json&) {
          json lines = json::array();
          for (auto& l : eng::Log::Drain()) lines.push_back({{"level", eng::LogLevelName(l.level)}, {"text", l.text}});
          return Ok({{"lines", lines}});
        },
        "console lines since the last call");
    Session::AddCommand(
        "events",
        [](Session&, const json&) {
          json out = json::array();
          for (auto& e : AnalyticsService::Drain())
            out.push_back({{"name", e.name}, {"parameters", e.parameters}, {"target", e.target}});
          return Ok({{"events", out}});
        },
        "analytics events since the last call");
    Session::AddCommand(
        "scene", [](Session& s, const json&) { return Ok({{"objects", StatePaths::RenderList(s.world())}}); },
        "every drawn object: name, shape, colour, size, world transform");
    Session::AddCommand("help", [](Session&, const json&) { return Ok({{"commands", Session::CommandTable()}}); },
                        "this table");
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
    auto c = Commands().find(it->get<std::string>());
    if (c == Commands().end()) return Fail("unknown command '" + it->get<std::string>() + "'");
    return c->second.handler(*this, command);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}

json Session::ExecText(const std::string& line) {
  auto j = json::parse(line, nullptr, false);
  if (j.is_discarded()) return Fail("not valid JSON");
  return Exec(j);
}
