// Hostile numbers and names in automation commands and command-line options: each is parsed
// whole, checked against its range and refused with an answer that says what it takes.
#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "app/common/Session.h"
#include "engine/format/DateTimeText.h"
#include "game/core/ContentCatalogues.h"
#include "tests/loader_wait.h"
#include "tests/param_name.h"

using nlohmann::json;

namespace {
// One row of the table. For an accepted command `error` stays empty and isn't looked at.
struct InputCase {
  const char* command;  // one JSON line
  bool ok;
  const char* error;  // a piece of the refusal
};

// GoogleTest finds this overload through the argument's namespace and prints a failing case as its
// command instead of as raw bytes.
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.command; }

// In the play scene, so that walk_to and teleport have a player to move: one session for a
// suite's cases, ended with the suite so that no later test finds its world still current.
std::unique_ptr<Session>& HeldSession() {
  // Returned by reference, so PlayingSession fills and the suite's teardown empties the same
  // pointer.
  static std::unique_ptr<Session> s;
  return s;
}
// Builds the session on first use and hands the same one to every later case, so what a case
// changes (player position, joystick, clock) is still there for the next. A new case must not
// count on a fresh game.
Session& PlayingSession() {
  std::unique_ptr<Session>& s = HeldSession();
  if (!s) {
    s = std::make_unique<Session>(Session::Options{});
    s->Exec(WaitForPlayScene());
    s->Exec({{"cmd", "tap"}});
  }
  return *s;
}
// A template over the base because the parameterised suite needs TestWithParam and the other a
// plain Test; both get the same teardown.
template <class Base>
struct OnePlayingSession : Base {
  // GoogleTest calls this once after the suite's last test. The pointer is then null, so the next
  // suite that asks builds its own session.
  static void TearDownTestSuite() { HeldSession().reset(); }
};

struct CommandInput : OnePlayingSession<::testing::TestWithParam<InputCase>> {};
struct CommandInputEcho : OnePlayingSession<::testing::Test> {};

// Commands are kept as raw JSON text so that extreme numbers reach the parser as written:
// 18446744073709551615 is the largest unsigned 64-bit value, -9223372036854775808 the smallest
// signed one, and 1e39 is beyond a float's range of about 3.4e38. Rows on both sides of a rule
// show where it lies: 2.0 counts as a whole number, 2.5 doesn't, and 864001 is one past the limit
// for frames.
const InputCase kCommandCases[] = {
    {R"({"cmd":"walk_to","x":1,"z":1,"timeout":1e12})", false, "'timeout' must be a whole number 0..864000"},
    {R"({"cmd":"walk_to","x":1,"z":1,"timeout":-1})", false, "'timeout' must be a whole number"},
    {R"({"cmd":"walk_to","x":1,"z":1,"timeout":2.5})", false, "'timeout' must be a whole number"},
    {R"({"cmd":"walk_to","x":1,"z":1,"timeout":"5"})", false, "'timeout' must be a whole number"},
    {R"({"cmd":"walk_to","x":1,"z":1,"timeout":3})", true, ""},
    {R"({"cmd":"walk_to","x":1e30,"z":1})", false, "'x' must be a finite number -100000..100000"},
    {R"({"cmd":"walk_to","x":1,"z":1,"within":-2})", false, "'within' must be"},
    {R"({"cmd":"walk_to","target":"Market 20/0","x":1,"z":1})", false, "not both"},
    {R"({"cmd":"frames","n":1e300})", false, "'n' must be a whole number 0..864000"},
    {R"({"cmd":"frames","n":18446744073709551615})", false, "'n' must be a whole number"},
    {R"({"cmd":"frames","n":-9223372036854775808})", false, "'n' must be a whole number"},
    {R"({"cmd":"frames","n":864001})", false, "'n' must be a whole number"},
    {R"({"cmd":"frames","n":2.0})", true, ""},
    {R"({"cmd":"frames"})", false, "missing 'n'"},
    {R"({"cmd":"frames","n":1,"m":2})", false, "'m' is not a field of 'frames'"},
    {R"({"cmd":"seconds","s":1e300})", false, "'s' must be a finite number 0..14400"},
    {R"({"cmd":"joystick","x":1.5})", false, "'x' must be a finite number -1..1"},
    {R"({"cmd":"joystick","y":-1.0001})", false, "'y' must be a finite number -1..1"},
    {R"({"cmd":"joystick","x":-1,"y":1})", true, ""},
    {R"({"cmd":"joystick","x":0,"y":0})", true, ""},
    {R"({"cmd":"pointer","x":1,"y":2,"id":3.5})", false, "'id' must be a whole number 0..1000"},
    {R"({"cmd":"pointer","x":1,"y":2,"id":1001})", false, "'id' must be a whole number 0..1000"},
    {R"({"cmd":"tap","x":1e300})", false, "'x' must be a finite number"},
    {R"({"cmd":"teleport","x":0})", false, "missing 'z'"},
    {R"({"cmd":"clock","advance":1e20})", false, "'advance' must be a finite number"},
    {R"({"cmd":"clock","advance":-1e11})", false, "outside 0001-01-01..9999-12-31"},
    {R"({"cmd":"clock","advance":"soon"})", false, "'advance' must be a finite number"},
    {R"({"cmd":"prefs","key":"k","value":1e39})", false, "not a finite float"},
    {R"({"cmd":"get","path":"GameManager.plortCount.99999999999999999999"})", false, "no value at"},
    {R"({"cmd":"ui","all":1})", false, "'all' must be true or false"},
    {R"({"cmd":"click"})", false, "missing 'widget'"},
};

