/*
 * Picks the command named by the first argument, hands it the remaining ones and returns its
 * result as the exit code. With no matching verb it prints the list of commands instead.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/GenerateDataCommand.h"
#include "app/cli/BalanceCommand.h"
#include "app/cli/BenchCommand.h"
#include "app/cli/BotCommand.h"
#include "app/cli/RunCommand.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string verb = args.empty() ? "" : args.front();
  // Each command expects options only, so the verb is dropped: "run --seed 5" reaches RunCommand
  // as "--seed", "5". The copy in verb stays valid after the erase.
  if (!args.empty()) args.erase(args.begin());
  if (verb == "run") return RunCommand(args);
  if (verb == "bot") return BotCommand(args);
  if (verb == "bench") return BenchCommand(args);
  if (verb == "balance") return BalanceCommand(args);
  if (verb == "generate-data") return GenerateDataCommand(args);
  std::cerr << "usage: mirelot <command> [options]\n"
               "  run            play headless, driven by JSON-lines commands on stdin or --script\n"
               "  generate-data  rebuild LandData, FarmData and BarnData from the island layout\n"
               "                 [--layout FILE] [--out DIR] (default: the content source folder)\n"
               "  bot            --minutes M [--data-dir DIR] [--seed N]: a headless player plays M game minutes,\n"
               "                 one progress line per minute, then quits (saving)\n"
               "  bench          [--frames N] [--scale K | --growth]: microseconds per frame of a fully built ranch\n"
               "  balance        --games N --minutes M [--seed S] [--jobs J] [--out FILE]: N bot games on\n"
               "                 different seeds, written as a page of pace charts and first milestones\n";
  // No verb or a request for help counts as success; an unknown verb gives 2, the same code
  // CliOptions uses for a refused option.
  return verb.empty() || verb == "help" || verb == "--help" ? 0 : 2;
}
