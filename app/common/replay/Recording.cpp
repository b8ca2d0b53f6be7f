/*
 * Turns the text of a recording, plain or gzipped, into a Recording that a Replayer can play. The
 * bytes are inflated if need be and cut at newlines; the first line that isn't blank must pass as
 * the header, and each later one goes through ReadLine, which adds an action, an answer, a
 * checkpoint or the end. Reading stops at the first bad line, and `out` then keeps what came
 * before it, so it is of use only after true. BuildMismatch is a separate question, which reading
 * doesn't ask.
 */
#include "app/common/replay/Recording.h"

#include <algorithm>

#include "app/common/replay/BuildIdentity.h"
#include "app/common/replay/Gzip.h"
#include "engine/platform/JsonInput.h"

using nlohmann::json;

namespace replay {
namespace {
// A line holds at most one command or one network answer.
constexpr eng::JsonLimits kLine{"the recording's line", 16 * 1024 * 1024, 48};

// A number written as 3.0 is refused, since JSON reads it as floating point. `out` is set even
// when the value is below `min`, so callers use it only after true.
bool Whole(const json& j, const char* key, int64_t& out, int64_t min = 0) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return false;
  out = it->get<int64_t>();
  return out >= min;
}

// One line after the header into `out`; an empty reason when it reads.
std::string ReadLine(const json& j, Recording& out, uint64_t order) {
  if (!j.is_object()) return "not a JSON object";
  int64_t n = 0, f = 0;
  // The first key found in this order decides the kind, so a line with both 's' and 'k' counts as
  // frames and its digest is ignored.
  if (j.contains("s")) {
    if (!Whole(j, "s", n, 1)) return "'s' (frames) is not a whole number above 0";
    Action a;
    a.kind = Action::Kind::Frames;
    // A step line has no frame of its own and takes the sum of the steps before it: lines of 120
    // and 60 frames get 0 and 120, and leave out.frames at 180.
    a.frame = out.frames;
    a.count = n;
    if (auto dt = j.find("dt"); dt != j.end()) {
      if (!dt->is_number() || !(dt->get<double>() >= 0 && dt->get<double>() <= 10)) return "'dt' is not a frame length (0..10 s)";
      a.dt = dt->get<float>();
    }
    out.frames += n;
    out.actions.push_back(std::move(a));
  } else if (j.contains("c")) {
    if (!j["c"].is_object() || !Whole(j, "f", f)) return "a command without its object or frame";
    Action a;
    a.kind = Action::Kind::Command;
    a.frame = f;
    a.command = j["c"];
    a.failed = j.value("ok", true) == false;
    out.actions.push_back(std::move(a));
  } else if (j.contains("screen")) {
    const json& s = j["screen"];
    if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !s[1].is_number() || !Whole(j, "f", f))
      return "a screen size that is not [width, height] at a frame";
    Action a;
    a.kind = Action::Kind::Screen;
    a.frame = f;
    a.screen = {s[0].get<float>(), s[1].get<float>()};
    out.actions.push_back(std::move(a));
  } else if (j.contains("net")) {
    int64_t k = 0;
    if (!Whole(j, "net", k) || !Whole(j, "f", f) || !j.value("url", json()).is_string()) return "a network answer without its request, frame or address";
    RecordedAnswer a;
    a.url = j["url"].get<std::string>();
    a.frame = f;
    a.order = order;
    int64_t status = 0;
    // A missing status stays 0, while one of the wrong type or below 0 refuses the line; a missing
    // or mistyped error, body or header pair is just left out.
    if (j.contains("status") && !Whole(j, "status", status)) return "a network answer whose status is not a whole number";
    a.response.status = int(status);
    if (auto e = j.find("error"); e != j.end() && e->is_string()) a.response.error = e->get<std::string>();
    if (auto b = j.find("body"); b != j.end() && b->is_string()) a.response.body = b->get<std::string>();
    if (auto h = j.find("headers"); h != j.end() && h->is_array())
      for (auto& kv : *h)
        if (kv.is_array() && kv.size() == 2 && kv[0].is_string() && kv[1].is_string())
          a.response.headers.emplace_back(kv[0].get<std::string>(), kv[1].get<std::string>());
    out.answers[uint64_t(k)] = std::move(a);
  } else if (j.contains("k")) {
    if (!Whole(j, "k", f) || !j.value("d", json()).is_string()) return "a checkpoint without its frame or digest";
    out.checkpoints[f] = j["d"].get<std::string>();
  } else if (j.contains("end")) {
    if (!Whole(j, "end", f) || !j.value("d", json()).is_string()) return "an end without its frame or digest";
    out.end = {f, j["d"].get<std::string>()};
  } else {
    return "a line of no kind this build knows";
  }
  return {};
}
}  // namespace

