// The commands every session has: running frames, reading and writing state, input, the clock,
// the application's life and what it reports.
#include <cmath>

#include "app/common/Session.h"
#include "app/common/StatePaths.h"
#include "engine/format/DateTimeText.h"
#include "engine/platform/Log.h"

using nlohmann::json;

namespace {
// Fingers are small whole numbers; the mouse is 0.
CommandField FingerId() { return field::Whole("id", 0, 1000, "finger; the mouse is 0").Default(0); }
// Screen pixels: any finite place, off-screen ones included.
constexpr double kFarPixels = 1e6;
// 864,000 frames; divided by 60 below, it limits "seconds" to 14,400.
constexpr double kMaxFrames = double(Session::kMaxFramesPerCommand);

// A quit during the run ends the loop. A held session does not: its steps return without running,
// so the frame in the answer, not n, tells how far the game got.
json RunFrames(Session& s, long frames) {
  for (long i = 0; i < frames && !s.quitRequested(); ++i) s.Step();
  return Ok({{"frame", s.world().time.frameCount}});
}

json Frames(Session& s, const json& c) { return RunFrames(s, long(WholeField(c, "n"))); }
// Rounds to the nearest frame: 0.51 s is 30.6 and runs 31 frames, while 0.008 s is 0.48 and runs
// none.
json Seconds(Session& s, const json& c) { return RunFrames(s, std::lround(NumberField(c, "s") * 60.0)); }
json State(Session& s, const json&) { return Ok({{"state", StatePaths::State(s.world())}}); }

json Get(Session& s, const json& c) {
  std::string error;
  auto v = StatePaths::Get(s.world(), TextField(c, "path"), error);
  return v ? Ok({{"value", *v}}) : Fail(error);
}

json Set(Session& s, const json& c) {
  std::string error;
  // The value may be of any type here; the root's setter judges it, as SetFarmField does with its
  // integers. Reading it with [] from a const object needs the key to exist, which Required() on
  // the field ensures.
  if (!StatePaths::Set(s.world(), TextField(c, "path"), c["value"], error)) return Fail(error);
  return Ok();
}

// Serves both pointer and joystick; the unit, pixels or -1 to 1, comes from the ranges each
// command registers.
eng::Vec2 At(const json& c) { return {float(NumberField(c, "x")), float(NumberField(c, "y"))}; }

json Pointer(Session& s, const json& c) {
  // Only queued, so the game sees nothing until a frame runs.
  s.world().input.QueuePointer(At(c), FlagField(c, "down"), int(WholeField(c, "id")));
  return Ok();
}

json Tap(Session& s, const json& c) {
  eng::Vec2 screen = s.world().input.screenSize;
  // Each missing coordinate falls back by itself: on a 1080 by 1920 screen, x 100 without y taps
  // at (100, 960).
  eng::Vec2 p{float(NumberField(c, "x", screen.x / 2)), float(NumberField(c, "y", screen.y / 2))};
  int id = int(WholeField(c, "id"));
  s.world().input.QueuePointer(p, true, id);
  // The frame between keeps the press and the release apart, so the game sees the finger down in
  // one frame and up in the next.
  s.Step();
  s.world().input.QueuePointer(p, false, id);
  s.Step();
  return Ok({{"frame", s.world().time.frameCount}});
}

json Joystick(Session& s, const json& c) {
  s.world().input.QueueJoystick(At(c));
  return Ok();
}

json Key(Session& s, const json& c) {
  s.world().input.QueueKey(int(WholeField(c, "code")), FlagField(c, "down"));
  return Ok();
}

json Clock(Session& s, const json& c) {
  std::string error;
  // With the default advance of 0 the clock stays put and the command simply tells the time.
  if (!s.clock().Advance(NumberField(c, "advance"), error)) return Fail(error);
  return Ok({{"now", eng::fmt::FormatRoundTrip(s.world().clock().Now())}});
}

json Pause(Session& s, const json&) {
  s.world().Pause(true);
  return Ok();
}

json Resume(Session& s, const json&) {
  s.world().Pause(false);
  return Ok();
}

json Quit(Session& s, const json&) {
  s.Quit();
  return Ok();
}

json LogLines(Session&, const json&) {
  json lines = json::array();
  // Draining empties the log, so a line is answered once. The log is shared by the process, not
  // kept per session.
  for (auto& l : eng::Log::Drain()) lines.push_back({{"level", eng::LogLevelName(l.level)}, {"text", l.text}});
  return Ok({{"lines", lines}});
}

json Events(Session& s, const json&) {
  json out = json::array();
  // A reference to the session's own list: clearing it below is what keeps the next call from
  // answering the same events, so the copy into the answer must come first.
  auto& pending = s.PendingEvents();
  for (auto& e : pending) out.push_back({{"name", e.name}, {"parameters", e.parameters}, {"target", e.target}});
  pending.clear();
  return Ok({{"events", out}});
}

json Scene(Session& s, const json&) { return Ok({{"objects", StatePaths::RenderList(s.world())}}); }
json Help(Session&, const json&) { return Ok({{"commands", CommandTable::Get().Help()}}); }
}  // namespace

