// Recordings of play sessions: a game replayed from its recording plays the same frames again,
// and a recording this build cannot replay is refused with its reason.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/cli/BotCommand.h"
#include "app/common/Session.h"
#include "app/common/replay/Gzip.h"
#include "app/common/replay/Recorder.h"
#include "app/common/replay/Recording.h"
#include "app/common/replay/Replayer.h"
#include "engine/platform/Http.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Storage.h"
#include "tests/served_session.h"

using nlohmann::json;

namespace {

// A game served by a stand-in service host that answers the remote configuration and refuses the rest.
std::unique_ptr<Session> RecordedSession(std::shared_ptr<eng::RecordingHttpClient>& http, std::vector<std::string> commands = {}) {
  // Storage and preferences are process-wide, so both are replaced before the session is built.
  // Otherwise the game would start from whatever an earlier test left behind.
  eng::Storage::Set(std::make_shared<eng::MemoryStorage>());
  eng::Preferences::SetBackend(std::make_shared<eng::MemoryPreferences>());
  Session::Options o;
  o.useStorage = false;
  o.record = true;
  // Seed and clock are fixed here only. Replay() is handed nothing but the recording's bytes, so a
  // replay has to find both in there.
  o.seed = 7;
  o.clock = eng::fmt::ParseRoundTrip("2026-12-23T10:00:00.0000000+01:00");
  o.servicesUrl = "http://services.test/services";
  // Fills the caller's `http`, which lets a test count the requests afterwards.
  auto serve = ServeRemoteDocument(http, RemoteDocumentWith({}));
  // Lockstep, as a native run is: the game's own writes land on fixed frames.
  o.installPlatform = [serve](eng::World& w) {
    // The host's own set-up still has to run, since this lambda takes the place of the session's
    // single platform hook.
    serve(w);
    w.mainThread().SetLockstep(true);
  };
  auto s = std::make_unique<Session>(o);
  // The answers are dropped here. A test that depends on a command has to check its effect, as the
  // walk test does by searching the recording's text.
  for (auto& c : commands) s->ExecText(c);
  return s;
}

// What is left of a replay once its Replayer is gone. A non-empty `error` means nothing was
// played, and then `checks` and `problems` are empty too.
struct Replayed {
  std::vector<replay::Replayer::Check> checks;
  std::vector<std::string> problems;
  std::string error;
};

// Takes plain text or gzip bytes alike. Reading and starting can each refuse, and both leave their
// reason in the same `error`.
Replayed Replay(const std::string& bytes, int64_t until = INT64_MAX) {
  Replayed out;
  replay::Recording rec;
  if (!replay::ReadRecording(bytes, rec, out.error)) return out;
  auto r = replay::Replayer::Start(std::move(rec), out.error);
  if (!r) return out;
  // The second argument is true only when the caller named a frame. With the default the replay
  // runs to the recording's end.
  r->RunUntil(until, until != INT64_MAX);
  out.checks = r->checks();
  out.problems = r->Problems();
  return out;
}

void ExpectAllSame(const Replayed& r, size_t checkpoints) {
  // Checked first so that a refused recording shows its reason and not just a wrong number of
  // checkpoints.
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.problems, std::vector<std::string>{});
  ASSERT_EQ(r.checks.size(), checkpoints);
  for (auto& c : r.checks) EXPECT_EQ(c.replayed, c.recorded) << "frame " << c.frame;
}

