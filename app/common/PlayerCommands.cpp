// Automation of the player, the lands, the markets, the HUD and the camera: their state roots and
// the walk_to / teleport commands.
#include <algorithm>
#include "engine/ui/PanelKit.h"
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/Session.h"
#include "app/common/StatePaths.h"
#include "engine/camera/CameraRig.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameController.h"
#include "game/core/GameEnums.h"
#include "game/core/GameManager.h"
#include "game/core/GameFloat.h"
#include "game/player/CameraController.h"
#include "game/player/CharacterBoy.h"
#include "game/player/PlayerCollision.h"
#include "game/player/PlayerController.h"
#include "game/ranch/Farm.h"
#include "game/ranch/Land.h"
#include "game/ranch/Shop.h"
#include "game/ui/PlayCanvas.h"
#include "game/ui/ToolShopUI.h"

using nlohmann::json;

namespace {

// Scene names hold '/', so they are matched whole rather than as paths.
eng::GameObject* FindNamed(eng::World& w, const std::string& name) {
  // With several objects of one name the first in the world's order wins. Destroyed objects can
  // still be in the list and are passed over.
  for (auto* o : w.Objects())
    if (o->name == name && !o->destroyed()) return o;
  return nullptr;
}

// Places on the ground: far beyond the island, but never so far that float steps stop moving.
constexpr double kFarUnits = 1e5;

PlayerController* ThePlayer(eng::World& w) { return w.FindObjectOfType<PlayerController>(true); }

// The loader runs for some game seconds before the play scene (and its player) exists.
json NoPlayer(eng::World& w) {
  std::string scene = w.activeSceneName();
  return Fail("no player in this scene (" + scene + ")" +
              (scene == "Intro" ? R"(; the play scene follows the loader: {"cmd":"wait","path":"Intro","op":"absent"})" : ""));
}

json V3(eng::Vec3 v) { return json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}); }

// The order decides: a toss wins even while the gun is held. With the gun held, only a gun showing
// its shot colour reads "shot"; a missing character or gun reads "vacuum".
std::string ActionOf(const PlayerController& p) {
  if (p.isToss) return "toss";
  if (!p.isHoldGun) return "walk";
  if (p.characterBoy && p.characterBoy->gun && p.characterBoy->gun->currentMaterial == p.characterBoy->gun->shotColor) return "shot";
  return "vacuum";
}

json PlayerState(eng::World& w) {
  PlayerController* p = ThePlayer(w);
  if (!p) return nullptr;
  json j{{"position", V3(p->transform().position())},
         {"state", ActionOf(*p)},
         {"speed", FloatJson(p->speed)},
         {"canMove", p->canMove},
         {"isHoldGun", p->isHoldGun},
         {"isToss", p->isToss},
         {"animSpeed", FloatJson(p->animSpeed)},
         {"carrotsSpawned", p->carrotsSpawned},
         {"carrotsWithheld", p->carrotsWithheld}};
  if (p->playerCollision) {
    PlayerCollision& c = *p->playerCollision;
    j["farm"] = c.farm ? json(c.farm->gameObject().name) : json(nullptr);
    j["shop"] = c.shopTransform ? json(c.shopTransform->name) : json(nullptr);
    j["land"] = c.land ? json(c.land->landId) : json(nullptr);
    j["isBuyingLandByCoin"] = c.isBuyingLandByCoin;
    j["isBuyingLandByRock"] = c.isBuyingLandByRock;
    j["coinParam"] = FloatJson(c.coinParam);
  }
  return j;
}

// A scene without lands gives an empty array, not null as for a missing player.
json LandsState(eng::World& w) {
  json a = json::array();
  for (auto* l : w.FindObjectsOfType<Land>(true)) {
    eng::Vec3 p = l->transform().position();
    json e{{"id", l->landId}, {"x", FloatJson(p.x)}, {"z", FloatJson(p.z)}, {"basePrice", FloatJson(l->basePrice)},
           {"baseRock", l->baseRock}, {"status", l->Status()}, {"priceText", l->currentPriceText},
           {"rockText", l->currentRockText}};
    // The current price and rock come from the land's record, so both keys are missing while no
    // record is attached.
    if (l->landInfo) {
      e["currentPrice"] = FloatJson(l->landInfo->landIndex.currentPrice);
      e["currentRock"] = l->landInfo->landIndex.currentRock;
    }
    a.push_back(e);
  }
  return a;
}

