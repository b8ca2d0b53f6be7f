/*
 * Plays a batch of bot games in child processes, several at a time, and turns the recordings into
 * one HTML page and a few terminal lines. The parent forks a child for each seed. The child hands
 * its samples back as JSON in a temporary file, and its exit status says whether that file was
 * fully written. A game that fails is left out, so the page and the medians cover the finished
 * games, and the command's exit code reports the shortfall.
 */
#include "app/cli/BalanceCommand.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>

#include <nlohmann/json.hpp>

#include "app/cli/BalanceRun.h"
#include "app/cli/CliOptions.h"

using nlohmann::json;

namespace {

// Each sample becomes a bare row of nine values, so the order here must match the indexes in
// FromJson.
json ToJson(const BalanceGame& g) {
  json samples = json::array();
  for (auto& s : g.samples)
    samples.push_back({s.minute, s.coins, s.lifetime, s.level, s.plots, s.tool, s.barns, s.workers, s.sold});
  return {{"seed", g.seed}, {"samples", samples}};
}

BalanceGame FromJson(const json& j) {
  BalanceGame g;
  g.seed = j.value("seed", uint64_t(0));
  for (auto& a : j.value("samples", json::array()))
    g.samples.push_back({a[0].get<double>(), a[1].get<double>(), a[2].get<double>(), a[3].get<int>(), a[4].get<int>(),
                         a[5].get<int>(), a[6].get<int>(), a[7].get<int>(), a[8].get<long>()});
  return g;
}

// The catalogues are process-wide, so each game plays in a process of its own and writes what it
// saw to a file of its own, which the parent reads once the child has ended.
std::vector<BalanceGame> PlayAll(uint64_t firstSeed, int games, int minutes, int jobs) {
  std::vector<BalanceGame> out(static_cast<size_t>(games));
  std::map<pid_t, std::pair<int, std::string>> running;  // pid -> game, its file
  // Blocks until some child ends. Children end in no fixed order; the map gives back the slot of
  // each, which keeps `out` in seed order.
  auto reap = [&] {
    int status = 0;
    pid_t pid = wait(&status);
    auto it = running.find(pid);
    if (it == running.end()) return;
    auto [game, path] = it->second;
    running.erase(it);
    std::ifstream in(path, std::ios::binary);
    // Parsing without exceptions: an empty or cut-off file yields a discarded value, which fails
    // the is_object test below.
    json j = json::parse(in, nullptr, false);
    std::remove(path.c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && j.is_object()) out[size_t(game)] = FromJson(j);
    else std::cerr << "mirelot balance: the game on seed " << firstSeed + uint64_t(game) << " failed\n";
  };
  for (int g = 0; g < games; ++g) {
    while (int(running.size()) >= jobs) reap();
    char path[] = "/tmp/mirelot_balance_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) break;
    // Only the unique name is needed here; the child opens the path again itself.
    close(fd);
    std::cout.flush();
    pid_t pid = fork();
    if (pid == 0) {
      std::ofstream file(path, std::ios::binary);
      file << ToJson(PlayBalanceGame(firstSeed + uint64_t(g), minutes)).dump();
      file.close();
      // _exit skips the exit handlers and stdio buffers inherited from the parent. The file is
      // closed first, so a failed last write shows in good().
      _exit(file.good() ? 0 : 1);
    }
    // No further games are started, but those already running are still collected below.
    if (pid < 0) {
      std::remove(path);
      break;
    }
    running[pid] = {g, path};
  }
  while (!running.empty()) reap();
  // A failed or unstarted game left its slot without samples.
  out.erase(std::remove_if(out.begin(), out.end(), [](const BalanceGame& g) { return g.samples.empty(); }), out.end());
  return out;
}

}  // namespace

int BalanceCommand(const std::vector<std::string>& args) {
  int games = 5, minutes = 30, jobs = 4;
  uint64_t seed = 1;
  std::string outPath = "balance.html";
  CliOptions cli("balance", "Bot games on several seeds, written as one page of pace charts.");
  cli.Whole("--games", "N", 1, 100, games, "games to play (default 5)")
      .Whole("--minutes", "M", 1, 600, minutes, "game minutes each (default 30)")
      .Whole<uint64_t>("--seed", "S", 0, UINT64_MAX, seed, "seed of the first game; the others follow it (default 1)")
      .Whole("--jobs", "J", 1, 256, jobs, "games played at once (default 4)")
      .Text("--out", "FILE", outPath, "the page to write (default balance.html)");
  if (auto code = cli.Parse(args)) return *code;
  std::vector<BalanceGame> played = PlayAll(seed, games, minutes, jobs);
  if (played.empty()) {
    std::cerr << "mirelot balance: no game finished\n";
    return 1;
  }
  std::ofstream file(outPath, std::ios::binary);
  file << BalanceReportHtml(played, minutes);
  if (!file.good()) {
    std::cerr << "mirelot balance: cannot write " << outPath << "\n";
    return 1;
  }
  // The milestone medians, for a quick read in the terminal.
  for (auto& m : BalanceMilestones()) {
    std::vector<double> at;
    for (auto& g : played)
      if (auto t = MinuteOf(m, g)) at.push_back(*t);
    // Sorted so that front and back are the spread; the middle pick below is the third of four
    // values.
    std::sort(at.begin(), at.end());
    std::printf("%-20s", (m.name + ":").c_str());
    if (at.empty()) std::printf(" not reached\n");
    else std::printf(" median %.1f min, %.1f-%.1f, %zu of %zu games\n", at[at.size() / 2], at.front(), at.back(), at.size(), played.size());
  }
  std::printf("wrote %s\n", outPath.c_str());
  // A missing game gives exit code 1 even though the page was written.
  return played.size() == size_t(games) ? 0 : 1;
}