TEST(Replay, ABotGameOfThirtyMinutesReplaysToTheSameDigestAtEveryCheckpoint) {
  std::shared_ptr<eng::RecordingHttpClient> http;
  std::string text;
  {
    auto s = RecordedSession(http);
    std::ostringstream progress;
    PlayRanch(*s, 30, progress);
    // Quitting comes before the text is taken, because the last checkpoint is expected below to be
    // the one marked as the end.
    s->Exec({{"cmd", "quit"}});
    text = s->recorder()->Text();
    // Had the game asked for nothing, a replay without a host would not show that answers come out
    // of the recording.
    EXPECT_GT(http->requests().size(), 0u) << "the game asked the service host nothing";
  }
  // Replayed from the gzip file, with no service host: the answers come from the recording.
  const std::string gz = replay::GzipCompress(text);
  Replayed r = Replay(gz);
  ExpectAllSame(r, 31);  // one a game minute and the end
  EXPECT_TRUE(r.checks.back().end);
  // A game minute is 3600 frames, 60 a second. Index 29 is the thirtieth checkpoint, at frame
  // 108000, and index 30 is the end.
  EXPECT_EQ(r.checks[29].frame, 30 * 3600);
  std::printf("[ recording ] %zu bytes, %zu gzip, for 30 game minutes\n", text.size(), gz.size());
  ForgetRuns("");
}

TEST(Replay, ADifferentGameIsToldAtItsFirstCheckpoint) {
  std::shared_ptr<eng::RecordingHttpClient> http;
  std::string text;
  {
    // The frame counts place the walk between two checkpoints. The one at 3600 falls inside the
    // first 3700 frames, the joystick is recorded at 3702, and the 3600 frames after it run past
    // the second checkpoint at 7200.
    auto s = RecordedSession(http, {R"({"cmd":"prefs","key":"DoneTutorial","value":1})", R"({"cmd":"frames","n":3700})",
                                    R"({"cmd":"tap"})", R"({"cmd":"joystick","x":0.5,"y":1})", R"({"cmd":"frames","n":3600})"});
    text = s->recorder()->Text();
  }
  // The second minute's walk left out: the first checkpoint still holds, the second differs.
  const std::string walk = R"({"c":{"cmd":"joystick","x":0.5,"y":1},"f":3702})";
  // The line must match to the letter, frame number included. Without this check a changed
  // recording format would make the erase below throw instead of showing the text.
  ASSERT_NE(text.find(walk), std::string::npos) << text.substr(0, 2000);
  std::string other = text;
  // One character more than the walk itself, so that its newline goes too and no blank line stays
  // behind.
  other.erase(other.find(walk), walk.size() + 1);
  Replayed r = Replay(other);
  // A game that plays differently is not a refusal: the replay runs on and the checkpoints tell.
  ASSERT_EQ(r.error, "");
  ASSERT_GE(r.checks.size(), 2u);
  EXPECT_TRUE(r.checks[0].same());
  EXPECT_FALSE(r.checks[1].same());
  // Stopped inside a command, the game stands at that frame.
  replay::Recording rec;
  std::string error;
  ASSERT_TRUE(replay::ReadRecording(text, rec, error)) << error;
  auto replayer = replay::Replayer::Start(std::move(rec), error);
  ASSERT_TRUE(replayer) << error;
  // Frame 1000 lies within the single command of 3700 frames, so the replay has to break off
  // partway through it.
  EXPECT_TRUE(replayer->RunUntil(1000, true));
  EXPECT_EQ(replayer->session().world().time.frameCount, 1000);
  ForgetRuns("");
}