json MarketsState(eng::World& w) {
  json a = json::array();
  for (auto* s : w.FindObjectsOfType<Shop>(true)) {
    json kinds = json::array();
    for (auto& k : s->slimeInfos) kinds.push_back(k.sId);
    a.push_back({{"name", s->gameObject().name}, {"slimeInfos", kinds}, {"plortPrices", s->plortPrices},
                 {"isSelling", s->isSelling}, {"intParam", s->intParam}, {"plortCount", s->plortCount},
                 {"active", s->gameObject().activeInHierarchy()}});
  }
  return a;
}

json HudState(eng::World& w) {
  PlayCanvas* hud = w.FindObjectOfType<PlayCanvas>(true);
  if (!hud) return nullptr;
  json plorts = json::object();
  for (size_t i = 0; i < size_t(kSlimeKinds); ++i)
    if (eng::ui::IsShown(hud->plortImage[i])) plorts[std::to_string(i)] = PlayCanvas::TextOf(hud->plortText[i]);
  return {{"buttons", hud->VisibleButtons()}, {"panels", hud->VisiblePanels()},
          {"waitingPanels", hud->WaitingPanels()}, {"waitingNotices", hud->WaitingNotices()},
          {"levelText", PlayCanvas::TextOf(hud->levelText)}, {"coinText", PlayCanvas::TextOf(hud->coinText)},
          {"rockText", PlayCanvas::TextOf(hud->rockText)}, {"brickText", PlayCanvas::TextOf(hud->brickText)},
          {"plorts", plorts}, {"isBannerShowed", hud->isBannerShowed},
          {"toolPrice", hud->toolShopUI ? hud->toolShopUI->price : 0.f}};
}

json CameraState(eng::World& w) { return {{"shot", w.cameras().ActiveCameraName()}}; }

// The writer for all the roots of this module: it refuses every path and value, which leaves
// walk_to and teleport as the ways to move the player from here.
bool ReadOnly(eng::World&, const std::string&, const json&, std::string& error) {
  error = "read only";
  return false;
}

// The transform and the rigid body get the same place so that they agree, and the velocity is
// cleared so that earlier motion does not carry on from the new spot.
void Teleport(PlayerController& p, eng::Vec3 to) {
  p.transform().SetPosition(to);
  if (p.rigid) {
    p.rigid->velocity = {0, 0, 0};
    p.rigid->MovePosition(to);
  }
}

// The player ignores each stick axis below its dead zone. Pushed at least this hard, the stick's
// larger axis (never under 1/sqrt(2) of the push) always clears it, so the walk keeps going all
// the way; easing below it stopped short moves (above all diagonal ones) before they arrived.
constexpr float kMinPush = PlayerController::kDeadZone * 1.5f;

// The stick toward the flat offset `d`, eased close to the target so a step does not overshoot.
eng::Vec2 StickToward(eng::Vec3 d) {
  // Full push from 2 units away, then half the distance, but not below kMinPush. An offset of 3, 4
  // has length 5 and gives a stick of 0.6, 0.8. The caller must have set d.y to 0, or height would
  // count as distance.
  float len = d.Length();
  // Exactly on the target there is no direction, and the division below would be by zero.
  if (len <= 0) return {0, 0};
  float push = std::clamp(len / 2.f, kMinPush, 1.f);
  return {d.x / len * push, d.z / len * push};
}

