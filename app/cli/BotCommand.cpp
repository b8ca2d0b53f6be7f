// A headless player: it sees the game only through the automation commands' answers and acts only
// through them (taps, the stick, HUD buttons), the way a person with the phone would.
#include "app/cli/BotCommand.h"
#include "app/cli/BotMinigames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/cli/CliOptions.h"
#include "app/cli/RunCommand.h"
#include "app/common/Session.h"

using nlohmann::json;

namespace {

constexpr long kFramesPerMinute = 60 * 60;
constexpr float kPlot = 20;
// Lanes run this far from a plot's centre: clear of the corral, the market and the tool shop in
// the middle, and short of a closed neighbour's purchase volume at the edge.
constexpr float kLane = 6.5f;
const std::string kButtons = "PlayCanvas/playButtons/";

struct Plot {
  std::string id;
  float x = 0, z = 0;
  std::string status;
  float price = 0;
  int rock = 0;
};

struct Corral {
  std::string id;
  float x = 0, z = 0;
  std::string state;
  int kind = 0;
};

struct Market {
  std::string name;
  float x = 0, z = 0;
  std::vector<int> kinds;
};

struct Point {
  float x = 0, z = 0;
};

struct BarnSeen {
  std::string id;
  Point plot;
  int level = 0;
  float barnPrice = 0;
  std::vector<int> kinds, hired, stored, capacity;
  std::vector<float> workerPrice;
  std::set<std::string> workerFarms;  // the corrals its workers run
  int Stored() const {
    int n = 0;
    for (int k : stored) n += k;
    return n;
  }
};

// The member when it has the wanted type, else the fallback (roots answer null outside the ranch).
json Field(const json& j, const char* key, json fallback) {
  if (!j.is_object()) return fallback;
  auto it = j.find(key);
  return it != j.end() && it->type() == fallback.type() ? *it : fallback;
}

int GridKey(float x, float z) { return int(std::lround(x / kPlot)) * 1000 + int(std::lround(z / kPlot)); }

// "Market 20/-20" -> (20, -20).
bool PlotOfName(const std::string& name, Point& at) {
  auto space = name.rfind(' ');
  if (space == std::string::npos) return false;
  float x = 0, z = 0;
  if (std::sscanf(name.c_str() + space + 1, "%f/%f", &x, &z) != 2) return false;
  at = {x, z};
  return true;
}

class RanchBot {
 public:
  RanchBot(Session& s, int minutes, std::ostream& out, std::ostream* trace, BotWatch watch)
      : s_(s), out_(out), trace_(trace), watch_(std::move(watch)) {
    start_ = Frame();
    end_ = start_ + long(minutes) * kFramesPerMinute;
    nextReport_ = start_ + kFramesPerMinute;
  }

  void Play() {
    StartPlaying();
    while (!Over()) {
      long before = frame_;
      Decide();
      // Nothing to do this round: let the eggs hatch.
      if (frame_ == before) Run(60);
    }
  }

 private:
  Session& s_;
  std::ostream& out_;
  std::ostream* trace_;
  BotWatch watch_;
  long start_ = 0, end_ = 0, nextReport_ = 0, frame_ = 0;
  int minute_ = 0;
  long plortsSold_ = 0;
  std::vector<Plot> plots_;
  std::vector<Corral> corrals_;
  std::vector<Market> markets_;
  std::map<int, const Plot*> grid_;
  json gm_;
  std::string toolShop_;
  Point toolShopAt_;
  float toolPrice_ = 0;  // as the tool shop's panel last showed it; 0 before the first look
  json login_, chest_, missions_, fishing_, missionData_;
  long chestRest_ = 0;
  long fishRest_ = 0;  // no visit to the bridge before this frame (after one that could not start)  // no look at the free chest before this frame (after a video that did not pay)
  long lastReroll_ = -1;
  std::vector<BarnSeen> barns_;
  std::set<int> hatched_;
  long barnRest_ = 0;  // no visit to a barn before this frame
  json guide_;         // the tutorial guide while it leads (null once the tutorial is over)
  BotMinigames minigames_{[this](const json& c) { return Do(c); }};
  long minigameRest_ = 0;
  long missionRest_ = 0;  // no mission claim before this frame (one was refused)  // no walk to a special slime before this frame (one slipped away)
  json event_;         // the special event, as the state shows it
  long eventRest_ = 0;  // no fight before this frame (after one that could not start)

  // ------------------------------------------------------------------ commands

  json Do(const json& c) {
    json r = s_.Exec(c);
    if (trace_ && c.value("cmd", "") != "get" && c.value("cmd", "") != "state" && c.value("cmd", "") != "scene" &&
        !(c.value("cmd", "") == "frames"))
      *trace_ << "[" << frame_ << "] " << c.dump() << " -> " << r.dump().substr(0, 300) << "\n";
    if (r.contains("frame") && r["frame"].is_number()) frame_ = r["frame"].get<long>();
    return r;
  }
  json Get(const std::string& path) { return Do({{"cmd", "get"}, {"path", path}}).value("value", json()); }
  long Frame() {
    Do({{"cmd", "frames"}, {"n", 0}});
    return frame_;
  }
  bool Over() const { return frame_ >= end_ || s_.quitRequested(); }
  long Budget() const { return std::max(0L, std::min(nextReport_, end_) - frame_); }
  bool Click(const std::string& widget) { return Do({{"cmd", "click"}, {"widget", widget}}).value("ok", false); }
  bool ButtonShown(const std::string& name) {
    json b = Get("hud.buttons");
    return b.is_array() && std::find(b.begin(), b.end(), name) != b.end();
  }
  bool WidgetShown(const std::string& path) {
    json r = Do({{"cmd", "ui"}, {"widget", path}});
    return r.value("ok", false) && Field(r, "widget", json::object()).value("active", true);
  }
  bool PanelShown(const std::string& name) {
    json p = Get("hud.panels");
    return p.is_array() && std::find(p.begin(), p.end(), name) != p.end();
  }
  void Stick(float x, float z) { Do({{"cmd", "joystick"}, {"x", x}, {"y", z}}); }

  // Frames in slices that end on the minute marks, so each minute's line is written on time.
  void Run(long n) {
    while (n > 0 && !Over()) {
      long step = std::min(n, std::max(1L, Budget()));
      Do({{"cmd", "frames"}, {"n", step}});
      n -= step;
      Report();
    }
  }

