// The automation commands of recordings: the state digest and the session's own recording.
#include "app/common/Session.h"
#include "app/common/replay/Recorder.h"
#include "app/common/replay/StateDigest.h"

using nlohmann::json;

namespace {
// The digest goes out as text: a JSON reader that keeps numbers as doubles would round a 64-bit
// one.
json Digest(Session& s, const json&) {
  return Ok({{"digest", replay::DigestText(replay::StateDigest(s.world()))}, {"frame", s.world().time.frameCount}});
}

// The recorder is null in a session that doesn't record, so both ops fail there before `op` is
// even looked at.
json Recording(Session& s, const json& c) {
  replay::Recorder* r = s.recorder();
  if (!r) return Fail("this session records nothing");
  const std::string& op = TextField(c, "op");
  if (op == "status") return Ok({{"recording", r->Status()}});
  // Text() closes the recording with the digest of the state now, so the answer is complete up to
  // the current frame.
  if (op == "text") return Ok({{"text", r->Text()}});
  return Fail("'op' must be status or text, not " + Shorten(op));
}
}  // namespace

void RegisterReplayCommands() {
  Session::AddCommand("digest", Digest, "the state digest (objects' names, activity and poses, the random source) and frame", {});
  Session::AddCommand("recording", Recording,
                      "this session's recording: op status (frames, lines, bytes, whether it is full) or text (the recording)",
                      {field::Text("op").Default("status")});
}