// A walk that ends short says why: the player could not move (a panel, the start card, a hatch),
// something stood in the way (no straight path), or the frames ran out while it was still closing in.
json WhyNotArrived(eng::World& w, PlayerController& p, const std::vector<float>& left) {
  constexpr size_t kStuckFrames = 60;   // a second of pushing without getting closer
  constexpr float kStuckProgress = 0.05f;
  const GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
  const bool playing = gm && gm->gameState == GameState::Playing;
  const float distance = left.empty() ? 0.f : left.back();
  char away[32];
  std::snprintf(away, sizeof away, "%.2f", distance);
  if (!playing || !p.canMove) {
    std::vector<std::string> panels;
    if (PlayCanvas* hud = w.FindObjectOfType<PlayCanvas>(true)) panels = hud->VisiblePanels();
    std::string shown;
    for (size_t i = 0; i < panels.size(); ++i) shown += (i == 0 ? "" : i + 1 == panels.size() ? " and " : ", ") + panels[i];
    std::string detail = "the player cannot move";
    if (!shown.empty()) detail += " while " + shown + (panels.size() > 1 ? " are" : " is") + " shown";
    if (gm && !playing) detail += std::string(" (game state ") + GameStateName(gm->gameState) + ")";
    if (!shown.empty() && shown.find("touchPanel") != std::string::npos) detail += "; a tap starts the game";
    return {{"reason", "blocked"}, {"detail", detail}};
  }
  if (left.size() > kStuckFrames && left[left.size() - 1 - kStuckFrames] - distance < kStuckProgress)
    return {{"reason", "no path"},
            {"detail", std::string("something stands in the way, ") + away + " units short of the target"}};
  return {{"reason", "timeout"}, {"detail", std::string("still ") + away + " units away when the frames ran out"}};
}

json WalkTo(Session& s, const json& c) {
  eng::World& w = s.world();
  PlayerController* p = ThePlayer(w);
  if (!p) return NoPlayer(w);
  eng::Vec3 target;
  if (c.contains("target")) {
    if (c.contains("x") || c.contains("z")) return Fail("give 'target' or 'x' and 'z', not both");
    eng::GameObject* o = FindNamed(w, c["target"].get<std::string>());
    if (!o) return Fail("no object named '" + Shorten(c["target"].get<std::string>()) + "'");
    target = o->transform.position();
  } else if (c.contains("x") && c.contains("z")) {
    target = {float(NumberField(c, "x")), 0, float(NumberField(c, "z"))};
  } else {
    return Fail("give 'target' or numbers 'x' and 'z'");
  }
  const float reach = float(NumberField(c, "within"));
  const long limit = long(WholeField(c, "timeout"));
  long frames = 0;
  bool arrived = false;
  // The distance left at each frame, to tell a walk held up by something in the way from a slow one.
  std::vector<float> left;
  for (; frames <= limit && !s.quitRequested(); ++frames) {
    eng::Vec3 d = target - p->transform().position();
    d.y = 0;
    left.push_back(d.Length());
    if (d.Length() <= reach) {
      arrived = true;
      break;
    }
    if (frames == limit) break;
    w.input.QueueJoystick(StickToward(d));
    s.Step();
  }
  // Let go the moment it is there: the centred stick stops the body in the next frame.
  w.input.QueueJoystick({0, 0});
  s.Step();
  json out = {{"arrived", arrived}, {"frames", frames}, {"position", V3(p->transform().position())}};
  if (!arrived && !s.quitRequested()) out.update(WhyNotArrived(w, *p, left));
  return Ok(out);
}

}  // namespace

void RegisterPlayerCommands() {
  StatePaths::AddRoot("player", {PlayerState, ReadOnly});
  StatePaths::AddRoot("lands", {LandsState, ReadOnly});
  StatePaths::AddRoot("markets", {MarketsState, ReadOnly});
  StatePaths::AddRoot("hud", {HudState, ReadOnly});
  StatePaths::AddRoot("camera", {CameraState, ReadOnly});
  Session::AddCommand("walk_to", WalkTo,
                      "steer the joystick each frame toward 'target' (an object name) or 'x','z' until within 1 unit "
                      "('within') or 'timeout' frames; arrived, frames, and when short the reason (blocked, no path, timeout)",
                      {field::Text("target", "an object name such as Market 20/0"), field::Number("x", -kFarUnits, kFarUnits),
                       field::Number("z", -kFarUnits, kFarUnits), field::Number("within", 0, kFarUnits).Default(1.0),
                       field::Whole("timeout", 0, double(Session::kMaxFramesPerCommand)).Default(1200)});
  Session::AddCommand(
      "teleport",
      [](Session& s, const json& c) {
        PlayerController* p = ThePlayer(s.world());
        if (!p) return NoPlayer(s.world());
        eng::Vec3 at{float(NumberField(c, "x")), p->transform().position().y, float(NumberField(c, "z"))};
        Teleport(*p, at);
        return Ok({{"position", V3(at)}});
      },
      "put the player at x, z (height kept)",
      {field::Number("x", -kFarUnits, kFarUnits).Required(), field::Number("z", -kFarUnits, kFarUnits).Required()});
}