  void Report() {
    while (frame_ >= nextReport_ && nextReport_ <= end_) {
      ++minute_;
      nextReport_ += kFramesPerMinute;
      Look();
      int open = 0;
      for (auto& p : plots_) open += p.status == "open";
      char line[200];
      int stored = 0, workers = 0;
      for (auto& b : barns_) {
        stored += b.Stored();
        for (int h : b.hired) workers += h > 0;
      }
      std::snprintf(line, sizeof line,
                    "minute %d: coins %.0f, lifetime %.0f, level %d, open plots %d, plorts sold this run %ld, barn plorts %d, workers %d",
                    minute_, gm_.value("playerCoin", 0.0), gm_.value("playerAllCoin", 0.0), gm_.value("playerLevel", 0), open,
                    plortsSold_, stored, workers);
      out_ << line << std::endl;
    }
  }

  // ------------------------------------------------------------------ what the player sees

  void Look() {
    json state = Field(Do({{"cmd", "state"}}), "state", json::object());
    if (watch_) watch_(frame_ - start_, state, plortsSold_);
    gm_ = Field(state, "GameManager", json::object());
    login_ = Field(state, "loginReward", json::object());
    chest_ = Field(state, "freeChest", json::object());
    missions_ = Field(state, "missions", json::object());
    fishing_ = Field(state, "fishing", json::object());
    missionData_ = Field(state, "MissionData", json::object());
    plots_.clear();
    for (auto& l : Field(state, "lands", json::array()))
      plots_.push_back({l.value("id", ""), l.value("x", 0.f), l.value("z", 0.f), l.value("status", ""),
                        l.value("currentPrice", 0.f), l.value("currentRock", 0)});
    grid_.clear();
    for (auto& p : plots_) grid_[GridKey(p.x, p.z)] = &p;
    corrals_.clear();
    json farms = Field(state, "farms", json::object());
    for (auto& [id, f] : farms.items()) {
      auto pos = f.value("position", json::array({0, 0, 0}));
      Corral c{id, pos[0].get<float>(), pos[2].get<float>(), f.value("farmStateName", ""), f.value("slimeType", 0)};
      if (IsOpen(c.x, c.z)) corrals_.push_back(c);
    }
    LookAtBarns(state);
    event_ = Field(state, "event", json::object());
    guide_ = Field(state, "TutorialGuide", json::object());
    if (guide_.empty()) guide_ = nullptr;
    markets_.clear();
    for (auto& m : Field(state, "markets", json::array())) {
      Market k;
      k.name = m.value("name", "");
      Point at;
      if (!m.value("active", false) || !PlotOfName(k.name, at)) continue;
      k.x = at.x;
      k.z = at.z;
      for (auto& id : m.value("slimeInfos", json::array())) k.kinds.push_back(id.get<int>());
      markets_.push_back(k);
    }
  }

  bool IsOpen(float x, float z) const {
    auto it = grid_.find(GridKey(x, z));
    return it != grid_.end() && it->second->status == "open";
  }
  int Plorts(int kind) const {
    auto pc = gm_.value("plortCount", json::array());
    return kind >= 0 && size_t(kind) < pc.size() ? pc[size_t(kind)].get<int>() : 0;
  }
  int PlortsFor(const Market& m) const {
    int n = 0;
    for (int k : m.kinds) n += Plorts(k);
    return n;
  }
  Point Position() {
    json p = Get("player.position");
    return p.is_array() ? Point{p[0].get<float>(), p[2].get<float>()} : Point{};
  }

  // ------------------------------------------------------------------ walking

  // Straight walk; false when it did not get there.
  bool WalkTo(Point to, float within = 0.6f, long limit = 900) {
    while (limit > 0 && !Over()) {
      long slice = std::min(limit, std::max(1L, Budget()));
      json r = Do({{"cmd", "walk_to"}, {"x", to.x}, {"z", to.z}, {"within", within}, {"timeout", slice}});
      Frame();
      Report();
      if (r.value("arrived", false)) return true;
      if (!r.value("ok", false)) return false;
      limit -= slice;
      if (AnswerRewardPanels()) continue;
    }
    return false;
  }

  // Open plots from `from` to `to`, by the grid's edges; empty when there is no way.
  std::vector<Point> Route(Point from, Point to) {
    int a = GridKey(from.x, from.z), b = GridKey(to.x, to.z);
    std::map<int, int> prev{{a, a}};
    std::deque<int> todo{a};
    while (!todo.empty() && !prev.count(b)) {
      int k = todo.front();
      todo.pop_front();
      for (int d : {1000, -1000, 1, -1}) {
        int n = k + d;
        auto it = grid_.find(n);
        if (prev.count(n) || it == grid_.end() || it->second->status != "open") continue;
        prev[n] = k;
        todo.push_back(n);
      }
    }
    std::vector<Point> plots;
    if (!prev.count(b)) return plots;
    for (int k = b;; k = prev[k]) {
      plots.push_back({grid_[k]->x, grid_[k]->z});
      if (k == a) break;
    }
    std::reverse(plots.begin(), plots.end());
    return plots;
  }

  // Walks along the lanes to `target`, a point on the open plot `plot` (or next to it).
  bool GoTo(Point plot, Point target, float within = 0.6f) {
    if (Over()) return false;
    Point pos = Position();
    Point here{std::round(pos.x / kPlot) * kPlot, std::round(pos.z / kPlot) * kPlot};
    if (!IsOpen(here.x, here.z)) return WalkTo(target, within);
    std::vector<Point> plots = Route(here, plot);
    if (plots.empty()) return false;
    // Already close and on the same plot: straight there.
    if (plots.size() == 1 && std::hypot(pos.x - target.x, pos.z - target.z) < 3) return WalkTo(target, within);
    float ox = pos.x >= here.x ? kLane : -kLane, oz = pos.z >= here.z ? kLane : -kLane;
    if (!WalkTo({here.x + ox, here.z + oz})) return false;
    for (size_t i = 1; i < plots.size(); ++i) {
      Point a = plots[i - 1], b = plots[i];
      float dx = (b.x - a.x) / kPlot, dz = (b.z - a.z) / kPlot;
      if (dx != 0 && ox != dx * kLane) {
        ox = dx * kLane;
        if (!WalkTo({a.x + ox, a.z + oz})) return false;
      }
      if (dz != 0 && oz != dz * kLane) {
        oz = dz * kLane;
        if (!WalkTo({a.x + ox, a.z + oz})) return false;
      }
      if (dx != 0) ox = -ox;
      if (dz != 0) oz = -oz;
      if (!WalkTo({b.x + ox, b.z + oz})) return false;
    }
    return WalkTo(target, within);
  }

  // ------------------------------------------------------------------ the game

  void StartPlaying() {
    // The loader's waits are game seconds; the bot looks for its end as a player sees it go.
    Do({{"cmd", "wait"}, {"path", "Intro"}, {"op", "absent"}, {"frames", 1800}});
    for (int i = 0; i < 20 && !Over(); ++i) {
      if (Get("GameManager.gameState") == "Playing" && !Get("player").is_null()) break;
      Do({{"cmd", "tap"}});
      Frame();
      Run(20);
    }
    Look();
    FindToolShop();
  }

