// The fishing spot as seen from outside: the "fishing" root of the state dump.
#include "app/common/StatePaths.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/PanelKit.h"
#include "game/core/GameController.h"
#include "game/fishing/Bridge.h"
#include "game/fishing/FishingLine.h"
#include "game/fishing/FishingPanel.h"
#include "game/fishing/Flock.h"
#include "game/fishing/FlockUnit.h"
#include "game/fishing/Hook.h"

#include <cmath>

using nlohmann::json;

namespace {

// A position as a JSON array in the order x, y, z.
json V(eng::Vec3 v) { return {v.x, v.y, v.z}; }

// The bridge is the way in to everything here: the hook, line, flock and panel are reached through
// its handles. With no bridge in the scene the root is null, and a part whose handle is empty has
// no key at all.
json FishingState(eng::World& world) {
  auto* b = world.FindObjectOfType<Bridge>(true);
  if (!b) return nullptr;
  // The same game clock `nextTime` is measured on, so the two can be subtracted: with nextTime
  // 120, "timeLeft" is 20 at time 100 and stays at 0 from 120 onwards.
  const double now = world.time.time;
  GameController* gc = GameController::Existing();
  json out{{"shopOpen", gc && gc->isFishShopOpened},
           {"ready", b->IsReady()},
           {"nextTime", b->nextTime},
           {"timeLeft", std::max(0.0, b->nextTime - now)},
           {"sign", b->SignText()},
           {"signShown", b->cooldownImage && b->cooldownImage->activeInHierarchy()},
           {"updateCooldown", b->updateCooldown},
           {"playerOnBridge", b->playerOnBridge},
           {"bubbleShown", b->bubble && b->bubble->activeInHierarchy()}};
  // Where a player steps onto the bridge and a point on its deck, on the ground plane.
  eng::Vec3 foot = b->transform().position(), deck = b->transform().TransformPoint({-3.5f, 0, 0});
  // The negative factor steps from the bridge's origin away from the deck. For an unrotated,
  // unscaled bridge at x = 10 the deck point is at 6.5, and 10 + (-3.5 * -1 / 3.5) gives a foot at
  // 11. Both points are pairs of x and z, without the height.
  out["foot"] = {foot.x + (deck.x - foot.x) * -1.0f / 3.5f, foot.z + (deck.z - foot.z) * -1.0f / 3.5f};
  out["deck"] = {deck.x, deck.z};
  if (Hook* h = b->hook.get())
    out["hook"] = {{"shown", h->gameObject().activeInHierarchy()},
                   {"state", HookStateName(h->state)},
                   {"percent", h->percent},
                   {"isShowHand", h->isShowHand},
                   {"position", V(h->transform().position())}};
  // The line object can be there without its renderer; its two ends are then null, while "shown"
  // is still reported.
  if (FishingLine* l = b->fishingLine.get())
    out["line"] = {{"shown", l->gameObject().activeInHierarchy()},
                   {"start", l->line ? V(l->line->start()) : json()},
                   {"end", l->line ? V(l->line->end()) : json()}};
  if (Flock* f = b->flock.get()) {
    json units = json::array();
    // Empty handles are skipped, so "units" can be shorter than allUnits and an index in it need
    // not be the index in the flock.
    for (auto& u : f->allUnits) {
      if (!u) continue;
      units.push_back({{"state", FishStateName(u->state)},
                       {"kind", u->slimeInfo.sId},
                       {"shown", u->gameObject().activeInHierarchy()},
                       {"speed", u->speed},
                       {"position", V(u->transform().position())}});
    }
    // "hookRegistered" tells whether the flock itself holds a hook, which is a different handle
    // from the bridge's own hook reported above.
    out["flock"] = {{"isActive", f->isActive},
                    {"baitedFish", f->baitedFish},
                    {"hookRegistered", bool(f->hook)},
                    {"centre", V(f->transform().position())},
                    {"boundsDistance", f->boundsDistance()},
                    {"visits", f->visits},
                    {"rockPaid", f->rockPaid},
                    {"plortsPaid", f->plortsPaid},
                    {"decorShown", f->schoolOfFish && f->schoolOfFish->activeInHierarchy()},
                    {"units", units}};
  }
  // A panel without its slider reports a meter of 0, so "meterShown" is needed to tell that from
  // an empty meter on screen.
  if (FishingPanel* p = b->fishingPanel.get())
    out["panel"] = {{"open", p->IsOpen()},
                    {"buttonShown", eng::ui::IsShown(p->fishingButton)},
                    {"offerShown", p->IsOfferShown()},
                    {"meterShown", eng::ui::IsShown(p->fishSliderImage)},
                    {"meter", p->fishPercent ? p->fishPercent->value() : 0.f},
                    {"handShown", eng::ui::IsShown(p->fishingHand)},
                    {"videoShowing", p->videoShowing},
                    {"catches", p->catches}};
  return out;
}

// Only the bridge's rest can be set: `nextTime`, the game time from which it is ready (a test or a
// tool skips the wait; 0 readies it now).
bool SetFishing(eng::World& world, const std::string& rest, const json& v, std::string& error) {
  auto* b = world.FindObjectOfType<Bridge>(true);
  if (!b) {
    error = "no bridge in this scene";
    return false;
  }
  // The type is tested before the value is read, because get<double> throws on a string or an
  // object. Thus "5", true and -1 are refused, as is any path other than nextTime.
  if (rest != "nextTime" || !v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0) {
    error = "only nextTime (game seconds, 0 or more) can be set";
    return false;
  }
  // Reached after all checks have passed, so a refused call leaves the bridge as it was.
  b->nextTime = v.get<double>();
  return true;
}

}  // namespace

// Pairs the reader with its setter: a dump of "fishing" goes through FishingState, a write below
// it through SetFishing, which gets the rest of the path after the root's name.
void RegisterFishingCommands() { StatePaths::AddRoot("fishing", {FishingState, SetFishing}); }
