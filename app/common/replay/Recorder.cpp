/*
 * Records a session as lines of JSON from which it can be replayed. Attach captures the starting
 * conditions in a header and hooks the recorder into the world's services; from then on frames,
 * commands, screen sizes and HTTP answers are appended in the order they happen. Frames are
 * counted in an open run that is written out before any other line, so the lines keep their place
 * between frames. Text joins the header and lines into the finished recording.
 */
#include "app/common/replay/Recorder.h"

#include <cmath>
#include <set>

#include "app/common/replay/BuildIdentity.h"
#include "app/common/replay/RecordedHttp.h"
#include "app/common/replay/Recording.h"
#include "app/common/replay/StateDigest.h"
#include "engine/format/DateTimeText.h"
#include "engine/platform/Device.h"
#include "engine/platform/Http.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Storage.h"

using nlohmann::json;

namespace replay {
namespace {
// Runs at exactly this step are written without "dt", so a reader has to assume the same value.
constexpr float kHeadlessFrame = 1.0f / 60.0f;

// Outside text may not be UTF-8; a recording stays readable JSON whatever a command typed.
std::string Line(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace) + "\n"; }

// A file that cannot be read as Ok is left out, not stored as empty.
json StartFiles() {
  json files = json::object();
  auto& storage = eng::Storage::Get();
  for (const char* name : kStartFiles) {
    std::string text, error;
    if (storage.Read(name, text, error) == eng::ReadStatus::Ok) files[name] = text;
  }
  return files;
}
}  // namespace

// The header is built first, so files and preferences are those at the moment of attaching. The
// HTTP client, if there is one, is wrapped so that its answers reach Answered.
std::shared_ptr<Recorder> Recorder::Attach(Session& session, const Session::Options& options) {
  eng::World& world = session.world();
  json header = {{"format", kFormat},
                 {"version", kFormatVersion},
                 {"build", BuildIdentity()},
                 {"app", eng::ApplicationVersion()},
                 {"shell", options.shell},
                 {"seed", options.seed},
                 {"clock", eng::fmt::FormatRoundTrip(session.clock().start())},
                 {"screen", {world.input.screenSize.x, world.input.screenSize.y}},
                 {"services", options.servicesUrl},
                 // The login itself never goes into a recording: only that one was set.
                 {"backup", {{"address", options.backupUrl}, {"login", !options.backupUser.empty()}, {"allowHttp", options.backupAllowHttp}}},
                 {"checkpointEvery", options.checkpointFrames},
                 {"files", StartFiles()},
                 {"preferences", eng::Preferences::Dump()}};
  auto recorder = std::shared_ptr<Recorder>(new Recorder(session, std::move(header), options.recordMinutes, options.checkpointFrames));
  auto& services = world.services();
  if (auto* inner = services.Find<eng::HttpClient>())
    services.Provide<eng::HttpClient>(std::make_shared<RecordingHttpClient>(*inner, recorder));
  services.Provide<SessionReport>(std::shared_ptr<SessionReport>(recorder));
  return recorder;
}

// Minutes become frames at 60 a second: 10 minutes give 36000. Negative minutes count as 0, which
// makes the recording full at the first frame. A checkpoint interval of at least 1 keeps the
// modulo in AfterFrame from dividing by zero.
Recorder::Recorder(Session& session, json header, double minutes, long checkpointFrames)
    : session_(session),
      header_(std::move(header)),
      maxFrames_(int64_t(std::llround(std::max(minutes, 0.0) * 3600))),
      checkpointFrames_(std::max(checkpointFrames, 1L)) {}

bool Recorder::IsQuery(const json& checked) {
  static const std::set<std::string, std::less<>> kReads = {"state", "get", "ui", "scene", "help", "view", "log",
                                                            "events", "audio", "text", "recording", "digest"};
  const std::string& name = checked["cmd"].get_ref<const std::string&>();
  if (kReads.count(name)) return true;
  // The fallback stands for a missing op: a bare device command counts as info and is a query,
  // while tutorial with op finish is not and gets recorded.
  auto op = [&](const char* fallback) { return checked.value("op", std::string(fallback)); };
  if (name == "prefs") return !checked.contains("value") && !checked.value("delete", false);
  if (name == "ads") return op("state") == "state";
  if (name == "tutorial") return op("state") == "state";
  if (name == "device") return op("info") == "info";
  return false;
}

