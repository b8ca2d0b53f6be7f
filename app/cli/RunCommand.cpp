/*
 * Plays a game without a display from a stream of commands and holds the helpers for serving
 * commands and writing recordings. RunCommand turns the arguments into Session::Options, picks
 * stdin or the script as input, and lets ServeCommands feed the session line by line. The options
 * must be complete before the Session is built from them, and the recording is written after
 * ServeCommands has returned, while the session that owns the recorder is still alive.
 */
#include "app/cli/RunCommand.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/cli/CliOptions.h"
#include "app/common/CommandTable.h"
#include "app/common/Session.h"
#include "app/common/replay/Gzip.h"
#include "app/common/replay/Recorder.h"

int RunCommand(const std::vector<std::string>& args) {
  Session::Options options;
  std::string script;
  CliOptions cli("run", "Plays the game headless, driven by JSON-lines commands on stdin or from --script.");
  cli.Text("--data-dir", "DIR", options.dataDir, "folder of the save and the preferences (default: in memory)")
      .Whole<uint64_t>("--seed", "N", 0, UINT64_MAX, options.seed, "seed of the game's random source");
  AddClockOption(cli, options.clock);
  AddServicesOption(cli, options.servicesUrl);
  cli.Text("--script", "FILE", script, "read the commands from FILE instead of stdin");
  std::string credentials;
  cli.Text("--backup-url", "URL", options.backupUrl, "the cloud backup's WebDAV server (default: the service host's)")
      .Text("--backup-credentials", "FILE", credentials, "the WebDAV login, one line 'user:password' (kept out of ps)")
      .Flag("--backup-allow-http", options.backupAllowHttp, "allow a plain http backup server on another machine");
  std::string record;
  AddRecordOptions(cli, record, options);
  if (auto code = cli.Parse(args)) return *code;
  // The login is split at the first colon, so a password may hold colons itself: "ann:a:b" gives
  // the user "ann" and the password "a:b". Lines after the first are ignored.
  if (!credentials.empty()) {
    std::ifstream login(credentials);
    std::string line;
    if (!login || !std::getline(login, line) || line.find(':') == std::string::npos)
      return cli.Refuse("--backup-credentials needs a file whose first line is user:password");
    // A file with Windows line ends leaves a '\r' after getline, which would otherwise become part
    // of the password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    options.backupUser = line.substr(0, line.find(':'));
    options.backupPassword = line.substr(line.find(':') + 1);
  }
  if (!options.dataDir.empty())
    if (std::string problem = DataDirProblem(options.dataDir); !problem.empty()) return cli.Refuse(problem);
  // Declared outside the block because `in` may refer to it until ServeCommands returns.
  std::ifstream file;
  if (!script.empty()) {
    // A folder opens as a stream that reads nothing: it would be an empty run that ends at once.
    std::error_code ec;
    if (std::filesystem::is_directory(script, ec)) return cli.Refuse("--script " + Shorten(script, 160) + " is a folder, not a file of commands");
    file.open(script);
    if (!file) return cli.Refuse("cannot read " + Shorten(script, 160));
  }
  std::istream& in = script.empty() ? std::cin : file;

  options.record = !record.empty();
  Session session(options);
  ServeCommands(session, in);
  if (!record.empty() && !WriteRecording(session, record)) return 1;
  return 0;
}

// Blank lines get no answer, so a caller that pairs answers with commands must not count them.
// std::endl flushes each answer, which lets a program on the other end of a pipe wait for it
// before sending the next command.
void ServeCommands(Session& session, std::istream& in) {
  std::string line;
  while (!session.quitRequested() && std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::cout << session.ExecText(line).dump() << std::endl;
  }
  // The input ended without a quit: close the game as a player leaving would.
  if (!session.quitRequested()) session.Exec({{"cmd", "quit"}});
}

// `file` and `options` are held by reference and filled when `cli` parses, so both must outlive
// that call.
void AddRecordOptions(CliOptions& cli, std::string& file, Session::Options& options) {
  cli.Text("--record", "FILE", file, "write the session's recording to FILE (gzip JSON lines) at its end")
      .Value("--record-minutes", "M",
             [&options](const std::string& text, std::string& error) {
               // Text that is not a whole number from 1 to 24 * 60 = 1440 leaves recordMinutes as
               // it was and makes the parse fail through the false return.
               auto v = ParseWhole<int>(text, 1, 24 * 60);
               if (!v) error = "needs a whole number 1..1440";
               else options.recordMinutes = *v;
               return v.has_value();
             },
             "game minutes a recording keeps at most (1..1440, default 60)");
}

bool WriteRecording(Session& session, const std::string& file) {
  replay::Recorder* r = session.recorder();
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  // A session without a recorder gives empty bytes, which the test below treats as a failed write.
  const std::string bytes = r ? replay::GzipCompress(r->Text()) : std::string();
  // The flush is part of the test because write may only fill the stream's buffer; a full disk can
  // show up first when the buffer goes out.
  if (!out || bytes.empty() || !out.write(bytes.data(), std::streamsize(bytes.size())) || !out.flush()) {
    std::cerr << "mirelot: cannot write the recording to " << Shorten(file, 160) << "\n";
    return false;
  }
  return true;
}
