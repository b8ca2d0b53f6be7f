// One bot game recorded for the pace charts, and the goals whose first minute the designers read.
#include "app/cli/BalanceRun.h"

#include <algorithm>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/cli/BotCommand.h"
#include "app/common/Session.h"
#include "content/ContentAssets.h"
#include "game/core/ContentCatalogues.h"

using nlohmann::json;

namespace {

// The plots that carry a barn, from the island layout (a closed barn plot draws nothing to find).
std::set<std::string> BarnPlots() {
  std::set<std::string> ids;
  auto text = content::Asset("IslandLayout");
  if (!text) return ids;
  // With exceptions turned off, malformed text parses to a discarded value, which fails the object
  // check below, so bad layout text gives an empty set just as a missing asset does.
  json layout = json::parse(*text, nullptr, false);
  if (!layout.is_object()) return ids;
  for (auto& p : layout.value("plots", json::array()))
    if (p.contains("barn")) ids.insert(p.value("id", ""));
  return ids;
}

BalanceSample SampleOf(long frames, const json& state, long sold, const std::set<std::string>& barnPlots) {
  BalanceSample s;
  // At 60 frames a second a minute is 3600 frames, so frame 5400 is minute 1.5.
  s.minute = double(frames) / 3600.0;
  s.sold = sold;
  json gm = state.value("GameManager", json::object());
  s.coins = gm.value("playerCoin", 0.0);
  s.lifetime = gm.value("playerAllCoin", 0.0);
  s.level = gm.value("playerLevel", 0);
  s.tool = gm.value("toolLevel", 0);
  json lands = state.value("lands", json::array());
  for (auto& l : lands.is_array() ? lands : json::array()) {
    if (l.value("status", "") != "open") continue;
    ++s.plots;
    // The set's count is 0 or 1, so this adds one for an open plot that carries a barn; with an
    // empty set barns stays 0.
    s.barns += int(barnPlots.count(l.value("id", "")));
  }
  json barns = state.value("BarnData", json::object()).value("barnInfos", json::array());
  for (auto& b : barns.is_array() ? barns : json::array())
    for (auto& w : b.value("levelWorker", json::array())) s.workers += w.is_number() && w.get<int>() > 0;
  return s;
}

}  // namespace

// Goals about plots, barns and workers compare with the start sample, so what the ranch begins
// with does not count: starting with 1 open plot, "3 plots bought" needs 4. Levels, tools and
// sales use fixed thresholds.
const std::vector<BalanceMilestone>& BalanceMilestones() {
  using S = const BalanceSample&;
  static const std::vector<BalanceMilestone> all = {
      {"first sale", [](S n, S) { return n.sold > 0; }},
      {"first plot bought", [](S n, S s) { return n.plots > s.plots; }},
      {"level 2", [](S n, S) { return n.level >= 2; }},
      {"3 plots bought", [](S n, S s) { return n.plots >= s.plots + 3; }},
      {"level 5", [](S n, S) { return n.level >= 5; }},
      {"first tool upgrade", [](S n, S) { return n.tool >= 1; }},
      {"first barn", [](S n, S s) { return n.barns > s.barns; }},
      {"first worker", [](S n, S s) { return n.workers > s.workers; }},
      {"6 plots bought", [](S n, S s) { return n.plots >= s.plots + 6; }},
      {"tool level 2", [](S n, S) { return n.tool >= 2; }},
      {"level 10", [](S n, S) { return n.level >= 10; }},
      {"tool level 3", [](S n, S) { return n.tool >= 3; }},
  };
  return all;
}

// Scans in time order and returns the first sample that meets the goal, so the answer is only as
// fine as the spacing of the samples.
std::optional<double> MinuteOf(const BalanceMilestone& m, const BalanceGame& game) {
  if (game.samples.empty()) return std::nullopt;
  for (auto& s : game.samples)
    if (m.reached(s, game.samples.front())) return s.minute;
  return std::nullopt;
}

std::vector<BalanceSample> Resample(const BalanceGame& game, double step, double until) {
  std::vector<BalanceSample> out;
  if (game.samples.empty() || step <= 0) return out;
  size_t i = 0;
  // Multiplying avoids accumulated rounding, and the tolerance keeps the last point: 3 * 0.1 comes
  // out slightly above 0.3.
  for (int k = 0; double(k) * step <= until + 1e-9; ++k) {
    // Both t and the samples ascend, so i never moves back. With samples at 0, 0.4 and 1.2 and a
    // step of 1, t = 1 takes the 0.4 sample and t = 2 the 1.2 one; past the end the last sample
    // repeats.
    double t = double(k) * step;
    while (i + 1 < game.samples.size() && game.samples[i + 1].minute <= t + 1e-9) ++i;
    BalanceSample s = game.samples[i];
    s.minute = t;
    out.push_back(s);
  }
  return out;
}

BalanceGame PlayBalanceGame(uint64_t seed, int minutes) {
  BalanceGame game;
  game.seed = seed;
  std::set<std::string> barnPlots = BarnPlots();
  {
    Session::Options options;
    options.seed = seed;
    Session session(options);
    std::ostringstream lines;
    PlayRanch(session, minutes, lines, nullptr, [&](long frames, const json& state, long sold) {
      BalanceSample s = SampleOf(frames, state, sold, barnPlots);
      // Before the first tap the ranch is not built yet: nothing to read.
      if (!state.value("lands", json()).is_array()) return;
      // The bot can look several times in one frame. Equal frame counts divide to identical
      // doubles, so exact comparison works, and the latest look replaces the earlier one.
      if (!game.samples.empty() && game.samples.back().minute == s.minute) game.samples.back() = s;
      else game.samples.push_back(s);
    });
  }
  return game;
}