void Recorder::Add(const json& line) {
  if (full_) return;
  EndRun();
  lines_.push_back(Line(line));
  bytes_ += lines_.back().size();
}

// Writes equal frames as one line: 120 frames at the default step become {"s":120}. It appends
// directly because Add itself calls EndRun.
void Recorder::EndRun() {
  if (runFrames_ == 0) return;
  json run = {{"s", runFrames_}};
  if (runDt_ != kHeadlessFrame) run["dt"] = double(runDt_);
  runFrames_ = 0;
  lines_.push_back(Line(run));
  bytes_ += lines_.back().size();
}

void Recorder::AfterFrame(Session& s, float dt, bool outermost) {
  if (full_) return;
  const int64_t frame = s.world().time.frameCount;
  // Only outermost frames count towards a run, but a nested one can still write a checkpoint or
  // reach the limit. A changed dt closes the run, since a run has a single step.
  if (outermost) {
    if (runFrames_ > 0 && dt != runDt_) EndRun();
    runDt_ = dt;
    ++runFrames_;
  }
  if (frame % checkpointFrames_ == 0) Add({{"k", frame}, {"d", DigestText(StateDigest(s.world()))}});
  if (frame >= maxFrames_) {
    // The last run must be closed before full_ is set, as the recorder takes no more frames after
    // that.
    EndRun();
    full_ = true;
    eng::Log::Warning("the recording is full (" + std::to_string(maxFrames_ / 3600) +
                      " minutes of play): the rest of this session is not recorded");
  }
}

void Recorder::Commanded(Session& s, const json& command, const json& checked, const json& answer, int64_t startFrame) {
  if (full_ || IsQuery(checked)) return;
  // Works on a copy, so masking the password leaves the caller's command as it was.
  json c = command;
  // A login typed in is a secret: the replay needs only that one was set.
  if (checked["cmd"] == "backup_server" && c.contains("password")) c["password"] = "(not recorded)";
  json line = {{"c", std::move(c)}, {"f", startFrame}};
  // Only failure is noted; a line without "ok" means the command succeeded.
  if (answer.value("ok", true) == false) line["ok"] = false;
  Add(line);
}

void Recorder::ScreenSized(Session& s, eng::Vec2 size) { Add({{"screen", {size.x, size.y}}, {"f", s.world().time.frameCount}}); }

void Recorder::Answered(uint64_t index, const std::string& url, const eng::HttpResponse& r, int64_t frame) {
  // The index is the request's number in sending order, the key ReplayHttpClient counts up to when
  // it looks for an answer.
  json line = {{"net", index}, {"f", frame}, {"url", url}, {"status", r.status}};
  if (!r.error.empty()) line["error"] = r.error;
  if (!r.body.empty()) line["body"] = r.body;
  if (!r.headers.empty()) {
    // Pairs in an array can hold the same header name twice, which an object could not.
    json h = json::array();
    for (auto& [k, v] : r.headers) h.push_back({k, v});
    line["headers"] = std::move(h);
  }
  Add(line);
}

// Can be called while recording goes on: the open run is closed and later frames start another.
// The end line goes only into the returned text, not into lines_, so a later call writes its own.
std::string Recorder::Text() {
  EndRun();
  std::string text = Line(header_);
  text.reserve(bytes_ + text.size() + 64);
  for (auto& l : lines_) text += l;
  eng::World& w = session_.world();
  // Only where a replay stops too: after a whole frame, and not past the last frame kept.
  if (!full_ && !w.inFrame()) text += Line({{"end", w.time.frameCount}, {"d", DigestText(StateDigest(w))}});
  return text;
}

std::string Recorder::ReportFileName() { return "mirelot-report.jsonl.gz"; }

// Frames in the open run are missing from lines and bytes until EndRun writes them.
json Recorder::Status() const {
  return {{"frames", session_.world().time.frameCount}, {"lines", lines_.size()}, {"bytes", bytes_},
          {"full", full_}, {"limitFrames", maxFrames_}, {"build", header_["build"]}};
}

}  // namespace replay