// GoogleTest accepts only letters, digits and underscores in a case name and wants each name once
// in a suite, so the text goes through ParamName with the row's index.
INSTANTIATE_TEST_SUITE_P(Table, CommandInput, ::testing::ValuesIn(kCommandCases),
                         [](const auto& info) {
                           // Cuts after the first colon: {"cmd":"frames","n":2.0} is named from
                           // "frames","n":2.0}. The view points into the table's string literal,
                           // so it stays valid.
                           std::string_view command = info.param.command;  // named without its {"cmd":
                           return ParamName(command.substr(command.find(':') + 1), info.index);
                         });

// Sends each row as text, so parsing is tested along with the range checks. A refusal must contain
// the row's piece of message, which keeps a command refused for some other reason from passing.
TEST_P(CommandInput, IsCheckedBeforeItRuns) {
  const InputCase& c = GetParam();
  json answer = PlayingSession().ExecText(c.command);
  EXPECT_EQ(answer["ok"], c.ok) << answer.dump();
  if (!c.ok) {
    // value() with a default turns an answer without an error field into an empty string, so the
    // case fails with the answer printed instead of throwing.
    EXPECT_NE(answer.value("error", "").find(c.error), std::string::npos) << answer.dump();
  }
}

// Puts a 5000-letter name in each place a command can carry one (verb, field name, path, value,
// widget) and expects a short refusal every time.
TEST_F(CommandInputEcho, LongNamesAreShortenedInTheAnswer) {
  const std::string longName(5000, 'q');
  for (json command : {json{{"cmd", longName}}, json{{"cmd", "frames"}, {"n", 1}, {longName, 1}},
                       json{{"cmd", "get"}, {"path", "GameManager." + longName}},
                       json{{"cmd", "get"}, {"path", longName + ".x"}},
                       json{{"cmd", "frames"}, {"n", longName}},
                       json{{"cmd", "set"}, {"path", "GameManager." + longName}, {"value", 1}},
                       json{{"cmd", "click"}, {"widget", "PlayCanvas/" + longName}},
                       json{{"cmd", "text"}, {"widget", longName}}}) {
    json answer = PlayingSession().Exec(command);
    // ASSERT, because the next line reads the error text, which only a refusal is expected to
    // carry.
    ASSERT_EQ(answer["ok"], false);
    const std::string error = answer["error"];
    EXPECT_LT(error.size(), 200u) << error.substr(0, 300);
    // Matches the start of a bracketed length. "(5" fits 5000 for the bare name and also 5012, the
    // length with "GameManager." in front.
    EXPECT_NE(error.find("(5"), std::string::npos) << "the cut says how long the name was: " << error.substr(0, 300);
  }
}