  void FindToolShop() {
    if (!toolShop_.empty()) return;
    for (auto& o : Field(Do({{"cmd", "scene"}}), "objects", json::array())) {
      std::string name = o.value("name", "");
      if (name.rfind("ToolShop ", 0) == 0 && PlotOfName(name, toolShopAt_)) toolShop_ = name;
    }
  }

  bool ToolMaxed() const { return gm_.value("toolLevel", 0) >= 5; }
  bool ToolShopOpen() const { return !toolShop_.empty() && IsOpen(toolShopAt_.x, toolShopAt_.z); }
  // The next upgrade, once the panel has shown its price.
  bool ToolToBuy() const { return ToolShopOpen() && !ToolMaxed() && toolPrice_ > 0; }

  void Note(const std::string& what) {
    if (trace_) *trace_ << "[" << frame_ << "] -- " << what << "\n";
  }

  // A reward panel stops play until it is answered: a video is tried first (the offline game
  // has none), the offer refused once its refuse button shows; the carrot rain is always taken.
  bool AnswerRewardPanels() {
    auto open = [&](const char* name) {
      json shown = Get("hud.panels");
      return shown.is_array() && std::find(shown.begin(), shown.end(), name) != shown.end();
    };
    // A reroll offer that opened in its turn after the bot moved on holds every other panel back.
    if (open("rerollPanel") && Click("PlayCanvas/rerollPanel/closeRerollButton")) {
      Run(2);
      return true;
    }
    if (open("rainPanel")) {
      Click("PlayCanvas/rainPanel/rainButton");
      Run(5);
      return true;
    }
    for (const char* panel : {"giftPanel", "openLandPanel"}) {
      if (!open(panel)) continue;
      const std::string path = std::string("PlayCanvas/") + panel + "/";
      Click(path + "watchVideoButton");
      Run(10);
      for (int i = 0; i < 20 && open(panel) && !Click(path + "loseItButton") && !Over(); ++i) Run(10);
      Run(5);
      return true;
    }
    return false;
  }

  void Decide() {
    if (AnswerRewardPanels()) return;
    Look();
    if (trace_) {
      std::string states;
      for (auto& c : corrals_) states += c.id + "=" + c.state + " ";
      Note("coins " + gm_.value("playerCoin", json(0)).dump() + " corrals " + states);
    }
    if (ClosePanels() || ClaimLoginReward() || ClaimFreeChest() || ClaimMission()) return;
    if (PlayEvent() || ReturnHome() || TradeBricks()) return;
    if (guide_.is_object()) return FollowGuide();
    if (frame_ >= fishRest_ && Field(fishing_, "ready", false)) return Fish();
    if (PlayMinigames()) return;
    float coins = gm_.value("playerCoin", 0.f);
    if (ToolShopOpen() && !ToolMaxed() && toolPrice_ <= 0) return UpgradeTool();  // a first look at the price
    if (ToolToBuy() && coins > toolPrice_) return UpgradeTool();
    if (const BarnSeen* b = BarnToVisit()) return VisitBarn(*b);
    if (const Plot* p = PlotToBuy()) return Buy(*p);
    const Corral* work = NextCorral();
    const Market* market = BestMarket();
    int held = market ? PlortsFor(*market) : 0;
    // Sell when the corrals can wait, when a load is full, or when coins would open something.
    if (market && held > 0 && (!work || held >= 48 || coins < 20)) return Sell(*market);
    if (work) return Tend(*work);
    if (market && held > 0) return Sell(*market);
    WaitForEgg();
  }

  // ------------------------------------------------------------------ the special slimes

  // An open minigame is played out; a ready special slime on an open plot is walked up to.
  bool PlayMinigames() {
    if (minigames_.PlayOpen()) return true;
    if (frame_ < minigameRest_) return false;
    json m = Get("minigames");
    if (!m.is_object()) return false;
    for (const char* name : {"rock", "firefly", "bunny"}) {
      const json& j = m.value(name, json::object());
      if (!j.value("active", false) || !j.value("ready", false) || j.value("playing", false)) continue;
      const json& p = j["position"];
      Point at{p[0].get<float>(), p[2].get<float>()};
      Point plot{std::round(at.x / kPlot) * kPlot, std::round(at.z / kPlot) * kPlot};
      Note(std::string("to the ") + name + " slime");
      GoTo(plot, {at.x + 1.5f, at.z}, 1.0f);
      Run(5);
      if (minigames_.PlayOpen()) return true;
      // It walked off as the player came: another look a little later.
      minigameRest_ = frame_ + 600;
      return true;
    }
    return false;
  }

  // ------------------------------------------------------------------ the tutorial

  // While the guide leads, the bot goes where its arrow points, as a newcomer does: the plot it
  // names is bought, its corral tended, its marker walked into, its barn visited. Coins short of
  // the pointed plot are earned with what is open.
  void FollowGuide() {
    std::string target = guide_.value("target", json("")).is_string() ? guide_["target"].get<std::string>() : "";
    Note("guide " + guide_.value("step", "") + " -> " + target);
    Point at;
    if (target.rfind("Land ", 0) == 0 && PlotOfName(target, at)) {
      auto it = grid_.find(GridKey(at.x, at.z));
      if (it != grid_.end() && it->second->status == "forSale" && gm_.value("playerCoin", 0.f) >= it->second->price &&
          gm_.value("playerRock", 0) >= it->second->rock)
        return Buy(*it->second);
      return Earn();
    }
    if (target.rfind("Farm ", 0) == 0 && PlotOfName(target, at)) {
      for (auto& c : corrals_)
        if (GridKey(c.x, c.z) == GridKey(at.x, at.z)) {
          if (c.state == "Egg") return WaitForEgg();
          return Tend(c);
        }
      return Run(30);
    }
    if (target == "IndicatorShop" && guide_["targetPosition"].is_array()) {
      Point marker{guide_["targetPosition"][0].get<float>(), guide_["targetPosition"][2].get<float>()};
      Point plot{std::round(marker.x / kPlot) * kPlot, std::round(marker.z / kPlot) * kPlot};
      // The marker stands in the market's volume: the sale starts on the way in.
      const Market* here = nullptr;
      for (auto& m : markets_)
        if (GridKey(m.x, m.z) == GridKey(plot.x, plot.z)) here = &m;
      int before = here ? PlortsFor(*here) : 0;
      GoTo(plot, marker, 0.5f);
      Run(10);
      Look();
      for (auto& m : markets_)
        if (GridKey(m.x, m.z) == GridKey(plot.x, plot.z)) {
          plortsSold_ += std::max(0, before - PlortsFor(m));
          if (PlortsFor(m) > 0) return Sell(m);
        }
      return;
    }
    if (target.rfind("Barn ", 0) == 0 && PlotOfName(target, at)) return VisitTutorialBarn(at);
    // The arrow is away (an egg hatching) or points at nothing yet.
    Earn();
  }

