// The pace page: one self-contained HTML file, charts drawn as inline SVG, so a designer opens it
// anywhere and two versions of it can be compared side by side.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/BalanceRun.h"

namespace {

constexpr double kStep = 0.25;  // minutes between chart points
// The margins hold the axis labels and leave a plot area of 488 by 186.
constexpr int kW = 560, kH = 230, kLeft = 58, kRight = 14, kTop = 14, kBottom = 30;
// Picked by game index modulo 10, so an eleventh game takes the first colour again. A change in
// the number of colours must be carried into both places that use `% 10`.
const char* const kPalette[] = {"#4e79a7", "#f28e2b", "#59a14f", "#e15759", "#76b7b2",
                                "#edc948", "#b07aa1", "#ff9da7", "#9c755f", "#bab0ac"};

std::string Num(double v, int decimals = 1) {
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", decimals, v);
  return b;
}

// A round step for about `ticks` grid lines up to `top`.
double NiceStep(double top, int ticks) {
  // The raw step is rounded up to 1, 2, 2.5, 5 or 10 times a power of ten. For a top of 130 and 5
  // ticks the raw step is 26 and mag is 10; 25 is too small, so the step is 50. The lower bound on
  // `top` keeps log10 away from zero.
  double raw = std::max(top, 1e-9) / ticks, mag = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (raw <= m * mag) return m * mag;
  return 10 * mag;
}

// Values from 10000 up are shortened to thousands, so 25000 reads 25k. Below that a whole number
// has no decimals and anything else has one.
std::string Label(double v) {
  if (std::fabs(v) >= 10000) return Num(v / 1000, 0) + "k";
  if (std::fabs(v - std::round(v)) < 1e-9) return Num(v, 0);
  return Num(v, 1);
}

// Takes its own copy, so sorting leaves the caller's order alone. An even count averages the two
// middle values (4 and 6 give 5); an empty list gives 0.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One chart is a title and a function that picks its number out of a sample, so a new chart needs
// only a new entry in the list in BalanceReportHtml.
struct Chart {
  std::string title;
  std::function<double(const BalanceSample&)> value;
  bool whole = false;  // levels and counts: whole-number grid
};

// The series must share one time grid: points are matched by index, and the band and the median
// take their minutes from the first series. Milestone marks are drawn last, over the curves.
std::string ChartSvg(const Chart& c, const std::vector<std::vector<BalanceSample>>& series, int minutes,
                     const std::vector<std::pair<std::string, double>>& marks) {
  // Starting at 1 rather than 0 gives a chart of zeros a real scale and keeps the division in Y
  // valid.
  double top = 1;
  for (auto& s : series)
    for (auto& p : s) top = std::max(top, c.value(p));
  // Counts get a whole step of at least 1. A top of 12 gives a raw step of 2.4, rounded to 2.5 and
  // then up to 3, so the grid runs 0, 3, 6, 9, 12.
  double yStep = c.whole ? std::max(1.0, std::ceil(NiceStep(top, 5))) : NiceStep(top, 5);
  // The axis ends on a grid line at or above the highest value: 130 with a step of 50 gives 150.
  top = std::ceil(top / yStep) * yStep;
  const double pw = kW - kLeft - kRight, ph = kH - kTop - kBottom;
  auto X = [&](double m) { return kLeft + pw * m / std::max(1, minutes); };
  // SVG y grows downwards, so zero lands on the bottom edge of the plot and `top` on the upper
  // one.
  auto Y = [&](double v) { return kTop + ph * (1 - v / top); };
  std::ostringstream o;
  o << "<svg viewBox=\"0 0 " << kW << " " << kH << "\" width=\"" << kW << "\" height=\"" << kH
    << "\" role=\"img\" aria-label=\"" << c.title << "\">";
  // The small allowance keeps the topmost line when repeated addition lands a hair above `top`.
  for (double v = 0; v <= top + 1e-9; v += yStep)
    o << "<line x1=\"" << kLeft << "\" x2=\"" << kW - kRight << "\" y1=\"" << Num(Y(v)) << "\" y2=\"" << Num(Y(v))
      << "\" class=\"grid\"/><text x=\"" << kLeft - 6 << "\" y=\"" << Num(Y(v) + 4) << "\" class=\"ya\">" << Label(v)
      << "</text>";
  // At most 13 lines up to an hour; beyond that one every 30 minutes.
  int xStep = minutes <= 10 ? 1 : minutes <= 30 ? 5 : minutes <= 60 ? 10 : 30;
  for (int m = 0; m <= minutes; m += xStep)
    o << "<line x1=\"" << Num(X(m)) << "\" x2=\"" << Num(X(m)) << "\" y1=\"" << kTop << "\" y2=\"" << kH - kBottom
      << "\" class=\"grid\"/><text x=\"" << Num(X(m)) << "\" y=\"" << kH - kBottom + 16 << "\" class=\"xa\">" << m
      << "</text>";
  // The spread across games: the band between the lowest and the highest game at each point.
  size_t n = series.empty() ? 0 : series.front().size();
  // Only the points that every game has are drawn. One empty series brings n to 0, and then no
  // curve has points.
  for (auto& s : series) n = std::min(n, s.size());
  // A single game has no spread, so it gets no band.
  if (n > 0 && series.size() > 1) {
    std::string lo, hi;
    for (size_t i = 0; i < n; ++i) {
      double a = 1e300, b = -1e300;
      for (auto& s : series) a = std::min(a, c.value(s[i])), b = std::max(b, c.value(s[i]));
      hi += Num(X(series[0][i].minute)) + "," + Num(Y(b)) + " ";
      // The lower edge is built back to front. The polygon then runs left to right along the
      // highest values and returns right to left along the lowest, which closes the outline
      // without crossing itself.
      lo = Num(X(series[0][i].minute)) + "," + Num(Y(a)) + " " + lo;
    }
    o << "<polygon class=\"band\" points=\"" << hi << lo << "\"/>";
  }
  for (size_t g = 0; g < series.size(); ++g) {
    o << "<polyline class=\"game\" stroke=\"" << kPalette[g % 10] << "\" points=\"";
    for (size_t i = 0; i < n; ++i) o << Num(X(series[g][i].minute)) << "," << Num(Y(c.value(series[g][i]))) << " ";
    o << "\"/>";
  }
  if (n > 0) {
    o << "<polyline class=\"median\" points=\"";
    for (size_t i = 0; i < n; ++i) {
      std::vector<double> at;
      // The median is taken afresh at each point, so the thick line may follow different games
      // along its way.
      for (auto& s : series) at.push_back(c.value(s[i]));
      o << Num(X(series[0][i].minute)) << "," << Num(Y(Median(at))) << " ";
    }
    o << "\"/>";
  }
  // Labels one under the other, so marks close together stay readable.
  for (size_t k = 0; k < marks.size(); ++k)
    o << "<line class=\"mark\" x1=\"" << Num(X(marks[k].second)) << "\" x2=\"" << Num(X(marks[k].second)) << "\" y1=\"" << kTop
      << "\" y2=\"" << kH - kBottom << "\"/><text class=\"ml\" x=\"" << Num(X(marks[k].second) + 3) << "\" y=\""
      << kTop + 10 + 11 * int(k) << "\">" << marks[k].first << "</text>";
  o << "<text x=\"" << kW - kRight << "\" y=\"" << kH - 2 << "\" class=\"xt\">game minutes</text></svg>";
  return o.str();
}

}  // namespace

