/*
 * Plays one headless session from a stream of command lines, answering each with one line of JSON
 * on stdout. The data folder and the script are checked before the session is constructed, so a
 * refused command line starts no game. The loop then runs until the session asks to quit or the
 * input ends.
 */
#include "app/cli/RunCommand.h"

#include <fstream>
#include <iostream>

#include "app/cli/CliOptions.h"
#include "app/common/Session.h"
#include "engine/format/DateTimeText.h"

int RunCommand(const std::vector<std::string>& args) {
  Session::Options options;
  std::string script;
  CliOptions cli("run", "Plays the game headless, driven by JSON-lines commands on stdin or from --script.");
  cli.Text("--data-dir", "DIR", options.dataDir, "folder of the save and the preferences (default: in memory)")
      .Whole<uint64_t>("--seed", "N", 0, UINT64_MAX, options.seed, "seed of the game's random source")
      .Value(
          "--clock", "ISO-DATE-TIME",
          [&](const std::string& text, std::string& error) {
            auto t = eng::fmt::ParseRoundTrip(text);
            if (t) options.clock = *t;
            else error = "needs a date-time like 2026-12-23T10:00:00.0000000+00:00";
            return t.has_value();
          },
          "device clock at start (default: the system clock)")
      .Value(
          "--services", "URL",
          [&](const std::string& text, std::string& error) {
            if (text.rfind("http://", 0) != 0 && text.rfind("https://", 0) != 0) {
              error = "needs an http:// or https:// address, like http://127.0.0.1:8080/services";
              return false;
            }
            options.servicesUrl = text;
            return true;
          },
          "address of the service host (default: offline)")
      .Text("--script", "FILE", script, "read the commands from FILE instead of stdin");
  if (auto code = cli.Parse(args)) return *code;
  if (!options.dataDir.empty())
    if (std::string problem = DataDirProblem(options.dataDir); !problem.empty()) return cli.Refuse(problem);
  std::ifstream file;
  if (!script.empty()) {
    file.open(script);
    if (!file) return cli.Refuse("cannot read " + script);
  }
  std::istream& in = script.empty() ? std::cin : file;

  Session session(options);
  std::string line;
  // The quit request is tested before reading, so a quit command ends the loop without waiting for
  // another line on stdin.
  while (!session.quitRequested() && std::getline(in, line)) {
    // Blank lines get no answer; counting \r as blank covers empty lines of files with CRLF
    // endings.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // endl flushes, so a program driving this through a pipe gets each answer before it sends the
    // next command.
    std::cout << session.ExecText(line).dump() << std::endl;
  }
  // The input ended without a quit: close the game as a player leaving would.
  if (!session.quitRequested()) session.Exec({{"cmd", "quit"}});
  return 0;
}