  // Tend and sell with what is open, buying nothing.
  void Earn() {
    const Corral* work = NextCorral();
    const Market* market = BestMarket();
    if (market && PlortsFor(*market) > 0 && (!work || PlortsFor(*market) >= 48)) return Sell(*market);
    if (work) return Tend(*work);
    if (market && PlortsFor(*market) > 0) return Sell(*market);
    WaitForEgg();
  }

  // The tutorial's barn visit ends with the free hire the panel offers.
  void VisitTutorialBarn(Point plot) {
    const std::string panel = "PlayCanvas/barnPanel/";
    Point door{plot.x, plot.z - 2.5f};
    if (!GoTo(plot, door, 0.8f)) return Run(30);
    WalkTo({plot.x, plot.z + 1.f}, 0.5f);
    Run(130);
    if (!Click(panel + "card/freePanel")) Click(panel + "barnUI/closeButton");
    Run(5);
    // The hire leaves the panel up; every other panel would wait behind it.
    if (PanelShown("barnPanel")) Click(panel + "barnUI/closeButton");
    WalkTo(door);
    Look();
  }

  // A panel that opened by itself covers the screen the bot holds to hatch: closed once seen.
  bool ClosePanels() {
    bool closed = false;
    if (Field(missions_, "panelOpen", false) && !Field(missions_, "paying", false))
      closed |= Click("PlayCanvas/missionPanel/mission" + std::to_string(Field(missions_, "currentMission", 0).get<int>()) +
                      "/closeButton");
    if (Field(login_, "panelOpen", false) && !Field(login_, "ready", false))
      closed |= Click("PlayCanvas/loginRewardPanel/content/closeButton");
    // The rate prompt, a no-connection or no-video notice, a shop left open: closed as a player
    // short of time does; a first game's portrait chosen.
    json shown = Get("hud.panels");
    auto isShown = [&](const char* name) { return shown.is_array() && std::find(shown.begin(), shown.end(), name) != shown.end(); };
    for (const char* panel : {"ratePanel", "noWifiPanel", "noVideoPanel", "shopPanel"})
      if (isShown(panel)) closed |= Click(std::string("PlayCanvas/") + panel + "/closeButton");
    if (isShown("avatarSelectionPanel") && Click("PlayCanvas/avatarSelectionPanel/avatar0"))
      closed |= Click("PlayCanvas/avatarSelectionPanel/confirmButton");
    if (Field(Field(event_, "panel", json::object()), "open", false))
      closed |= Click("PlayCanvas/eventPanel/currentEvent/closeButton");
    if (closed) Run(2);
    return closed;
  }

  // The day's login reward, as soon as the button offers it.
  bool ClaimLoginReward() {
    if (!Field(login_, "ready", false) || !Field(login_, "buttonShown", false)) return false;
    Note("login reward");
    if (!Field(login_, "panelOpen", false)) Click("PlayCanvas/loginRewardButton");
    Run(2);
    Click("PlayCanvas/loginRewardPanel/content/receiveButton");
    Run(180);  // coins or gems fly in
    return true;
  }

  // The free chest when the shop button carries its icon: a rewarded video, then its coins.
  bool ClaimFreeChest() {
    if (frame_ < chestRest_ || !Field(chest_, "shopIcon", false)) return false;
    Note("free chest");
    Click("PlayCanvas/shopButton");
    Click("PlayCanvas/shopPanel/chestTab");  // the shop opens on the page last seen
    Run(3);
    double coins = Field(Get("GameManager"), "playerCoin", 0.0).get<double>();
    Click("PlayCanvas/shopPanel/tabs/chestPage/claimButton");
    for (int i = 0; i < 120 && Field(Get("freeChest"), "videoShowing", false); ++i) Run(30);
    Run(150);  // the coins fly in and the shop closes
    if (Field(Get("freeChest"), "onCooldown", false) == false ||
        Field(Get("GameManager"), "playerCoin", 0.0).get<double>() <= coins) {
      chestRest_ = frame_ + kFramesPerMinute;
      Click("PlayCanvas/shopPanel/closeButton");
      Run(2);
    }
    return true;
  }

  // The current mission's reward once its count is reached, from the mission panel.
  bool ClaimMission() {
    int current = Field(missions_, "currentMission", 0).get<int>();
    json infos = Field(missionData_, "missionInfos", json::array());
    if (!Field(missions_, "running", false) || current < 0 || size_t(current) >= infos.size()) return false;
    const json& m = infos[size_t(current)];
    if (frame_ < missionRest_ || m.value("isTake", true) || m.value("count", 0) < m.value("maxValue", 1) ||
        !Field(missions_, "buttonShown", false))
      return false;
    Note("mission reward");
    if (!Field(missions_, "panelOpen", false)) Click("PlayCanvas/missionButton");
    Run(2);
    const std::string page = "PlayCanvas/missionPanel/mission" + std::to_string(current) + "/";
    bool took = Click(page + "claimButton");
    Run(240);  // the coins and gems fly in
    if (Field(Get("missions"), "panelOpen", false)) Click(page + "closeButton");
    Run(2);
    // A claim the panel refused (its count is short of the goal the bot cannot see) waits a while
    // instead of taking every turn.
    json after = Field(Get("MissionData"), "missionInfos", json::array());
    if (size_t(current) < after.size() && !after[size_t(current)].value("isTake", false)) missionRest_ = frame_ + 3600;
    return took;
  }

  // ------------------------------------------------------------------ fishing

