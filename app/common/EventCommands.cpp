// The special event as seen from outside: the "event" root of the state dump (calendar, tickets,
// panels, portals and, in the fight scene, the fight).
#include "app/common/Session.h"
#include "app/common/StatePaths.h"
#include "engine/core/World.h"
#include "engine/format/DateTimeText.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/event/EventPanelUI.h"
#include "game/event/EventTickets.h"
#include "game/event/SpecialEventManager.h"
#include "game/services/RemoteConfig.h"

using nlohmann::json;

namespace {

bool Shown(const eng::Handle<eng::GameObject>& o) { return o && o->activeInHierarchy(); }
std::string TextOf(const eng::ui::Widget* w) {
  auto* t = dynamic_cast<const eng::ui::Text*>(w);
  return t ? t->text : "";
}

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
  if (GameController* gc = GameController::Existing()) {
    out["eventIslandShown"] = Shown(gc->eventIslandAndPortal);
    out["basePortalShown"] = Shown(gc->basePotal);
    out["statueShown"] = Shown(gc->slimeKingStatue);
    out["constructionShown"] = Shown(gc->contruction);
    out["christmasTreeShown"] = Shown(gc->christmasTree);
    out["islandHere"] = PlayerPositionName(gc->playerPosition);
  }
  if (auto* m = world.FindObjectOfType<SpecialEventManager>(true)) out["reloadShown"] = m->reloadShown;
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

void RegisterEventCommands() { StatePaths::AddRoot("event", {EventState, nullptr}); }