// The clock goes up to the last date that can be written, never past it and never wrapping.
TEST(CommandInputClock, StopsAtTheEdgesOfTheWritableDates) {
  // The written form with seven fraction digits and a zero offset, for the last check below, where
  // the exact date isn't spelled out.
  const std::regex roundTrip(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{7}\+00:00)");
  Session::Options late;
  // Starts one minute before the end of the last day. A step of 50 s reaches 23:59:50; 20 s more
  // would pass midnight into year 10000, so that step must be refused.
  late.clock = eng::fmt::ParseRoundTrip("9999-12-31T23:59:00.0000000+00:00");
  Session s(late);
  json a = s.Exec({{"cmd", "clock"}, {"advance", 50}});
  ASSERT_EQ(a["ok"], true) << a.dump();
  EXPECT_EQ(a["now"], "9999-12-31T23:59:50.0000000+00:00");
  EXPECT_EQ(s.Exec({{"cmd", "clock"}, {"advance", 20}})["ok"], false);
  // Play runs the clock on past the last date: it stays on it, in the written form.
  s.Exec({{"cmd", "frames"}, {"n", 60 * 20}});
  // The 1200 frames are 20 s of play at 60 a second, twice the 10 s left. Play can't be refused as
  // a command can, so the clock must hold at the last tick, a ten-millionth of a second before
  // midnight.
  a = s.Exec({{"cmd", "clock"}});
  ASSERT_EQ(a["ok"], true);
  EXPECT_EQ(a["now"], "9999-12-31T23:59:59.9999999+00:00");

  Session::Options early;
  // The same at the other end: ten seconds after the first date, a step of -10 lands exactly on it
  // and is allowed, and one more second back is refused.
  early.clock = eng::fmt::ParseRoundTrip("0001-01-01T00:00:10.0000000+00:00");
  Session e(early);
  a = e.Exec({{"cmd", "clock"}, {"advance", -10}});
  ASSERT_EQ(a["ok"], true) << a.dump();
  EXPECT_EQ(a["now"], "0001-01-01T00:00:00.0000000+00:00");
  EXPECT_EQ(e.Exec({{"cmd", "clock"}, {"advance", -1}})["ok"], false);
  // The largest step that is taken still ends on a date in the written form.
  a = e.Exec({{"cmd", "clock"}, {"advance", 3.1e11}});
  ASSERT_EQ(a["ok"], true) << a.dump();
  // 3.1e11 s is roughly 9,800 years, which from year 1 still ends before year 9999. Only the form
  // is checked, as a year of five digits or a wrapped value would break it.
  EXPECT_TRUE(std::regex_match(a["now"].get<std::string>(), roundTrip)) << a["now"];
}

// Where a case's text must appear: help goes to stdout, a refusal to stderr.
enum class Out { Any, Stdout, Stderr };

// `args` is pasted into a shell command, so quotes in it are the shell's: ' 2' passes a leading
// space and '' an empty argument. An empty `says` matches any output and leaves only the exit code
// to check.
struct OptionCase {
  const char* args;
  int exitCode;
  const char* says;  // a piece of what it prints
  Out where = Out::Any;
};

void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.args; }

// Needs no shared session: each case starts the program as a new process.
struct CommandLine : ::testing::TestWithParam<OptionCase> {};