  // A visit to the bridge once it is ready: every fish of the school is reeled in by fast taps,
  // each cast after the first paid with rock while there is rock for it.
  void Fish() {
    json foot = Field(fishing_, "foot", json::array());
    json deck = Field(fishing_, "deck", json::array());
    // A visit that cannot start (no way there, the button not offered) waits a minute, so the
    // corrals are not left for the bridge.
    fishRest_ = frame_ + kFramesPerMinute;
    if (foot.size() < 2 || deck.size() < 2) return Run(30);
    Point footAt{foot[0].get<float>(), foot[1].get<float>()}, deckAt{deck[0].get<float>(), deck[1].get<float>()};
    // The open plot beside the bridge's foot, then along the deck.
    const Plot* beside = nullptr;
    float best = 1e9f;
    for (auto& p : plots_) {
      float d = std::hypot(p.x - footAt.x, p.z - footAt.z);
      if (p.status == "open" && d < best) {
        best = d;
        beside = &p;
      }
    }
    if (!beside || best > kPlot) return Run(30);
    Note("fishing");
    if (!GoTo({beside->x, beside->z}, footAt, 1.f) || !WalkTo(deckAt, 1.f)) return Run(30);
    Run(5);
    if (!Click("PlayCanvas/fishingButton")) return Run(30);
    fishRest_ = 0;
    for (int cast = 0; cast < 6 && !Over(); ++cast) {
      if (!Do({{"cmd", "wait"}, {"path", "fishing.hook.state"}, {"op", "equals"}, {"value", "FishBaited"}, {"frames", 900}})
               .value("met", false))
        break;
      for (int i = 0; i < 300 && Get("fishing.hook.state") == "FishBaited"; ++i) {
        Do({{"cmd", "tap"}});
        Run(4);
      }
      Do({{"cmd", "wait"}, {"path", "fishing.panel.offerShown"}, {"op", "equals"}, {"value", true}, {"frames", 240}});
      if (!Field(Get("fishing.panel"), "open", false)) break;  // the sixth fish closed the visit
      json gm = Get("GameManager");
      if (gm.value("playerRock", 0) < gm.value("playAgainGemsCount", 1) || !Click("PlayCanvas/fishingPanel/fishingAgainButton"))
        break;
    }
    if (Field(Get("fishing.panel"), "open", false)) Click("PlayCanvas/fishingPanel/closeFishingButton");
    Run(150);  // the catch flies to the counters
    Look();
  }

  // ------------------------------------------------------------------ the event

  // While an event runs: a free ticket, or three gems when there is no free one left, buys a
  // fight from the event panel; the fight is aimed at the boss with the stick until it ends.
  bool PlayEvent() {
    if (!Field(event_, "eventIsOpening", false) || frame_ < eventRest_ || !WidgetShown("PlayCanvas/eventButton")) return false;
    const int tickets = gm_.value("currentTicketInDay", 0), rock = gm_.value("playerRock", 0);
    if (tickets <= 0 && rock < 3) return false;
    Note(tickets > 0 ? "event fight (free ticket)" : "event fight (3 gems)");
    Click("PlayCanvas/eventButton");
    Run(2);
    Click("PlayCanvas/eventPanel/currentEvent/playButton");
    Run(2);
    if (tickets <= 0) {
      Click("PlayCanvas/eventPanel/getMoreTickets/gemTicketButton");
      Run(2);
    }
    if (Get("event.fight").is_null()) {
      Click("PlayCanvas/eventPanel/getMoreTickets/closeButton");
      Click("PlayCanvas/eventPanel/currentEvent/closeButton");
      eventRest_ = frame_ + kFramesPerMinute;
      return true;
    }
    Fight();
    return true;
  }

  void Fight() {
    Click("BossCanvas/getReadyPanel/card/readyButton");
    for (long waited = 0; waited < 3 * kFramesPerMinute && !Over(); waited += 5) {
      json f = Get("event.fight");
      if (!f.is_object() || Field(f, "endShown", false)) break;
      const float yaw = Field(f, "aimYawError", 0.0).get<float>(), pitch = Field(f, "aimPitchError", 0.0).get<float>();
      Stick(std::clamp(yaw / 8, -1.f, 1.f), std::clamp(-pitch / 8, -1.f, 1.f));
      Run(5);
    }
    Stick(0, 0);
    json f = Get("event.fight");
    Note(Field(f, "won", false) ? "fight won" : "fight lost");
    Run(150);  // the eggs pop in
    Click("BossCanvas/endFightPanel/goToFarmButton");
    Run(5);
    for (int i = 0; i < 10 && Get("GameManager.gameState") != "Playing" && !Over(); ++i) {
      Do({{"cmd", "tap"}});
      Run(10);
    }
    Look();
  }

  // The ranch is on the home island: from the event island (a fight ends there, a walk over the
  // portal's plot leads there) the bot walks back through its portal.
  bool ReturnHome() {
    if (Field(event_, "islandHere", json("Base")) != "EventIsland") return false;
    Note("home by the portal");
    Run(70);  // the portal there opens a second after an arrival
    WalkTo({0, -145}, 0.8f, 240);
    Run(3);
    Look();
    return true;
  }

  // Sixteen plorts of an event kind make bricks at the brick shop; at the goal it builds.
  bool TradeBricks() {
    const json plorts = gm_.value("plortCount", json::array());
    bool enough = false;
    for (size_t k = 11; k <= 14 && k < plorts.size(); ++k) enough = enough || plorts[k].get<int>() >= 16;
    const Point shop{-20, -20};
    if (!enough || !IsOpen(shop.x, shop.z) || Field(event_, "islandHere", json("Base")) != "Base") return false;
    Note("brick shop");
    GoTo(shop, shop, 1.5f);
    Run(3);
    const char* kinds[] = {"Air", "Earth", "Fire", "Ice"};
    for (int round = 0; round < 12; ++round) {
      bool traded = false;
      for (const char* k : kinds) traded |= Click(std::string("PlayCanvas/brickShopPanel/card/exchange") + k + "Button");
      if (Click("PlayCanvas/brickShopPanel/card/buildButton")) {
        Note("monument built");
        Run(10 * 60);
        break;
      }
      Run(2);
      if (!traded) break;
    }
    Click("PlayCanvas/brickShopPanel/card/closeButton");
    Run(2);
    WalkTo({shop.x + 8, shop.z});
    return true;
  }

  // The cheapest plot for sale that the coins and rock cover; a plot dearer than the next tool
  // upgrade waits, so the coins pile up for whichever goal is nearer.
  const Plot* PlotToBuy() const {
    float coins = gm_.value("playerCoin", 0.f);
    int rock = gm_.value("playerRock", 0);
    const Plot* best = nullptr;
    for (auto& p : plots_) {
      if (p.status != "forSale" || p.price > coins || p.rock > rock) continue;
      if (ToolToBuy() && p.price > toolPrice_) continue;
      if (!best || p.price < best->price) best = &p;
    }
    return best;
  }

  void Buy(const Plot& plot) {
    Point target{plot.x, plot.z};
    std::string id = plot.id;
    // Stand on the open neighbour's edge, inside the plot's purchase volume.
    for (auto [dx, dz] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
      Point n{target.x + dx * kPlot, target.z + dz * kPlot};
      if (!IsOpen(n.x, n.z)) continue;
      Point edge{n.x - dx * (kPlot / 2 - 1.2f), n.z - dz * (kPlot / 2 - 1.2f)};
      if (!GoTo(n, edge, 1.0f)) continue;
      for (int i = 0; i < 30 && !Over(); ++i) {
        Run(10);
        if (Get("player.isBuyingLandByCoin") == false && Get("player.isBuyingLandByRock") == false) break;
      }
      Run(150);  // the plot grows and its rock flies in
      Look();
      FindToolShop();
      return;
    }
    Run(30);
  }