// Curves and the closing table use the games resampled to the common grid. Milestones are looked
// up in the recorded samples instead, so their minutes are not rounded to the chart step.
std::string BalanceReportHtml(const std::vector<BalanceGame>& games, int minutes) {
  std::vector<std::vector<BalanceSample>> series;
  for (auto& g : games) series.push_back(Resample(g, kStep, minutes));
  const auto& milestones = BalanceMilestones();
  // Median minute of each milestone reached by at least half of the games.
  std::vector<std::pair<std::string, std::optional<double>>> medians;
  for (auto& m : milestones) {
    std::vector<double> at;
    for (auto& g : games)
      if (auto t = MinuteOf(m, g)) at.push_back(*t);
    // With five games, three that reached it are enough (6 >= 5) and two are not (4 < 5). An entry
    // is added either way, because the table below reads `medians` by milestone index.
    medians.push_back({m.name, at.size() * 2 >= games.size() && !at.empty() ? std::optional(Median(at)) : std::nullopt});
  }
  std::vector<std::pair<std::string, double>> marks;
  // Matched by the text of the name: renaming one of these in BalanceMilestones drops its dashed
  // line from the charts.
  for (auto& [name, t] : medians)
    if (t && (name == "first sale" || name == "first tool upgrade" || name == "first barn")) marks.push_back({name, *t});

  std::ostringstream o;
  o << "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>Mirelot pace: " << games.size() << " games, "
    << minutes << " minutes</title><style>"
    << "body{font:14px system-ui,sans-serif;margin:24px;color:#222;background:#fbfaf6}h1{font-size:20px}"
    << "h2{font-size:15px;margin:18px 0 4px}.charts{display:flex;flex-wrap:wrap;gap:8px 24px}"
    << "svg{background:#fff;border:1px solid #ddd}.grid{stroke:#eee}.ya{text-anchor:end;font-size:11px;fill:#666}"
    << ".xa{text-anchor:middle;font-size:11px;fill:#666}.xt{text-anchor:end;font-size:11px;fill:#999}"
    << ".band{fill:#4e79a7;opacity:.12}.game{fill:none;stroke-width:1.2;opacity:.6}"
    << ".median{fill:none;stroke:#222;stroke-width:2.4}.mark{stroke:#c33;stroke-dasharray:4 3}.ml{font-size:10px;fill:#c33}"
    << "table{border-collapse:collapse;margin-top:6px}td,th{border:1px solid #ddd;padding:3px 8px;text-align:right}"
    << "th:first-child,td:first-child{text-align:left}.none{color:#bbb}.key span{display:inline-block;width:14px;height:3px;"
    << "margin:0 4px 3px 10px;vertical-align:middle}</style></head><body>";
  o << "<h1>Pace of a first game</h1><p>" << games.size() << " bot games of " << minutes
    << " game minutes on different seeds. Thin lines: each game; thick line: the median; shaded: the spread from the "
       "lowest to the highest game. Dashed: the median minute of a first milestone.</p><p class=\"key\">";
  // The same index picks the colour here and in ChartSvg, which ties each seed to its line.
  for (size_t g = 0; g < games.size(); ++g)
    o << "<span style=\"background:" << kPalette[g % 10] << "\"></span>seed " << games[g].seed;
  o << "</p><div class=\"charts\">";
  // Titles go into the markup as they are, also inside a quoted attribute, so they must hold no
  // quotes or angle brackets.
  const std::vector<Chart> charts = {
      {"Coins in hand", [](const BalanceSample& s) { return s.coins; }},
      {"Lifetime coins", [](const BalanceSample& s) { return s.lifetime; }},
      {"Player level", [](const BalanceSample& s) { return double(s.level); }, true},
      {"Open plots", [](const BalanceSample& s) { return double(s.plots); }, true},
      {"Tool level", [](const BalanceSample& s) { return double(s.tool); }, true},
      {"Plorts sold", [](const BalanceSample& s) { return double(s.sold); }, true},
  };
  for (auto& c : charts) o << "<div><h2>" << c.title << "</h2>" << ChartSvg(c, series, minutes, marks) << "</div>";
  o << "</div><h2>First milestones (game minute)</h2><table><tr><th>milestone</th>";
  for (auto& g : games) o << "<th>seed " << g.seed << "</th>";
  o << "<th>median</th><th>spread</th></tr>";
  for (size_t i = 0; i < milestones.size(); ++i) {
    o << "<tr><td>" << milestones[i].name << "</td>";
    // Starting values that any real minute replaces; they are printed only when `reached` is above
    // zero.
    double lo = 1e300, hi = -1e300;
    int reached = 0;
    for (auto& g : games) {
      auto t = MinuteOf(milestones[i], g);
      if (t) {
        ++reached;
        lo = std::min(lo, *t);
        hi = std::max(hi, *t);
        o << "<td>" << Num(*t) << "</td>";
      } else {
        o << "<td class=\"none\">&ndash;</td>";
      }
    }
    auto& med = medians[i].second;
    // The two cells follow different rules. If two of five games reach a milestone, the median is
    // a dash, but the spread still shows their range with "(2 of 5)".
    o << "<td>" << (med ? Num(*med) : "&ndash;") << "</td><td>"
      << (reached ? Num(lo) + "&ndash;" + Num(hi) + (reached < int(games.size()) ? " (" + std::to_string(reached) + " of " +
                                                                                     std::to_string(games.size()) + ")"
                                                                                 : "")
                  : "not reached")
      << "</td></tr>";
  }
  o << "</table><h2>At the end</h2><table><tr><th>seed</th><th>coins</th><th>lifetime</th><th>level</th><th>open plots</th>"
       "<th>tool</th><th>workers</th><th>plorts sold</th></tr>";
  for (size_t g = 0; g < games.size(); ++g) {
    if (series[g].empty()) continue;
    // The last grid point carries the latest sample at or before the end of the run.
    const BalanceSample& e = series[g].back();
    o << "<tr><td>" << games[g].seed << "</td><td>" << Num(e.coins, 0) << "</td><td>" << Num(e.lifetime, 0) << "</td><td>"
      << e.level << "</td><td>" << e.plots << "</td><td>" << e.tool << "</td><td>" << e.workers << "</td><td>" << e.sold
      << "</td></tr>";
  }
  o << "</table></body></html>\n";
  return o.str();
}