// Runs `mirelot <args>` with no input; its exit code and what it printed (on both streams, or one).
std::string Mirelot(const std::string& args, int& exitCode, Out where = Out::Any) {
  // Redirections apply from left to right. For Stderr, 2>&1 first sends stderr to the pipe and
  // only then does stdout go to /dev/null; the other way round both would be discarded.
  const char* streams = where == Out::Stdout ? " 2>/dev/null" : where == Out::Stderr ? " 2>&1 >/dev/null" : " 2>&1";
  // Input from /dev/null ends at once, so a `run` whose options are accepted finishes instead of
  // waiting for commands.
  std::string cmd = std::string(MIRELOT_BIN) + " " + args + " </dev/null" + streams;
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  // Reads to the end of the output before pclose, so the program can't be stuck on a full pipe
  // while the test waits for it.
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  // pclose waits for the command and returns a wait status; WEXITSTATUS takes the exit code out of
  // it.
  exitCode = WEXITSTATUS(pclose(p));
  return out;
}

// Exit code 2 marks a refused option, 0 a run or a help text. The seed rows sit on the edge of 64
// bits: 18446744073709551615 is taken, one more is refused. February 30 and the offset +15:00 have
// the right shape, so they show that values are checked as well as form.
const OptionCase kOptionCases[] = {
    {"run --help", 0, "usage: mirelot run"},
    {"bot --help", 0, "usage: mirelot bot"},
    {"bench --help", 0, "usage: mirelot bench"},
    {"generate-data --help", 0, "usage: mirelot generate-data"},
    {"bot --minutes 1e9", 2, "--minutes needs a whole number 0..1440, not '1e9'"},
    {"bot --minutes 2x", 2, "--minutes needs a whole number"},
    {"bot --minutes -1", 2, "--minutes needs a whole number"},
    {"bot --minutes ' 2'", 2, "--minutes needs a whole number"},
    {"bot --seed 3", 2, "--minutes is required"},
    {"bot --minutes", 2, "--minutes needs M"},
    {"bench --frames 10x", 2, "--frames needs a whole number 1..5184000"},
    {"bench --frames 0", 2, "--frames needs a whole number"},
    {"run --seed 5abc", 2, "--seed needs a whole number"},
    {"run --seed 18446744073709551616", 2, "--seed needs a whole number"},
    {"run --seed 0x10", 2, "--seed needs a whole number"},
    {"run --seed 18446744073709551615", 0, ""},
    {"run --clock yesterday", 2, "--clock needs a date-time"},
    {"run --data-dir /dev/null/save", 2, "cannot make the data folder /dev/null/save"},
    {"bot --minutes 1 --data-dir /dev/null", 2, "/dev/null is not a folder"},
    {"run --bogus", 2, "unknown option --bogus"},
    {"balance --help", 0, "usage: mirelot balance"},
    {"balance --games 2x", 2, "--games needs a whole number 1..100"},
    {"balance --jobs 0", 2, "--jobs needs a whole number 1..256"},
    // the top level: verbs, help on stdout, every verb's whole option list
    {"frobnicate", 2, "mirelot: unknown command 'frobnicate'", Out::Stderr},
    {"-h", 0, "usage: mirelot <command>", Out::Stdout},
    {"--help", 0, "usage: mirelot <command>", Out::Stdout},
    {"help", 0, "usage: mirelot <command>", Out::Stdout},
    {"--help", 0, "mirelot bot --minutes M [--data-dir DIR] [--seed N] [--clock ISO-DATE-TIME] [--services URL] [--trace]",
     Out::Stdout},
    {"--help", 0, "mirelot run [--data-dir DIR] [--seed N] [--clock ISO-DATE-TIME] [--services URL] [--script FILE]",
     Out::Stdout},
    {"run -h", 0, "usage: mirelot run", Out::Stdout},
    {"bot --seed 3", 2, "usage: mirelot bot --minutes M", Out::Stderr},
    // paths: a folder is no script, an empty folder name no data folder
    {"run --script /", 2, "--script / is a folder, not a file of commands", Out::Stderr},
    {"run --data-dir ''", 2, "--data-dir needs DIR, not ''", Out::Stderr},
    {"bot --minutes 1 --data-dir ''", 2, "--data-dir needs DIR, not ''", Out::Stderr},
    // --clock: the round-trip form with 0 to 7 fraction digits and an offset
    {"run --clock 2026-12-23T10:00:00+01:00", 0, ""},
    {"run --clock 2026-12-23T10:00:00.5Z", 0, ""},
    {"run --clock 2026-12-23T10:00:00.123-05:30", 0, ""},
    {"run --clock 2026-12-23T10:00:00.0000000+01:00", 0, ""},
    {"run --clock 2026-12-23T10:00:00.12345678+01:00", 2, "--clock needs a date-time with an offset"},
    {"run --clock 2026-12-23T10:00:00", 2, "--clock needs a date-time with an offset"},
    {"run --clock 2026-12-23T10:00:00.+01:00", 2, "--clock needs a date-time"},
    {"run --clock 2026-02-30T10:00:00Z", 2, "--clock needs a date-time"},
    {"run --clock 2026-12-23T10:00:00+15:00", 2, "--clock needs a date-time"},
};