  void UpgradeTool() {
    if (!GoTo(toolShopAt_, toolShopAt_, 0.8f)) return Run(30);
    Run(10);
    if (toolPrice_ > 0 && gm_.value("playerCoin", 0.f) > toolPrice_) Click("PlayCanvas/toolShopPanel/upgradeButton");
    Run(20);
    json price = Get("hud.toolPrice");
    if (price.is_number()) toolPrice_ = price.get<float>();
    Click("PlayCanvas/toolShopPanel/closeButton");
    Run(5);
    // Out of the door, so the panel does not come back at once.
    WalkTo({toolShopAt_.x + kLane, toolShopAt_.z - kLane});
  }

  const Market* BestMarket() {
    const Market* best = nullptr;
    int most = 0;
    for (auto& m : markets_) {
      int n = PlortsFor(m);
      if (n > most) {
        most = n;
        best = &m;
      }
    }
    return best;
  }

  void Sell(const Market& m) {
    Point at{m.x, m.z};
    int before = PlortsFor(m);
    if (!GoTo(at, at, 0.8f)) return Run(30);
    for (int i = 0; i < 40 && !Over(); ++i) {
      Run(15);
      Look();
      if (PlortsFor(m) == 0) break;
    }
    Run(90);  // the last plorts fly in and pay
    Look();
    plortsSold_ += std::max(0, before - PlortsFor(m));
  }

  // The corral that can use the player now (an egg hatching by itself cannot), the nearest one
  // unless a dearer kind is worth the walk: kinds further up the reroll ladder sell for more.
  const Corral* NextCorral() {
    static const int ladder[] = {0, 1, 2, 5, 6};
    Point pos = Position();
    const Corral* best = nullptr;
    float bestD = 1e9f;
    for (auto& c : corrals_) {
      if (c.state == "Egg" || c.state == "TutorialReroll" || RunByWorker(c.id)) continue;
      // An event kind's corral waits for an egg from the boss fight.
      if (IsEventKind(c.kind) && (c.state == "ReadyHatch" || c.state == "NoEgg") && EventEggs(c.kind) <= 0) continue;
      int rank = int(std::find(std::begin(ladder), std::end(ladder), c.kind) - std::begin(ladder)) % 5;
      float d = std::hypot(c.x - pos.x, c.z - pos.z) - 12.f * float(rank);
      // The fight's eggs belong to this event only: they go into their corrals first.
      if (IsEventKind(c.kind) && (c.state == "ReadyHatch" || c.state == "NoEgg")) d -= 80.f;
      if (d < bestD) {
        bestD = d;
        best = &c;
      }
    }
    return best;
  }

  std::string StateOf(const std::string& id) {
    json v = Get("farms." + id + ".farmStateName");
    return v.is_string() ? v.get<std::string>() : "";
  }

  void Tend(const Corral& corral) {
    Corral c = corral;
    Point centre{c.x, c.z};
    if (!GoTo(centre, {c.x, c.z - 3.5f}, 0.6f)) return Run(30);
    Run(3);
    std::string state = StateOf(c.id);
    Note("tend " + c.id + " " + state);
    if (state == "ReadyHatch") {
      Hatch(c);
      state = StateOf(c.id);
    }
    if (state == "OneSlime" || state == "FourSlimes") {
      Feed(c);
      state = StateOf(c.id);
    }
    if (state == "Plort") {
      Vacuum(c);
      state = StateOf(c.id);
    }
    if (state == "TutorialReroll") return TutorialReroll(c);
    if (state == "NoEgg" && IsEventKind(c.kind)) {
      Run(5);
      Note("event egg into " + c.id);
      Click(kButtons + EggButton("place", c.kind));
      Run(5);
      return;
    }
    if (state == "NoEgg") {
      Run(5);
      if (WantsReroll(c) && Reroll(c)) return;
      if (ButtonShown("placeEggButton")) Click(kButtons + "placeEggButton");
      Run(5);
    }
  }

  // Rock that no plot for sale is waiting for.
  int SpareRock() const {
    int rock = gm_.value("playerRock", 0), reserve = 0;
    for (auto& p : plots_)
      if (p.status == "forSale") reserve = reserve == 0 ? p.rock : std::min(reserve, p.rock);
    return rock - reserve;
  }

  // Now and then, with rock to spare, an empty corral trades its egg for a chance at the next kind
  // of the ladder, when an open market buys that kind.
  bool WantsReroll(const Corral& c) {
    static const int ladder[] = {0, 1, 2, 5, 6};
    if (!ButtonShown("rerollEggButton") || SpareRock() < 1) return false;
    if (lastReroll_ >= 0 && frame_ - lastReroll_ < kFramesPerMinute * 3 / 2) return false;
    auto at = std::find(std::begin(ladder), std::end(ladder), c.kind);
    if (at == std::end(ladder) || at + 1 == std::end(ladder)) return false;
    for (auto& m : markets_)
      if (std::find(m.kinds.begin(), m.kinds.end(), *(at + 1)) != m.kinds.end()) return true;
    return false;
  }

  // Opens the offer, pays when the price is covered, and holds the screen until the egg hatches;
  // false when it closed the offer instead (the corral still wants its egg).
  bool Reroll(const Corral& c) {
    const std::string panel = "PlayCanvas/rerollPanel/";
    if (!Click(kButtons + "rerollEggButton")) return false;
    Run(3);
    json price = Do({{"cmd", "text"}, {"widget", panel + "rerollButtonImage/priceRock"}}).value("text", json(""));
    int cost = price.is_string() && !price.get<std::string>().empty() ? std::atoi(price.get<std::string>().c_str()) : 99;
    Note("reroll " + c.id + " kind " + std::to_string(c.kind) + " for " + std::to_string(cost) + " rock");
    if (cost > SpareRock() || !Click(panel + "rerollButtonImage") || Get("GameManager.gameState") != "Hatch") {
      Click(panel + "closeRerollButton");
      Run(5);
      return false;
    }
    lastReroll_ = frame_;
    Do({{"cmd", "pointer"}, {"x", 540}, {"y", 1200}, {"down", true}});  // hold the screen
    for (int i = 0; i < 90 && !Over() && StateOf(c.id) != "OneSlime"; ++i) Run(10);
    Do({{"cmd", "pointer"}, {"x", 540}, {"y", 1200}, {"down", false}});
    Run(150);  // the camera comes back and the feed button shows
    Note("rerolled " + c.id + " into kind " + Get("farms." + c.id + ".slimeType").dump());
    return true;
  }

