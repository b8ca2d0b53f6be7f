#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What one bot game looked like at one moment.
struct BalanceSample {
  double minute = 0;
  double coins = 0, lifetime = 0;
  int level = 0, plots = 0, tool = 0, barns = 0, workers = 0;
  long sold = 0;
};

struct BalanceGame {
  uint64_t seed = 0;
  std::vector<BalanceSample> samples;  // in time order, the first one at the start
};

// A goal a newcomer reaches once; `minuteOf` is empty when the game never reached it.
struct BalanceMilestone {
  std::string name;
  bool (*reached)(const BalanceSample& now, const BalanceSample& start);
};

const std::vector<BalanceMilestone>& BalanceMilestones();
std::optional<double> MinuteOf(const BalanceMilestone& m, const BalanceGame& game);

// The value at each step of `minutes` from 0 to `until`: the last sample at or before it.
std::vector<BalanceSample> Resample(const BalanceGame& game, double step, double until);

// Plays one new game headless with the bot; in-memory, seeded.
BalanceGame PlayBalanceGame(uint64_t seed, int minutes);

// The self-contained page: charts over game minutes and the milestone table.
std::string BalanceReportHtml(const std::vector<BalanceGame>& games, int minutes);
