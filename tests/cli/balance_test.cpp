// `mirelot balance`: bot games on several seeds written as one page of pace charts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "app/cli/BalanceRun.h"

namespace {

// Appends the command's standard output to `out`, which callers pass in empty, and discards its
// error output. The pipe is read to its end before pclose, so a long output can't leave the child
// blocked on a full pipe. pclose gives a wait status, not the exit code, hence WEXITSTATUS.
int RunBalance(const std::string& args, std::string& out) {
  std::string cmd = std::string(MIRELOT_BIN) + " balance " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  return WEXITSTATUS(pclose(p));
}

// The search resumes one character after each match begins, so overlapping matches would count
// too: "aa" is found twice in "aaa". The markup looked for here can't overlap itself, so the
// result is the plain number of occurrences.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

BalanceSample At(double minute, int plots, int tool, long sold) {
  BalanceSample s;
  s.minute = minute;
  s.plots = plots;
  s.tool = tool;
  s.sold = sold;
  s.coins = minute * 10;
  return s;
}

// Throws on an unknown name, so a milestone renamed in the table fails the test with that name in
// the message.
const BalanceMilestone& Named(const std::string& name) {
  for (auto& m : BalanceMilestones())
    if (m.name == name) return m;
  throw std::runtime_error("no milestone " + name);
}

}  // namespace

TEST(Balance, WritesAPageWithEveryChartAndTheFirstSaleOfEachGame) {
  // The process id keeps test processes running side by side from writing the same page.
  auto page = std::filesystem::path(::testing::TempDir()) / ("balance_" + std::to_string(getpid()) + ".html");
  std::string out;
  ASSERT_EQ(RunBalance("--games 2 --minutes 2 --jobs 2 --out " + page.string(), out), 0) << out;
  std::ifstream in(page);
  std::stringstream text;
  text << in.rdbuf();
  std::string html = text.str();
  // The page is already in `html`, so it can go before the checks, and a failed one leaves no file
  // behind.
  std::filesystem::remove(page);
  // Self-contained: nothing fetched from elsewhere.
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("http"), std::string::npos);
  // Five titles are looked up below; the sixth chart is covered by the counts alone.
  EXPECT_EQ(Count(html, "<svg"), 6);
  for (const char* title : {"Coins in hand", "Lifetime coins", "Player level", "Open plots", "Tool level"})
    EXPECT_NE(html.find(std::string("aria-label=\"") + title + "\""), std::string::npos) << title;
  EXPECT_EQ(Count(html, "class=\"game\""), 6 * 2);  // one line per game in each chart
  EXPECT_NE(html.find("seed 1"), std::string::npos);
  EXPECT_NE(html.find("seed 2"), std::string::npos);
  // Both games sell within two minutes: the row holds a minute for each and the median.
  std::smatch m;
  // The three cells are seed 1, seed 2 and the median. The pattern takes digits and dots only, so
  // a game with no sale fails here, before stod reads the cells.
  ASSERT_TRUE(std::regex_search(html, m, std::regex(R"(<tr><td>first sale</td><td>([\d.]+)</td><td>([\d.]+)</td><td>([\d.]+)</td>)")))
      << html.substr(0, 400);
  for (int i = 1; i <= 3; ++i) EXPECT_LE(std::stod(m[i]), 2.0);
  EXPECT_NE(out.find("first sale:"), std::string::npos) << out;
}

TEST(Balance, RejectsBadOptions) {
  for (const char* args : {"--games 0", "--games x", "--minutes 0", "--jobs 0", "--bogus", "--games"}) {
    std::string out;
    EXPECT_EQ(RunBalance(args, out), 2) << args;
  }
}

TEST(Balance, MilestonesAndChartPointsReadTheGameAsItWasAtThatMinute) {
  BalanceGame g;
  // The plot owned at the start isn't a bought one: 2 plots at 1.3 is the first purchase. The step
  // from 2 to 4 plots skips a count, so "3 plots bought" must be met by reaching or passing its
  // number.
  g.samples = {At(0.1, 1, 0, 0), At(0.7, 1, 0, 16), At(1.3, 2, 0, 16), At(4.0, 4, 1, 60)};
  struct Case {
    const char* milestone;
    double minute;  // < 0: never reached
  } cases[] = {{"first sale", 0.7}, {"first plot bought", 1.3}, {"3 plots bought", 4.0}, {"first tool upgrade", 4.0},
               {"tool level 2", -1}};
  for (auto& c : cases) {
    auto t = MinuteOf(Named(c.milestone), g);
    if (c.minute < 0) EXPECT_FALSE(t) << c.milestone;
    else EXPECT_EQ(t.value_or(-1), c.minute) << c.milestone;
  }
  // Points every half minute up to 2: each holds the last state seen at or before it; before the
  // first sample, the first one.
  auto points = Resample(g, 0.5, 2);
  ASSERT_EQ(points.size(), 5u);
  // Traced: points 0 and 0.5 take the sample at 0.1, point 1.0 the one at 0.7 (16 sold), and
  // points 1.5 and 2.0 the one at 1.3 (2 plots). The sample at 4.0 lies past the end and must not
  // show.
  int plots[] = {1, 1, 1, 2, 2};
  long sold[] = {0, 0, 16, 16, 16};
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_DOUBLE_EQ(points[i].minute, 0.5 * double(i));
    EXPECT_EQ(points[i].plots, plots[i]) << i;
    EXPECT_EQ(points[i].sold, sold[i]) << i;
  }
  // With no samples there is no state to hold, so the result is empty, not five blank points.
  EXPECT_TRUE(Resample(BalanceGame{}, 0.5, 2).empty());
}