  // The tutorial's reroll: its panel's button opens the offer, which cannot be closed.
  void TutorialReroll(const Corral& c) {
    if (!PanelShown("rerollPanel") && !Click("PlayCanvas/tutorialRerollPanel/rerollButton")) {
      // Step out and back in: the corral offers its reroll again.
      WalkTo({c.x, c.z - 5.5f}, 0.4f);
      WalkTo({c.x, c.z - 3.5f}, 0.4f);
      Run(5);
    }
    if (!PanelShown("rerollPanel")) return Run(30);
    Run(3);
    if (!Click("PlayCanvas/rerollPanel/rerollButtonImage") || Get("GameManager.gameState") != "Hatch") return Run(60);
    Do({{"cmd", "pointer"}, {"x", 540}, {"y", 1200}, {"down", true}});  // hold the screen
    for (int i = 0; i < 90 && !Over() && StateOf(c.id) != "OneSlime"; ++i) Run(10);
    Do({{"cmd", "pointer"}, {"x", 540}, {"y", 1200}, {"down", false}});
    Run(150);
  }

  // The event kinds (air, earth, fire, ice) have buttons of their own that spend the fight's eggs.
  static bool IsEventKind(int kind) { return kind >= 11 && kind <= 14; }
  int EventEggs(int kind) const {
    auto eggs = gm_.value("eggCount", json::array());
    return size_t(kind) < eggs.size() ? eggs[size_t(kind)].get<int>() : 0;
  }
  static std::string EggButton(const std::string& verb, int kind) {
    static const char* names[] = {"Air", "Earth", "Fire", "Ice"};
    return IsEventKind(kind) ? verb + names[kind - 11] + "EggButton" : verb + "EggButton";
  }

  void Hatch(const Corral& c) {
    const std::string button = EggButton("hatch", c.kind);
    if (!ButtonShown(button)) {
      // Step out and back in so the corral offers its action.
      WalkTo({c.x, c.z - 5.5f}, 0.4f);
      WalkTo({c.x, c.z - 3.5f}, 0.4f);
    }
    if (IsEventKind(c.kind)) Note("hatch an event egg in " + c.id);
    if (!Click(kButtons + button)) return;
    Do({{"cmd", "pointer"}, {"x", 540}, {"y", 1200}, {"down", true}});  // hold the screen
    for (int i = 0; i < 90 && !Over() && StateOf(c.id) != "OneSlime"; ++i) Run(10);
    Do({{"cmd", "pointer"}, {"x", 540}, {"y", 1200}, {"down", false}});
    Run(150);  // the camera comes back and the feed button shows
  }

  struct SlimeSeen {
    Point at;
    bool big = false;
  };

  // The corral's slimes, from what is drawn.
  std::vector<SlimeSeen> Slimes(const Corral& c) {
    std::vector<SlimeSeen> out;
    for (auto& o : Field(Do({{"cmd", "scene"}}), "objects", json::array())) {
      std::string name = o.value("name", "");
      bool big = name.rfind("Slime1_", 0) == 0;
      if (!big && name.rfind("Slime4_", 0) != 0) continue;
      auto p = o.value("position", json::array({0, 0, 0}));
      Point at{p[0].get<float>(), p[2].get<float>()};
      if (std::fabs(at.x - c.x) < 3.2f && std::fabs(at.z - c.z) < 3.2f) out.push_back({at, big});
    }
    return out;
  }

  // Turns on the spot to face `at`: a touch of the stick inside its dead zone turns the player
  // without a step.
  void Face(Point at, int frames) {
    Point p = Position();
    float dx = at.x - p.x, dz = at.z - p.z, len = std::max(0.01f, std::hypot(dx, dz));
    Stick(dx / len * 0.15f, dz / len * 0.15f);
    Run(frames);
    Stick(0, 0);
  }

  // Carrots leave the gun level at the hip and drop; a slime draws in those passing near it, so it
  // is hit from beside it to across the pen, best from about three units. The player takes the
  // side of the pen that gives that distance, staying inside the corral's volume, and turns to it.
  void Feed(const Corral& c) {
    // Rounds spent on the slime now aimed at, by side: a side that did not work is tried last.
    Point lastTarget{1e9f, 1e9f};
    int tries[4] = {0, 0, 0, 0};
    for (int round = 0; round < 60 && !Over(); ++round) {
      std::string state = StateOf(c.id);
      if (state != "OneSlime" && state != "FourSlimes") return;
      std::vector<SlimeSeen> slimes = Slimes(c);
      if (slimes.empty()) {
        Run(30);
        continue;
      }
      SlimeSeen target = slimes.front();
      const float side = 3.2f, ideal = 3.0f;
      Point t = target.at;
      Point sides[4] = {{t.x, c.z - side}, {t.x, c.z + side}, {c.x - side, t.z}, {c.x + side, t.z}};
      if (std::hypot(t.x - lastTarget.x, t.z - lastTarget.z) > 0.5f) std::fill(std::begin(tries), std::end(tries), 0);
      lastTarget = t;
      Point stand = sides[0], me = Position();
      float bestErr = 1e9f;
      int chosen = 0;
      for (int i = 0; i < 4; ++i) {
        const Point& p = sides[i];
        // Close to the ideal range, and not a long walk round the pen at half speed.
        float err = std::fabs(std::hypot(p.x - t.x, p.z - t.z) - ideal) + 0.15f * std::hypot(p.x - me.x, p.z - me.z) +
                    3.f * float(tries[i] / 2);
        if (err < bestErr) {
          bestErr = err;
          stand = p;
          chosen = i;
        }
      }
      ++tries[chosen];
      float dx = t.x - stand.x, dz = t.z - stand.z, len = std::max(0.01f, std::hypot(dx, dz));
      // The gun sits a little right of the body.
      stand.x -= dz / len * 0.3f;
      stand.z += dx / len * 0.3f;
      if (trace_)
        Note("feed " + std::to_string(slimes.size()) + (target.big ? " big" : " small") + " at " + std::to_string(t.x) + "," +
             std::to_string(t.z) + " from " + std::to_string(stand.x) + "," + std::to_string(stand.z));
      WalkTo(stand, 0.25f, 300);
      Face(t, 40);
      if (ButtonShown("shotButton")) Click(kButtons + "shotButton");
      Run(60);
    }
  }

  // The gun's whirl reaches about five units ahead: from the middle of the south fence and then of
  // the north one, facing the pen, it covers all of it.
  void Vacuum(const Corral& c) {
    if (!ButtonShown("vacuumButton")) return;
    Click(kButtons + "vacuumButton");
    for (int n = 0; n < 8 && !Over(); ++n) {
      float side = n % 2 == 0 ? -3.6f : 3.6f;
      WalkTo({c.x, c.z + side}, 0.4f, 300);
      Face({c.x, c.z}, 30);
      for (int i = 0; i < 6 && StateOf(c.id) == "Plort"; ++i) Run(15);
      if (StateOf(c.id) != "Plort") {
        Run(5);
        return;
      }
      if (Get("player.state") != "vacuum" && ButtonShown("vacuumButton")) Click(kButtons + "vacuumButton");
    }
  }