bool ReadRecording(std::string_view bytes, Recording& out, std::string& error) {
  std::string inflated;
  if (IsGzip(bytes)) {
    std::string why;
    if (!GzipDecompress(bytes, kMaxRecordingBytes, inflated, why)) {
      error = "the recording is damaged: " + why;
      return false;
    }
    // The view now points into `inflated`, which has to live until the last line is read.
    bytes = inflated;
  } else if (bytes.size() > kMaxRecordingBytes) {
    error = "the recording is larger than " + eng::ByteCountText(kMaxRecordingBytes);
    return false;
  }
  out = Recording{};
  size_t at = 0;
  uint64_t lineNo = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(at, end - at);
    at = end + 1;
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    // Blank lines aren't counted, so the number in an error can be smaller than an editor's.
    ++lineNo;
    std::string why;
    json j = eng::ReadJson(line, kLine, why);
    if (lineNo == 1) {
      if (j.is_discarded() || !j.is_object() || j.value("format", json()) != kFormat) {
        error = "not a Mirelot recording (its first line is not a recording's header)";
        return false;
      }
      if (j.value("version", json()) != kFormatVersion) {
        error = "a recording of format version " + j.value("version", json()).dump() + "; this build reads version " +
                std::to_string(kFormatVersion);
        return false;
      }
      // Replayer::Start relies on these types without checking them again; the seed must be a
      // whole number of 0 or more.
      if (!j.value("seed", json()).is_number_unsigned() || !j.value("clock", json()).is_string() || !j.value("build", json()).is_string()) {
        error = "the recording is damaged: its header lacks the seed, the clock or the build";
        return false;
      }
      out.header = std::move(j);
      continue;
    }
    if (j.is_discarded()) {
      error = "the recording is damaged at line " + std::to_string(lineNo) + ": " + why;
      return false;
    }
    why = ReadLine(j, out, lineNo);
    if (!why.empty()) {
      error = "the recording is damaged at line " + std::to_string(lineNo) + ": " + why;
      return false;
    }
  }
  // The frames the recording covers: its steps, and those its commands ran, which the digests after them count.
  if (out.end) out.frames = std::max(out.frames, out.end->first);
  // The map is ordered by frame, so rbegin is the last checkpoint: 300 stepped frames and a
  // checkpoint at 360 give 360.
  if (!out.checkpoints.empty()) out.frames = std::max(out.frames, out.checkpoints.rbegin()->first);
  if (lineNo == 0) {
    error = "not a Mirelot recording (it is empty)";
    return false;
  }
  return true;
}

std::string BuildMismatch(const json& header) {
  const std::string made = header.value("build", std::string());
  // The whole identity has to match; the commit named below is the part before the first '/', or
  // all of it when there is none.
  if (made == BuildIdentity()) return {};
  return "this recording was made by build " + made + " and replays only there; this is build " + BuildIdentity() +
         " (check out commit " + made.substr(0, made.find('/')) + " and build it to replay it)";
}

}  // namespace replay