// The handlers check no ranges themselves. The fields given here keep their numbers within bounds
// and fill in defaults, so {"cmd": "joystick"} alone centres the stick.
void RegisterSessionCommands() {
  Session::AddCommand("frames", Frames, "run n frames of 1/60 s", {field::Whole("n", 0, kMaxFrames).Required()});
  Session::AddCommand("seconds", Seconds, "run round(s * 60) frames", {field::Number("s", 0, kMaxFrames / 60).Required()});
  Session::AddCommand("state", State, "every field of the game record, frame, scene", {});
  Session::AddCommand("get", Get, "value at a path such as GameManager.playerCoin", {field::Text("path").Required()});
  Session::AddCommand("set", Set, "set the value at a path", {field::Text("path").Required(), field::Any("value").Required()});
  Session::AddCommand("pointer", Pointer,
                      "move the pointer (finger 'id') to x, y (screen pixels), down true/false; applied at the next frame",
                      {field::Number("x", -kFarPixels, kFarPixels).Required(),
                       field::Number("y", -kFarPixels, kFarPixels).Required(), field::Flag("down").Default(false), FingerId()});
  // x and y carry no default because the centre depends on the screen size at the time of the tap;
  // the handler works it out.
  Session::AddCommand("tap", Tap, "press and release the pointer (finger 'id') at x, y (default the centre); runs two frames",
                      {field::Number("x", -kFarPixels, kFarPixels), field::Number("y", -kFarPixels, kFarPixels), FingerId()});
  Session::AddCommand("joystick", Joystick, "hold the joystick at x, y until changed",
                      {field::Number("x", -1, 1).Default(0), field::Number("y", -1, 1).Default(0)});
  Session::AddCommand("key", Key, "press ('down' true) or let go of the key of that code (32, the space bar: a pull while fishing, a tap on the rock slime)",
                      {field::Whole("code", 0, 255).Required(), field::Flag("down").Default(false)});
  // Wider than the clock can use, as all writable dates span about 3.16e11 seconds; Advance makes
  // the exact check against the current time.
  Session::AddCommand("clock", Clock, "move the device clock by 'advance' seconds, within 0001-01-01..9999-12-31; now",
                      {field::Number("advance", -1e12, 1e12).Default(0)});
  Session::AddCommand("pause", Pause, "send the application to the background", {});
  Session::AddCommand("resume", Resume, "bring the application back", {});
  Session::AddCommand("quit", Quit, "run the quit hooks (saves) and end", {});
  Session::AddCommand("log", LogLines, "console lines since the last call", {});
  Session::AddCommand("events", Events, "analytics events since the last call", {});
  Session::AddCommand("scene", Scene,
                      "every drawn object: name, look kind, shape, colour, size, world transform", {});
  Session::AddCommand("help", Help, "every command: what it does and the fields it takes", {});
}
