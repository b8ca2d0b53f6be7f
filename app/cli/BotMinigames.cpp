#include "app/cli/BotMinigames.h"

#include <algorithm>
#include <cmath>

using nlohmann::json;

namespace {
const char* PanelOf(const std::string& game) {
  return game == "rock" ? "PlayCanvas/rockPanel/" : game == "firefly" ? "PlayCanvas/fireflyPanel/" : "PlayCanvas/bunnyPanel/";
}
float At(const json& v, int i) { return v.is_array() && v.size() > size_t(i) ? v[size_t(i)].get<float>() : 0.f; }
// A widget's screen rectangle [x, y, w, h], or empty.
json RectOf(const json& ui) { return ui.contains("widget") ? ui["widget"].value("rect", json()) : json(); }
}  // namespace

json BotMinigames::Get(const std::string& path) { return exec_({{"cmd", "get"}, {"path", path}}).value("value", json()); }
void BotMinigames::Frames(int n) { exec_({{"cmd", "frames"}, {"n", n}}); }
bool BotMinigames::Click(const std::string& widget) { return exec_({{"cmd", "click"}, {"widget", widget}}).value("ok", false); }
void BotMinigames::Pointer(float x, float y, bool down, int id) {
  exec_({{"cmd", "pointer"}, {"x", x}, {"y", y}, {"down", down}, {"id", id}});
}

bool BotMinigames::PlayOpen() {
  json open = Get("minigames.open");
  if (!open.is_string()) return false;
  const std::string game = open.get<std::string>();
  const std::string panel = PanelOf(game);
  for (int round = 0; round < 2; ++round) {
    if (!Round(game)) break;
    if (Get("minigames.open").is_null()) {
      ++finished;
      return true;  // the extra play's end closes the minigame
    }
    if (round > 0) break;
    const int rock = Get("GameManager.playerRock").get<int>();
    const int price = Get("GameManager.playAgainGemsCount").get<int>();
    bool paid = false;
    if (rock >= price) {
      paid = Click(panel + "againButton");
    } else if (Click(panel + "againVideoButton")) {
      // A video plays for its length; the offline game has none and says so.
      for (int i = 0; i < 60 && Get("minigames.videoShowing") == true; ++i) Frames(30);
      Frames(2);
      paid = !Get("minigames.offer").get<bool>();
      Click("PlayCanvas/noVideoPanel/closeButton");
    }
    if (!paid) break;
    ++extraPlays;
    Frames(3);
  }
  Click(panel + "closeButton");
  Frames(40);
  ++finished;
  return true;
}

bool BotMinigames::Round(const std::string& game) {
  if (game == "firefly") Click("PlayCanvas/fireflyPanel/shotFireflyButton");
  // A round takes seconds of play; this bounds one that cannot end (nothing to catch).
  for (int step = 0; step < 2400; ++step) {
    json m = Get("minigames");
    if (!m.is_object() || m["open"].is_null() || m.value("offer", false)) break;
    if (game == "rock") TapRock();
    else if (game == "firefly") AimFirefly();
    else SwipeBunny();
  }
  if (aiming_) Pointer(0, 0, false, 1);
  if (swiping_) Pointer(swipeX_, 0, false, 0);
  aiming_ = swiping_ = false;
  Frames(2);
  json m = Get("minigames");
  return m.is_object() && (m["open"].is_null() || m.value("offer", false));
}

void BotMinigames::TapRock() {
  // Anywhere on the screen hits it; the middle keeps clear of the buttons.
  exec_({{"cmd", "tap"}});
}

void BotMinigames::AimFirefly() {
  json f = Get("minigames.firefly");
  json stick = RectOf(exec_({{"cmd", "ui"}, {"widget", "PlayCanvas/fireflyPanel/fireflyJoystick"}}));
  if (!f.is_object() || !f.contains("firefly") || !f.contains("muzzle") || !f.contains("aimOrigin") || !stick.is_array()) {
    Frames(1);
    return;
  }
  // The cross-hair on the line from the muzzle to the firefly, at the cross-hair's depth.
  const json &m = f["muzzle"], &t = f["firefly"], &o = f["aimOrigin"];
  const float k = std::clamp((At(o, 2) - At(m, 2)) / std::max(0.01f, At(t, 2) - At(m, 2)), 0.f, 1.f);
  const float h = std::clamp((At(m, 0) + (At(t, 0) - At(m, 0)) * k - At(o, 0)) / At(f["reach"], 0), -1.f, 1.f);
  const float v = std::clamp((At(m, 1) + (At(t, 1) - At(m, 1)) * k - At(o, 1)) / At(f["reach"], 1), -1.f, 1.f);
  const float cx = At(stick, 0) + At(stick, 2) / 2, cy = At(stick, 1) + At(stick, 3) / 2;
  const float r = std::min(At(stick, 2), At(stick, 3)) / 2;
  if (!aiming_) {
    Pointer(cx, cy, true, 1);
    Frames(1);
    aiming_ = true;
  }
  Pointer(cx + h * r, cy - v * r, true, 1);
  Frames(2);
}

void BotMinigames::SwipeBunny() {
  json b = Get("minigames.bunny");
  if (!b.is_object() || b["nextCarrot"].is_null() || !b.contains("swipe")) {
    Frames(1);
    return;
  }
  const json& s = b["swipe"];
  const float width = s.value("width", 1080.f), sensitive = std::max(0.1f, s.value("sensitive", 6.f));
  // The body sits at minus the offset: slide it under the carrot falling lowest.
  const float want = -(At(b["nextCarrot"], 0) - At(b["position"], 0));
  const float dx = std::clamp(2 * (want - s.value("offsetX", 0.f)) * width / sensitive, -200.f, 200.f);
  const float y = 900;
  if (!swiping_ || swipeX_ + dx < 20 || swipeX_ + dx > width - 20) {
    if (swiping_) {
      Pointer(swipeX_, y, false, 0);
      Frames(1);
    }
    swipeX_ = width / 2;
    Pointer(swipeX_, y, true, 0);
    Frames(1);
    swiping_ = true;
  }
  swipeX_ += dx;
  Pointer(swipeX_, y, true, 0);
  Frames(1);
}