TEST(Replay, ALoginTypedInNeverGoesIntoTheRecording) {
  std::shared_ptr<eng::RecordingHttpClient> http;
  auto s = RecordedSession(http, {R"({"cmd":"backup_server","address":"https://dav.example/","user":"ann","password":"hunter22"})"});
  const std::string text = s->recorder()->Text();
  EXPECT_EQ(text.find("hunter22"), std::string::npos);
  // The command itself must still be recorded. If it were missing altogether, the check above
  // would pass without proving anything.
  EXPECT_NE(text.find("backup_server"), std::string::npos);
  ForgetRuns("");
}

TEST(Replay, ARecordingThisBuildCannotReplayIsRefusedWithItsReason) {
  std::shared_ptr<eng::RecordingHttpClient> http;
  std::string good;
  {
    auto s = RecordedSession(http, {R"({"cmd":"frames","n":30})"});
    good = s->recorder()->Text();
  }
  const std::string header = good.substr(0, good.find('\n') + 1);
  json h = json::parse(header);
  // Each altered header differs from a good one in a single field, so the refusal can only come
  // from that field.
  json foreign = h;
  foreign["build"] = "0123456789ab/content-000000000000";
  json later = h;
  later["version"] = 99;
  const std::string gz = replay::GzipCompress(good);
  struct Case {
    const char* name;
    std::string bytes;
    // A piece to be found in the error, not the whole message.
    const char* reason;
  } cases[] = {
      {"empty", "", "not a Mirelot recording"},
      {"a save file", R"({"playerLevel":3,"playerCoin":10})", "not a Mirelot recording"},
      {"not JSON", "hello\n", "not a Mirelot recording"},
      {"a later format", later.dump() + "\n", "format version 99"},
      {"a damaged line", header + "{\"s\":\n", "damaged at line 2"},
      {"a line of no kind", header + "{\"x\":1}\n", "damaged at line 2"},
      {"a gzip cut short", gz.substr(0, gz.size() / 2), "cut short"},
      {"another build", foreign.dump() + "\n" + good.substr(header.size()), "made by build 0123456789ab/content-000000000000"},
  };
  for (auto& c : cases) {
    Replayed r = Replay(c.bytes);
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.name << ": " << r.error;
    EXPECT_TRUE(r.checks.empty()) << c.name;
  }
  // The commit is the part of the build name before the slash. The header alone is enough for this
  // refusal, with no recorded line after it.
  EXPECT_NE(Replay(foreign.dump() + "\n").error.find("check out commit 0123456789ab"), std::string::npos);
  ForgetRuns("");
}

// The verbs as a player's report reaches a developer: recorded by `bot --record`, replayed by
// `replay`, stopped with `--until` and looked at through the automation commands.
TEST(Replay, TheReplayVerbStopsAtAFrameAndAnswersCommandsThere) {
  const std::string dir = FreshTestDir("replay_cli_");
  const std::string file = dir + "/bot.jsonl.gz";
  // Runs a shell line and returns its output, errors included. For a pipeline both the added
  // redirection and the exit code belong to the last command, which below is the replay.
  auto run = [](const std::string& cmd, int& code) {
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // pclose gives a wait status, not the exit code, and is called only after the output has been
    // read to its end.
    code = WEXITSTATUS(pclose(p));
    return out;
  };
  // No program can exit with -1, so a zero afterwards was really set by `run`.
  int code = -1;
  run(std::string(MIRELOT_BIN) + " bot --minutes 2 --record " + file + " > /dev/null", code);
  ASSERT_EQ(code, 0);
  std::string out = run(std::string(MIRELOT_BIN) + " replay " + file, code);
  EXPECT_EQ(code, 0) << out;
  // Two minutes of 3600 frames each put the second checkpoint at 7200.
  EXPECT_NE(out.find("frame 7200: "), std::string::npos) << out;
  EXPECT_NE(out.find("the replay matches the recording"), std::string::npos) << out;
  // Frame 4000 lies between the checkpoints at 3600 and 7200. The command on standard input is
  // answered with the game standing there.
  out = run("printf '{\"cmd\":\"get\",\"path\":\"frame\"}\\n' | " + std::string(MIRELOT_BIN) + " replay --until 4000 " + file, code);
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("stopped at frame 4000"), std::string::npos) << out;
  EXPECT_NE(out.find(R"({"ok":true,"value":4000})"), std::string::npos) << out;
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // program opens it.
  std::ofstream(dir + "/other.jsonl") << "{\"playerLevel\":3}\n";
  out = run(std::string(MIRELOT_BIN) + " replay " + dir + "/other.jsonl", code);
  EXPECT_EQ(code, 1);
  EXPECT_NE(out.find("not a Mirelot recording"), std::string::npos) << out;
  ForgetRuns(dir);
}

}  // namespace
