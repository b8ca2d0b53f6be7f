// The pace of a first game with the content as tuned: bot games on a few seeds must reach a new
// goal every few game minutes in the first half hour. The page of charts is kept with the test
// artifacts, so a change to the content can be judged by looking.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/cli/BalanceRun.h"

namespace {

constexpr int kMinutes = 30;

// Minutes at which the game reached something new: a sale, a plot, a level, a tool level, a worker.
std::vector<double> GoalMinutes(const BalanceGame& g) {
  std::vector<double> at;
  for (size_t i = 1; i < g.samples.size(); ++i) {
    const BalanceSample &a = g.samples[i - 1], &b = g.samples[i];
    if ((a.sold == 0 && b.sold > 0) || b.plots > a.plots || b.level > a.level || b.tool > a.tool || b.workers > a.workers)
      at.push_back(b.minute);
  }
  return at;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 1e9 : v[v.size() / 2];
}

}  // namespace

TEST(Pace, ANewcomerReachesANewGoalEveryFewMinutes) {
  std::vector<BalanceGame> games;
  for (uint64_t seed : {1, 2, 3}) games.push_back(PlayBalanceGame(seed, kMinutes));

  std::filesystem::path dir = MIRELOT_ARTIFACTS_DIR;
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "balance.html", std::ios::binary) << BalanceReportHtml(games, kMinutes);

  struct Aim {
    const char* milestone;
    double byMinute;  // the median game reaches it by then
  } aims[] = {{"first sale", 2}, {"first plot bought", 1}, {"first barn", 5}, {"first worker", 8}, {"first tool upgrade", 10}, {"level 5", 10},
              {"6 plots bought", 10}, {"tool level 2", 30}};
  for (auto& aim : aims) {
    const BalanceMilestone* m = nullptr;
    for (auto& c : BalanceMilestones())
      if (c.name == aim.milestone) m = &c;
    ASSERT_TRUE(m) << aim.milestone;
    std::vector<double> at;
    for (auto& g : games) at.push_back(MinuteOf(*m, g).value_or(1e9));
    EXPECT_LE(Median(at), aim.byMinute) << aim.milestone;
  }
  for (auto& g : games) {
    std::vector<double> at = GoalMinutes(g);
    at.insert(at.begin(), 0.0);
    at.push_back(kMinutes);
    double longest = 0;
    for (size_t i = 1; i < at.size(); ++i) longest = std::max(longest, at[i] - at[i - 1]);
    RecordProperty("longestStretchSeed" + std::to_string(g.seed), std::to_string(longest));
    EXPECT_LE(longest, 6.0) << "seed " << g.seed << ": the longest stretch without a new goal";
  }
}
