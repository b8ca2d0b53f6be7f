// `wait`: runs frames until something holds — a state path meets a condition, a console line or
// an analytics event appears — or a frame limit passes. Runs that wait on replies from outside
// then depend on what the game saw, never on how fast the machine played the frames.
#include <string>

#include "app/common/Session.h"
#include "app/common/StatePaths.h"
#include "engine/platform/Log.h"

using nlohmann::json;

namespace {

enum class Op { Equals, Differs, Greater, Less, Exists, Absent };

// Test picks what to look at by the first non-empty string, in the order log, event, then path.
// The op and value matter only for a path.
struct Condition {
  std::string path, log, event;
  Op op = Op::Exists;
  json value;
};

std::optional<Op> OpNamed(const std::string& name) {
  if (name == "equals") return Op::Equals;
  if (name == "differs") return Op::Differs;
  if (name == "greater") return Op::Greater;
  if (name == "less") return Op::Less;
  if (name == "exists") return Op::Exists;
  if (name == "absent") return Op::Absent;
  return std::nullopt;
}

// The condition a command asks for, or the reason it asks for none that can be waited on.
std::optional<Condition> Read(const json& c, std::string& error) {
  Condition k;
  int given = 0;
  if (c.contains("path")) k.path = c["path"].get<std::string>(), ++given;
  if (c.contains("log")) k.log = c["log"].get<std::string>(), ++given;
  if (c.contains("event")) k.event = c["event"].get<std::string>(), ++given;
  // Keys are counted by presence, so giving two of them is refused, as is giving none.
  if (given != 1) {
    error = "give exactly one of 'path', 'log' or 'event'";
    return std::nullopt;
  }
  if (k.path.empty()) {
    if (c.contains("op") || c.contains("value")) {
      error = "'op' and 'value' go with 'path'";
      return std::nullopt;
    }
    return k;
  }
  auto op = OpNamed(c.value("op", "exists"));
  if (!op) {
    // Reading c["op"] is fine here because the default "exists" is a known name; reaching this
    // branch means the key was given.
    error = "'op' must be equals, differs, greater, less, exists or absent, not '" + Shorten(c["op"].get<std::string>()) + "'";
    return std::nullopt;
  }
  k.op = *op;
  bool wantsValue = k.op != Op::Exists && k.op != Op::Absent;
  // Checks both directions: "equals" without a value is refused, and so is a value without an op,
  // since the op then defaults to "exists".
  if (wantsValue != c.contains("value")) {
    error = wantsValue ? "'" + Shorten(c["op"].get<std::string>()) + "' needs a 'value'" : "'exists' and 'absent' take no 'value'";
    return std::nullopt;
  }
  if (wantsValue) k.value = c["value"];
  // Test converts this value to double without checking it, so a non-number has to be stopped
  // here.
  if ((k.op == Op::Greater || k.op == Op::Less) && !k.value.is_number()) {
    error = "'greater' and 'less' compare with a number";
    return std::nullopt;
  }
  return k;
}

struct Check {
  bool met = false;
  json found;  // the value at the path, or the line or event that appeared
};

Check Test(Session& s, const Condition& k) {
  Check r;
  if (!k.log.empty()) {
    // Pending lines are scanned, not taken, so a line that was already waiting meets the condition
    // before a frame is run.
    for (const eng::LogLine& l : eng::Log::Pending())
      if (l.text.find(k.log) != std::string::npos) {
        r.met = true;
        r.found = {{"level", eng::LogLevelName(l.level)}, {"text", l.text}};
        break;
      }
    return r;
  }
  if (!k.event.empty()) {
    // The event name must match in full, whereas a log line need only contain the text.
    for (const AnalyticsEvent& e : s.PendingEvents())
      if (e.name == k.event) {
        r.met = true;
        r.found = {{"name", e.name}, {"parameters", e.parameters}, {"target", e.target}};
        break;
      }
    return r;
  }
  std::string error;
  auto v = StatePaths::Get(s.world(), k.path, error);
  // A path that does not resolve and one that holds null both count as absent, and the error text
  // is dropped. Waiting for a field that appears later therefore works, but a misspelt path simply
  // runs to the frame limit.
  bool present = v && !v->is_null();
  r.found = present ? *v : json(nullptr);
  switch (k.op) {
    case Op::Exists: r.met = present; break;
    case Op::Absent: r.met = !present; break;
    case Op::Equals: r.met = present && *v == k.value; break;
    // Differs is the exact opposite of Equals, so an absent value differs from everything. With a
    // null 'value', equals is never met and differs is met at once.
    case Op::Differs: r.met = !present || *v != k.value; break;
    // A present value that is not a number does not meet greater or less; the wait goes on.
    case Op::Greater: r.met = present && v->is_number() && v->get<double>() > k.value.get<double>(); break;
    case Op::Less: r.met = present && v->is_number() && v->get<double>() < k.value.get<double>(); break;
  }
  return r;
}

json Wait(Session& s, const json& c) {
  std::string error;
  auto k = Read(c, error);
  if (!k) return Fail(error);
  const long limit = long(WholeField(c, "frames"));
  long frames = 0;
  // Tested before the first step, so a condition that already holds answers with 0 frames, and a
  // limit of 0 makes this a plain check.
  Check r = Test(s, *k);
  // With a limit of 5 and a condition that comes true during the second step, the loop ends with
  // frames at 2. A quit request ends it early, even if unmet.
  while (!r.met && frames < limit && !s.quitRequested()) {
    s.Step();
    ++frames;
    r = Test(s, *k);
  }
  json out = {{"met", r.met}, {"frames", frames}, {"frame", s.world().time.frameCount}};
  // The key names the kind of wait. For a path it carries the last value seen even when unmet; for
  // a line or event that never came it is null.
  out[k->path.empty() ? (k->log.empty() ? "event" : "line") : "value"] = r.found;
  // Running out of frames is still an Ok answer, so the caller has to look at 'met'.
  return Ok(out);
}

}  // namespace

void RegisterWaitCommand() {
  Session::AddCommand("wait", Wait,
                      "run frames until the state at 'path' meets 'op' (with 'value'), a console line not yet read "
                      "by log holds the text 'log', or an analytics event not yet read by events is named 'event'; "
                      "at most 'frames' frames; met, frames, frame and the value, line or event",
                      {field::Text("path", "a state path such as GameManager.playerLevel"),
                       field::Text("op", "equals, differs, greater, less, exists or absent (default exists)"),
                       field::Any("value", "what 'op' compares with"), field::Text("log", "text a console line contains"),
                       field::Text("event", "an analytics event name"),
                       field::Whole("frames", 0, double(Session::kMaxFramesPerCommand), "the most frames to run")
                           .Default(3600)});
}
