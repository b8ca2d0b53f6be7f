#include "app/cli/RunCommand.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/cli/CliOptions.h"
#include "app/common/CommandTable.h"
#include "app/common/Session.h"

int RunCommand(const std::vector<std::string>& args) {
  Session::Options options;
  std::string script;
  CliOptions cli("run", "Plays the game headless, driven by JSON-lines commands on stdin or from --script.");
  cli.Text("--data-dir", "DIR", options.dataDir, "folder of the save and the preferences (default: in memory)")
      .Whole<uint64_t>("--seed", "N", 0, UINT64_MAX, options.seed, "seed of the game's random source");
  AddClockOption(cli, options.clock);
  AddServicesOption(cli, options.servicesUrl);
  cli.Text("--script", "FILE", script, "read the commands from FILE instead of stdin");
  if (auto code = cli.Parse(args)) return *code;
  if (!options.dataDir.empty())
    if (std::string problem = DataDirProblem(options.dataDir); !problem.empty()) return cli.Refuse(problem);
  std::ifstream file;
  if (!script.empty()) {
    // A folder opens as a stream that reads nothing: it would be an empty run that ends at once.
    std::error_code ec;
    if (std::filesystem::is_directory(script, ec)) return cli.Refuse("--script " + Shorten(script, 160) + " is a folder, not a file of commands");
    file.open(script);
    if (!file) return cli.Refuse("cannot read " + Shorten(script, 160));
  }
  std::istream& in = script.empty() ? std::cin : file;

  Session session(options);
  std::string line;
  while (!session.quitRequested() && std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::cout << session.ExecText(line).dump() << std::endl;
  }
  // The input ended without a quit: close the game as a player leaving would.
  if (!session.quitRequested()) session.Exec({{"cmd", "quit"}});
  return 0;
}
