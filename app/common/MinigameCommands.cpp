// The special slimes' minigames as seen from outside: the "minigames" root of the state dump
// (each slime's state, the open panel and offer, what a player aims at), and a slime made ready
// on request and a plot opened on request (support and tests reach a minigame without waiting out
// its fill time or buying their way across the island).
#include <string>

#include "app/common/CommandTable.h"
#include "app/common/Session.h"
#include "app/common/StatePaths.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameController.h"
#include "engine/anim/Animator.h"
#include "game/minigames/BunnySlime.h"
#include "game/minigames/FireflySlime.h"
#include "game/minigames/MinigameCarrot.h"
#include "game/minigames/MinigamePanelsUI.h"
#include "game/minigames/RockSlime.h"
#include "game/ranch/Land.h"

using nlohmann::json;

namespace {

json P(eng::Vec3 v) { return json::array({v.x, v.y, v.z}); }

// The caller passes ready and playing because the slimes keep them under different names:
// isFullRock and isAttacking for the rock slime, isHungry and isEating for the other two. The wait
// is clamped at zero: with timeCheck 130 at world time 100 readyIn is 30, and from time 130 on it
// stays 0.
json Common(const SpecialSlime& s, bool ready, bool playing) {
  return {{"active", s.gameObject().activeInHierarchy()},
          {"position", P(s.transform().position())},
          {"ready", ready},
          {"playing", playing},
          {"readyIn", std::max(0.0, s.timeCheck - s.gameObject().world().time.time)},
          {"sign", s.showInfo && s.showInfo->activeSelf()},
          {"animState", s.animator ? json(s.animator->CurrentState()) : json(nullptr)}};
}

// Without a MinigamePanelsUI the whole root is null, even if slimes exist. With one, a slime's key
// appears only when that slime is found, so a reader must allow for a missing key.
json MinigamesState(eng::World& world) {
  auto* ui = world.FindObjectOfType<MinigamePanelsUI>(true);
  if (!ui) return nullptr;
  // Indexed by OpenGame's result, so the order must match the values of MinigamePanelsUI::Game: 1
  // reads as firefly. A negative result means no open panel and is tested before both the lookup
  // and the cast.
  static const char* kNames[] = {"rock", "firefly", "bunny"};
  const int open = ui->OpenGame();
  json out = {{"open", open >= 0 ? json(kNames[open]) : json(nullptr)},
              {"offer", open >= 0 && ui->IsOffering(MinigamePanelsUI::Game(open))},
              {"videoShowing", ui->videoShowing}};
  if (auto* r = world.FindObjectOfType<RockSlime>(true)) {
    out["rock"] = Common(*r, r->isFullRock, r->isAttacking);
    out["rock"]["plortCount"] = r->plortCount;
    out["rock"]["extraPlays"] = r->hitTime;
  }
  // This can be null, so every use below is guarded. Without a controller the aim, muzzle, reach
  // and swipe fields are left out, while shooting is still written as false.
  GameController* gc = GameController::Existing();
  if (auto* f = world.FindObjectOfType<FireflySlime>(true)) {
    json j = Common(*f, f->isHungry, f->isEating);
    j["carrotCount"] = f->carrotCount;
    j["extraPlays"] = f->feedTime;
    if (HungryFirefly* fly = f->hungryFirefly.get()) j["firefly"] = P(fly->transform().position());
    // originLocalPos is relative to the cross hair's parent, so only the parent can turn it into a
    // world point. With no parent both crossHair and aimOrigin are left out.
    if (gc && gc->crossHair && gc->crossHair->transform.parent()) {
      j["crossHair"] = P(gc->crossHair->transform.position());
      j["aimOrigin"] = P(gc->crossHair->transform.parent()->TransformPoint(gc->originLocalPos));
    }
    if (gc && gc->fireflyGunCarrotSpawner) j["muzzle"] = P(gc->fireflyGunCarrotSpawner->transform.position());
    if (gc) j["reach"] = json::array({gc->maxX, gc->maxY});
    j["shooting"] = gc && gc->isShot;
    out["firefly"] = j;
  }
  if (auto* b = world.FindObjectOfType<BunnySlime>(true)) {
    json j = Common(*b, b->isHungry, b->isEating);
    j["carrotCount"] = b->carrotCount;
    j["extraPlays"] = b->feedTime;
    j["says"] = b->ShowText();
    if (b->bunnyMesh) j["body"] = P(b->bunnyMesh->transform.position());
    // The carrot falling lowest above it: what a player slides under.
    const MinigameCarrot* next = nullptr;
    // Keeps the lowest carrot whose name starts with BunnyCarrot and which is more than 0.5 above
    // the slime's origin. For a slime at height 1 and carrots at 1.4, 3 and 6, the first is passed
    // over and the one at 3 is chosen.
    for (auto* c : world.FindObjectsOfType<MinigameCarrot>(false))
      if (c->gameObject().name.rfind("BunnyCarrot", 0) == 0 && c->transform().position().y > b->transform().position().y + 0.5f &&
          (!next || c->transform().position().y < next->transform().position().y))
        next = c;
    j["nextCarrot"] = next ? P(next->transform().position()) : json(nullptr);
    if (gc) j["swipe"] = {{"offsetX", gc->offsetX}, {"travelDistance", gc->travelDistance}, {"sensitive", gc->sensitive}, {"width", gc->width}};
    out["bunny"] = j;
  }
  return out;
}

// Null stands both for an unknown name and for a known slime that was not found, so minigame_ready
// has one failure for the two cases.
SpecialSlime* SlimeNamed(eng::World& world, const std::string& name) {
  if (name == "rock") return world.FindObjectOfType<RockSlime>(false);
  if (name == "firefly") return world.FindObjectOfType<FireflySlime>(false);
  if (name == "bunny") return world.FindObjectOfType<BunnySlime>(false);
  return nullptr;
}

}  // namespace

// The root has no setter, so the minigame state is read-only through its path and changes go
// through the two commands.
void RegisterMinigameCommands() {
  StatePaths::AddRoot("minigames", {MinigamesState, nullptr});
  Session::AddCommand(
      "minigame_ready",
      [](Session& s, const json& c) {
        const std::string name = c.value("slime", "");
        SpecialSlime* slime = SlimeNamed(s.world(), name);
        if (!slime) return Fail("no " + name + " slime out on an open plot");
        // Its wait ends now: the next fixed step fills it (or makes it hungry).
        slime->timeCheck = s.world().time.time;
        // Steps before answering, so the command also moves the world on by one step.
        s.Step();
        return Ok({{"slime", name}});
      },
      "end a special slime's wait ('slime': rock, firefly or bunny) so it is ready at the next step",
      std::vector<CommandField>{field::Text("slime", "rock, firefly or bunny").Required()});
  Session::AddCommand(
      "open_plot",
      [](Session& s, const json& c) {
        const std::string id = c.value("id", "");
        for (auto* land : s.world().FindObjectsOfType<Land>(true))
          if (land->landId == id) {
            // Returns straight after the first match, so one command opens at most one plot.
            land->OnLandOpen();
            return Ok({{"id", id}});
          }
        return Fail("no plot " + id);
      },
      "open the plot 'id' (such as 60/20) as if it were paid for, its slime or buildings growing in",
      std::vector<CommandField>{field::Text("id", "a plot id such as 60/20").Required()});
}
