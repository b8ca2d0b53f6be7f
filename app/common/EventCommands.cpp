// The special event as seen from outside: the "event" root of the state dump (calendar, tickets,
// panels, portals and, in the fight scene, the fight).
#include "app/common/Session.h"
#include "app/common/StatePaths.h"
#include "engine/core/World.h"
#include "engine/format/DateTimeText.h"
#include "engine/math/FloatMath.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"
#include <cmath>

#include "game/event/bossfight/CamControlBossEvent.h"
#include "game/event/bossfight/CompletedFightUI.h"
#include "game/event/bossfight/EventGameController.h"
#include "game/event/bossfight/GunBossEvent.h"
#include "game/event/bossfight/SlimeBossEvent.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/event/EventPanelUI.h"
#include "game/event/EventTickets.h"
#include "game/event/SpecialEventManager.h"
#include "game/seams/RemoteConfig.h"

using nlohmann::json;

namespace {

// The handle is tested first, so an object that is unset counts as not shown.
bool Shown(const eng::Handle<eng::GameObject>& o) { return o && o->activeInHierarchy(); }
// dynamic_cast of a null pointer gives null, so a missing widget and one that is not a Text both
// come out as "".
std::string TextOf(const eng::ui::Widget* w) {
  auto* t = dynamic_cast<const eng::ui::Text*>(w);
  return t ? t->text : "";
}

// Brings an angle in degrees into the range above -180 up to and including 180. fmod keeps the
// sign of its input, so both ends need a correction: 350 becomes -10, -190 becomes 170, and -180
// becomes 180.
float Wrap(float a) {
  a = std::fmod(a, 360.f);
  if (a <= -180) a += 360;
  if (a > 180) a -= 360;
  return a;
}

// The fight as a player sees it, with how far the aim is off the boss (degrees the camera must
// still turn: right and down positive), which is what a thumb on the stick corrects.
json FightState(eng::World& world) {
  // Without a fight controller the whole "fight" entry is null, which tells a reader that no fight
  // scene is there.
  EventGameController* c = EventGameController::Existing();
  if (!c) return nullptr;
  // An egg that has no stored preference reads as -1.
  json out = {{"playing", c->playing},
              {"won", c->won},
              {"lost", c->lost},
              {"slimesLeft", c->slimes.size()},
              {"getReadyShown", eng::ui::IsShown(c->getReadyPanel)},
              {"endShown", eng::ui::IsShown(c->endFightPanel)},
              {"winShown", eng::ui::IsShown(c->winPanel)},
              {"loseShown", eng::ui::IsShown(c->losePanel)},
              {"eggTable", int(c->eggDropData)},
              {"eggs", {eng::Preferences::GetInt("egg1", -1), eng::Preferences::GetInt("egg2", -1),
                        eng::Preferences::GetInt("egg3", -1)}}};
  // The boss's fields are left out when the handle is empty, and the aim fields also need a camera
  // and the boss's centre, so a reader must test for each group.
  if (SlimeBossEvent* b = c->boss.get()) {
    out["bossHp"] = b->HP();
    out["bossMaxHp"] = b->MaxHp();
    out["bossHits"] = b->hits;
    if (auto* cam = world.FindObjectOfType<CamControlBossEvent>(true); cam && b->center) {
      eng::Vec3 d = b->center->transform.position() - cam->transform().position();
      const float len = d.Length();
      // Measured from the +z axis towards +x: a boss straight along +z is at 0 degrees, one along
      // +x at 90. 57.29578 turns radians into degrees.
      const float yaw = eng::Atan2(d.x, d.z) * 57.29578f;
      // Negated so that down is positive: for d = (0, -5, 5) the sine is about -0.707 and the
      // pitch +45. A zero length would divide by zero, hence the 0.
      const float pitch = len > 0 ? -eng::Asin(d.y / len) * 57.29578f : 0;
      // Wrapped to give the shorter way round: a boss at 170 with the camera at -170 differs by
      // 340, which becomes -20, a turn to the left. The pitch below needs no such step for the
      // boss's part, as asin stays within 90 degrees either way.
      out["aimYawError"] = Wrap(yaw - cam->yaw);
      out["aimPitchError"] = pitch - cam->pitch;
      out["cameraPitch"] = cam->pitch;
    }
  }
  if (GunBossEvent* g = c->gun.get()) out["gun"] = {{"specialShot", g->specialShot}, {"fired", g->fired}};
  if (auto* r = world.FindObjectOfType<CompletedFightUI>(true))
    out["results"] = {{"getMoreTicketsShown", eng::ui::IsShown(r->getMoreTickets)},
                      {"noVideoShown", eng::ui::IsShown(r->noVideo)},
                      {"eggsShown", eng::ui::IsShown(r->eggImages[0]) && eng::ui::IsShown(r->eggImages[2])}};
  return out;
}

// Gathers the calendar from RemoteConfig and EventTickets, then adds what the managers and panels
// found in the current world can tell. Keys whose source is absent are left out, except "fight",
// which is there as null.
json EventState(eng::World& world) {
  auto& remote = eng::Service<RemoteConfig>();
  json out = {{"eventIsOpening", remote.EventIsOpening()},
              {"eventName", EventTickets::EventName()},
              {"startTime", eng::fmt::FormatRoundTrip(remote.StartTime())},
              {"endTime", eng::fmt::FormatRoundTrip(EventTickets::EventEnd())},
              {"today", EventTickets::TodayText(world)},
              {"canWatchAd", EventTickets::CanWatchAd(world)},
              {"lastDayGetTicketByAd", eng::Preferences::GetString(EventTickets::kAdTicketDayKey, "")}};
  if (GameManager* gm = GameManager::Instance()) {
    out["currentTicketInDay"] = gm->currentTicketInDay;
    out["playerPosition"] = PlayerPositionName(gm->playerPosition);
  }
  // "islandHere" is the GameController's own position value, reported apart from the GameManager's
  // "playerPosition" above so the two can be compared.
  if (GameController* gc = GameController::Existing()) {
    out["eventIslandShown"] = Shown(gc->eventIslandAndPortal);
    out["basePortalShown"] = Shown(gc->basePotal);
    out["statueShown"] = Shown(gc->slimeKingStatue);
    out["constructionShown"] = Shown(gc->contruction);
    out["christmasTreeShown"] = Shown(gc->christmasTree);
    out["islandHere"] = PlayerPositionName(gc->playerPosition);
  }
  if (auto* m = world.FindObjectOfType<SpecialEventManager>(true)) out["reloadShown"] = m->reloadShown;
  out["fight"] = FightState(world);
  if (auto* p = world.FindObjectOfType<EventPanelUI>(true)) {
    out["panel"] = {{"open", p->IsOpen()},
                    {"getMoreTicketsShown", eng::ui::IsShown(p->getMoreTickets)},
                    {"infoShown", eng::ui::IsShown(p->info)},
                    {"countDown", TextOf(p->countDownText)},
                    {"tickets", TextOf(p->ticketText)},
                    {"eventName", p->eventName},
                    {"videoShowing", p->VideoShowing()}};
  }
  return out;
}

}  // namespace

// The second member is where a root's setter goes; with nullptr there, "event" offers reading
// without a setter.
void RegisterEventCommands() { StatePaths::AddRoot("event", {EventState, nullptr}); }