// Some rows repeat the same arguments with a different expected text or stream, so the arguments
// alone couldn't give unique names; the index is passed too.
INSTANTIATE_TEST_SUITE_P(Table, CommandLine, ::testing::ValuesIn(kOptionCases),
                         [](const auto& info) { return ParamName(info.param.args, info.index); });

TEST_P(CommandLine, OptionIsParsedWholeAndRangeChecked) {
  const OptionCase& c = GetParam();
  int code = -1;
  std::string out = Mirelot(c.args, code, c.where);
  EXPECT_EQ(code, c.exitCode) << out;
  EXPECT_NE(out.find(c.says), std::string::npos) << out;
  // Every refusal must also show usage, in the same captured stream as its message: for a Stderr
  // row that means on stderr.
  if (c.exitCode == 2) {
    EXPECT_NE(out.find("usage: mirelot"), std::string::npos) << out;
  }
}

TEST(CommandLineEcho, LongOptionNamesAreShortened) {
  int code = -1;
  std::string out = Mirelot("run --" + std::string(3000, 'x'), code);
  EXPECT_EQ(code, 2);
  // Measures the first line only, since usage may follow it. Output with no line break fails as
  // well, because find then returns npos, a huge number.
  EXPECT_LT(out.find('\n'), 200u) << out.substr(0, 300);
}

// A folder the game cannot write in is refused before play, not at the first save.
TEST(CommandLineDataDir, AFolderThatCannotBeWrittenIsRefusedAtStart) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dir = fs::path(::testing::TempDir()) / ("mirelot_full_dir_" + std::to_string(getpid()));
  fs::create_directories(dir);
  int code = -1;
  // The same folder is first accepted while writable, so the refusal further down can only come
  // from the changed permissions.
  std::string out = Mirelot("run --data-dir " + dir.string(), code);
  EXPECT_EQ(code, 0) << out;
  // Root isn't held back by permission bits, so for root this step would prove nothing and is
  // skipped.
  if (geteuid() != 0) {
    // Still readable and enterable, only not writable, so the refusal must come from a check for
    // writing, not from a failure to find or open the folder.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    out = Mirelot("run --data-dir " + dir.string(), code);
    EXPECT_EQ(code, 2) << out;
    EXPECT_NE(out.find("cannot write in the data folder"), std::string::npos) << out;
    // Write access has to come back: the file below is made in this folder, and remove_all must
    // empty it.
    fs::permissions(dir, fs::perms::owner_all);
  }
  // Even root cannot make files in /proc.
  out = Mirelot("run --data-dir /proc/self", code);
  // /proc/self exists and is a folder, so this again reaches the check for writing, this time for
  // every user.
  EXPECT_EQ(code, 2) << out;
  EXPECT_NE(out.find("cannot write in the data folder /proc/self"), std::string::npos) << out;
  // A file where the folder should be.
  std::ofstream(dir / "save-here") << "x";
  // The temporary stream above closes at the end of its statement, so the file is complete on disk
  // before the program starts.
  out = Mirelot("run --data-dir " + (dir / "save-here").string(), code);
  EXPECT_EQ(code, 2) << out;
  EXPECT_NE(out.find("is not a folder"), std::string::npos) << out;
  fs::remove_all(dir);
}
}  // namespace
