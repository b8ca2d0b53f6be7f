/*
 * Decides whether a fight may start and charges for it. Each way in settles its payment or records
 * the day first, then logs the kind of ticket, and loads the scene last. The two that can refuse
 * return false before changing anything, which lets the panel show its offer instead.
 */
#include "game/event/EventTickets.h"

#include "engine/core/World.h"
#include "engine/format/DateTimeText.h"
#include "engine/platform/Preferences.h"
#include "game/core/GameEnums.h"
#include "game/core/GameManager.h"
#include "game/seams/RemoteConfig.h"
#include "game/seams/TrackingEvent.h"

namespace EventTickets {

std::string TodayText(const eng::World& world) { return eng::fmt::DayText(world.clock().Now()); }

std::string EventName() {
  auto& remote = eng::Service<RemoteConfig>();
  if (remote.IsNoel()) return "SNOWBALL_FIGHT";
  if (remote.IsSlimeKing()) return "SLIME_INVASION";
  return "";
}

eng::DateTime EventEnd() {
  auto& remote = eng::Service<RemoteConfig>();
  return remote.StartTime().AddDays(remote.EventTimeLength());
}

void LoadFight(eng::World& world) { world.LoadScene(static_cast<int>(SceneIndex::EventIsland)); }

bool PlayWithFreeTicket(eng::World& world) {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->currentTicketInDay <= 0) return false;
  gm->currentTicketInDay -= 1;
  gm->lastDayGetTicket = TodayText(world);
  TrackingEvent::LogEventPlaySpecialEvent(EventName(), "FreeTicket");
  LoadFight(world);
  return true;
}

// Only the day of the last video grant is stored, so a new day opens the offer without any reset.
bool CanWatchAd(const eng::World& world) { return eng::Preferences::GetString(kAdTicketDayKey, "") != TodayText(world); }

void GrantAdTicket(eng::World& world) {
  // Stored at the grant and not when the video starts, so an abandoned video does not use up the
  // day.
  eng::Preferences::SetString(kAdTicketDayKey, TodayText(world));
  TrackingEvent::LogEventPlaySpecialEvent(EventName(), "AdTicket");
  LoadFight(world);
}

bool PlayWithGemTicket(eng::World& world) {
  GameManager* gm = GameManager::Instance();
  // The gems are the playerRock count: exactly 3 is enough and leaves 0.
  if (!gm || gm->playerRock < kGemTicketPrice) return false;
  if (!gm->wallet.Spend(Currency::Rock, kGemTicketPrice)) return false;
  TrackingEvent::LogEventPlaySpecialEvent(EventName(), "GemTicket");
  LoadFight(world);
  return true;
}

}  // namespace EventTickets
