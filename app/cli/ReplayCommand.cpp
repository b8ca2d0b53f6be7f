/*
 * Decodes a recording, plays it again and reports where the replay parts from what was recorded.
 * The file's bytes become a Recording, the Replayer takes that over, and its onCheck callback
 * counts and prints the comparisons while RunUntil runs. Differing checks and the replayer's
 * Problems together decide the verdict, which is also the exit code: 0 for a match, 1 for a
 * difference or an unreadable recording. With --until the same session is then handed to
 * ServeCommands, so the stopped game can be inspected.
 */
#include "app/cli/ReplayCommand.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

#include "app/cli/CliOptions.h"
#include "app/cli/RunCommand.h"
#include "app/common/CommandTable.h"
#include "app/common/replay/Replayer.h"

namespace {
// Counts 60 frames to the second and 3600 to the minute: 5430 frames give 1 and 90 % 60, so
// "1:30". Minutes do not roll over into hours.
std::string Minutes(int64_t frames) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(frames / 3600), static_cast<long long>(frames / 60 % 60));
  return text;
}
}  // namespace

int ReplayCommand(const std::vector<std::string>& args) {
  // -1 means the option was not given; 0 is a valid frame, so the test further down is `until >=
  // 0`.
  int64_t until = -1;
  bool quiet = false;
  CliOptions cli("replay", "Plays a recording again headless and prints the state digest at its checkpoints and end beside the recorded ones.");
  cli.Whole<int64_t>("--until", "FRAME", 0, INT64_MAX / 2, until,
                     "stop at that frame and answer commands from stdin, as `run` does")
      .Flag("--quiet", quiet, "print only differences and the summary")
      .Operand("FILE");
  std::vector<std::string> options, words;
  SplitOperands(args, {"--until"}, options, words);
  if (auto code = cli.Parse(options)) return *code;
  if (words.size() != 1) return cli.Refuse("takes exactly one FILE, the recording");
  std::ifstream file(words.front(), std::ios::binary);
  if (!file) return cli.Refuse("cannot read " + Shorten(words.front(), 160));
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

  replay::Recording recording;
  std::string error;
  if (!replay::ReadRecording(bytes, recording, error)) {
    std::cerr << "mirelot replay: " << Shorten(words.front(), 160) << ": " << error << "\n";
    return 1;
  }
  const auto& h = recording.header;
  std::cout << "recording: build " << h.value("build", std::string()) << ", " << h.value("shell", std::string("?")) << " shell, seed "
            << h["seed"].get<uint64_t>() << ", " << recording.frames << " frames (" << Minutes(recording.frames) << " of play), "
            << recording.checkpoints.size() << " checkpoints, " << recording.answers.size() << " network answers" << std::endl;
  // `h` refers into `recording`, which is moved away here, so whatever is printed from the header
  // has to come before this call.
  auto replayer = replay::Replayer::Start(std::move(recording), error);
  if (!replayer) {
    std::cerr << "mirelot replay: " << error << "\n";
    return 1;
  }
  int differing = 0;
  // Set before RunUntil, which is when the checks arrive. A difference is counted before the quiet
  // test, and --quiet hides only the checks that agree.
  replayer->onCheck = [&](const replay::Replayer::Check& c) {
    if (!c.same()) ++differing;
    if (quiet && c.same()) return;
    std::cout << (c.end ? "end, frame " : "frame ") << c.frame << ": " << c.replayed
              << (c.same() ? " same" : " differs (recorded " + c.recorded + ")") << std::endl;
  };
  const auto t0 = std::chrono::steady_clock::now();
  const bool cut = until >= 0;
  replayer->RunUntil(cut ? until : INT64_MAX, cut);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  Session& session = replayer->session();
  const int64_t frames = session.world().time.frameCount;
  for (const std::string& p : replayer->Problems()) std::cout << "went another way: " << p << std::endl;
  // Game time as the frames' lengths add up: a page's frames are as long as its display's.
  const double played = session.world().time.unscaledTime;
  char speed[160];
  std::snprintf(speed, sizeof speed, "replayed %lld frames (%.1f game minutes) in %.2f s: %.0f game seconds per wall second",
                static_cast<long long>(frames), played / 60, wall, wall > 0 ? played / wall : 0.0);
  std::cout << speed << std::endl;
  // Settled before any stdin commands are served, so what they do to the session cannot change the
  // exit code.
  const bool good = differing == 0 && replayer->Problems().empty();
  if (cut) {
    std::cout << "stopped at frame " << frames << "; commands from stdin (state, scene, ui, ...)" << std::endl;
    ServeCommands(session, std::cin);
    return good ? 0 : 1;
  }
  std::cout << (good ? "the replay matches the recording" : "the replay differs from the recording") << std::endl;
  return good ? 0 : 1;
}
