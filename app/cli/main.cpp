#include <iostream>
#include <string>
#include <vector>

#include "app/cli/RunCommand.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string verb = args.empty() ? "" : args.front();
  if (!args.empty()) args.erase(args.begin());
  if (verb == "run") return RunCommand(args);
  std::cerr << "usage: mirelot <command> [options]\n"
               "  run   play headless, driven by JSON-lines commands on stdin or --script\n";
  return verb.empty() || verb == "help" || verb == "--help" ? 0 : 2;
}