  // ------------------------------------------------------------------ barns

  void LookAtBarns(const json& state) {
    hatched_.clear();
    json kinds = Field(Field(state, "SlimeData", json::object()), "slimeInfos", json::array());
    for (auto& k : kinds)
      if (k.value("isHatched", false)) hatched_.insert(k.value("sId", -1));
    barns_.clear();
    json barns = Field(state, "barns", json::object());
    for (auto& [id, b] : barns.items()) {
      if (id == "panel" || !b.is_object() || !b.value("active", false)) continue;
      BarnSeen k;
      k.id = id;
      if (!PlotOfName(b.value("name", ""), k.plot)) continue;
      k.level = b.value("barnLevel", 0);
      k.barnPrice = b.value("barnPrice", 0.f);
      k.kinds = b.value("slimeInfos", std::vector<int>{});
      k.hired = b.value("levelWorker", std::vector<int>{});
      k.stored = b.value("plortInBarn", std::vector<int>{});
      k.capacity = b.value("capacity", std::vector<int>{});
      k.workerPrice = b.value("workerPrice", std::vector<float>{});
      for (auto& w : Field(b, "workers", json::array()))
        if (w.value("active", false) && !w.value("farm", "").empty()) k.workerFarms.insert(w.value("farm", ""));
      barns_.push_back(std::move(k));
    }
  }

  bool RunByWorker(const std::string& corral) const {
    for (auto& b : barns_)
      if (b.workerFarms.count(corral)) return true;
    return false;
  }
  bool HasCorralOf(int kind) const {
    for (auto& c : corrals_)
      if (c.kind == kind) return true;
    return false;
  }
  // Worker i is worth hiring: its kind has hatched and has an open corral to run.
  bool WantsHire(const BarnSeen& b, size_t i) const {
    return i < b.hired.size() && i < b.kinds.size() && i < b.workerPrice.size() && b.hired[i] == 0 &&
           hatched_.count(b.kinds[i]) && HasCorralOf(b.kinds[i]) && gm_.value("playerCoin", 0.f) > b.workerPrice[i];
  }
  // More room is worth it once a kind fills up and the coins cover it with a quarter to spare.
  bool WantsRoom(const BarnSeen& b) const {
    if (b.level >= 20 || gm_.value("playerCoin", 0.f) <= 1.25f * b.barnPrice) return false;
    for (size_t i = 0; i < b.stored.size() && i < b.capacity.size() && i < b.hired.size(); ++i)
      if (b.hired[i] > 0 && b.stored[i] * 10 >= b.capacity[i] * 8) return true;
    return false;
  }
  const BarnSeen* BarnToVisit() const {
    if (frame_ < barnRest_) return nullptr;
    for (auto& b : barns_) {
      bool full = false;
      for (size_t i = 0; i < b.stored.size() && i < b.capacity.size(); ++i) full = full || (b.capacity[i] > 0 && b.stored[i] >= b.capacity[i]);
      bool hire = false;
      for (size_t i = 0; i < b.kinds.size(); ++i) hire = hire || WantsHire(b, i);
      if (hire || WantsRoom(b) || full || b.Stored() >= 40) return &b;
    }
    return nullptr;
  }

  // Walks in through the doors (collecting what is stored), buys at the panel, and walks out.
  void VisitBarn(const BarnSeen& seen) {
    BarnSeen b = seen;
    const std::string panel = "PlayCanvas/barnPanel/";
    Point door{b.plot.x, b.plot.z - 2.5f};
    barnRest_ = frame_ + 30 * 60;  // whatever happens, the corrals come first for a while
    if (!GoTo(b.plot, door, 0.8f)) return Run(30);
    WalkTo({b.plot.x, b.plot.z + 1.f}, 0.5f);
    Run(10);
    Note("barn " + b.id + " stored " + std::to_string(b.Stored()));
    if (Get("barns." + b.id + ".panelOpen") == true) {
      for (size_t i = 0; i < b.kinds.size(); ++i)
        if (WantsHire(b, i)) {
          Click(panel + "card/workerRow" + std::to_string(i) + "/upgradeWorkerButton");
          Run(3);
          Look();
        }
      if (WantsRoom(b)) Click(panel + "card/barnRow/upgradeBarnButton");
      Run(130);  // what was collected flies to the player before the panel can be closed
      Click(panel + "barnUI/closeButton");
      Run(5);
    }
    WalkTo(door);
    Look();
  }

  void WaitForEgg() {
    Point pos = Position();
    for (auto& c : corrals_)
      if (c.state == "Egg") {
        if (std::hypot(c.x - pos.x, c.z - pos.z) > 6) GoTo({c.x, c.z}, {c.x, c.z - 3.5f});
        break;
      }
    Run(60);
  }
};

}  // namespace

// A day of play; far longer runs are mistakes, and they would run for hours.
constexpr int kMaxBotMinutes = 24 * 60;

void PlayRanch(Session& session, int minutes, std::ostream& out, std::ostream* trace, BotWatch watch) {
  RanchBot(session, minutes, out, trace, std::move(watch)).Play();
}

int BotCommand(const std::vector<std::string>& args) {
  Session::Options options;
  int minutes = 0;
  bool trace = false;
  CliOptions cli("bot", "A headless player plays a new game (or the one saved in --data-dir) for M game minutes, "
                        "one progress line per minute, then quits (saving).");
  cli.Whole("--minutes", "M", 0, kMaxBotMinutes, minutes, "game minutes to play")
      .Required()
      .Text("--data-dir", "DIR", options.dataDir, "folder of the save and the preferences (default: in memory)")
      .Whole<uint64_t>("--seed", "N", 0, UINT64_MAX, options.seed, "seed of the game's random source");
  // A game coming back on another day, with its services (remote configuration, rewarded videos).
  AddClockOption(cli, options.clock);
  AddServicesOption(cli, options.servicesUrl);
  cli.Flag("--trace", trace, "every command and answer on stderr");
  std::string record;
  AddRecordOptions(cli, record, options);
  if (auto code = cli.Parse(args)) return *code;
  if (!options.dataDir.empty())
    if (std::string problem = DataDirProblem(options.dataDir); !problem.empty()) return cli.Refuse(problem);
  options.record = !record.empty();
  Session session(options);
  PlayRanch(session, minutes, std::cout, trace ? &std::cerr : nullptr);
  session.Exec({{"cmd", "quit"}});
  if (!record.empty() && !WriteRecording(session, record)) return 1;
  return 0;
}
