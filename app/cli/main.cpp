/*
 * Picks the verb named by the first argument and passes the remaining arguments to its function,
 * whose result becomes the exit code. The kVerbs table drives both the dispatch in main and the
 * list that Usage builds.
 */
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/BalanceCommand.h"
#include "app/cli/BenchCommand.h"
#include "app/cli/BotCommand.h"
#include "app/cli/GenerateDataCommand.h"
#include "app/cli/ReplayCommand.h"
#include "app/cli/RunCommand.h"
#include "app/cli/SaveFileCommand.h"
#include "app/common/CommandTable.h"

namespace {
// `run` must answer {"--help"} by printing to std::cout and returning, because Usage calls it that
// way for each entry.
struct Verb {
  const char* name;
  int (*run)(const std::vector<std::string>&);
};
const Verb kVerbs[] = {{"run", RunCommand},
                       {"bot", BotCommand},
                       {"bench", BenchCommand},
                       {"balance", BalanceCommand},
                       {"generate-data", GenerateDataCommand},
                       {"export", ExportCommand},
                       {"import", ImportCommand},
                       {"replay", ReplayCommand}};

// Each verb's usage line and the first line of what it does, taken from its own --help, so the
// list never drifts from the options each verb takes.
std::string Usage() {
  std::string out = "usage: mirelot <command> [options]  (mirelot <command> --help lists its options)\n";
  for (const Verb& v : kVerbs) {
    std::ostringstream help;
    // std::cout is pointed at a local buffer for the call and must be put back before `help` is
    // destroyed, or it would keep a dangling buffer.
    std::streambuf* was = std::cout.rdbuf(help.rdbuf());
    v.run({"--help"});
    std::cout.rdbuf(was);
    std::istringstream lines(help.str());
    std::string usage, about;
    std::getline(lines, usage);
    std::getline(lines, about);
    // Drops what stands before "mirelot" in the usage line. The word has to be there: without it
    // find gives npos and substr throws.
    out += "  " + usage.substr(usage.find("mirelot")) + "\n      " + about + "\n";
  }
  return out;
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string verb = args.empty() ? "" : args.front();
  if (!args.empty()) args.erase(args.begin());
  for (const Verb& v : kVerbs)
    if (verb == v.name) return v.run(args);
  if (verb.empty() || verb == "help" || verb == "--help" || verb == "-h") {
    std::cout << Usage();
    return 0;
  }
  // An unknown verb exits with 2 and writes to stderr, while a request for help prints the same
  // list to stdout and exits with 0.
  std::cerr << "mirelot: unknown command '" << Shorten(verb) << "'\n" << Usage();
  return 2;
}
