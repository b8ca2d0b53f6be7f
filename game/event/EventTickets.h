#pragma once
#include <string>

#include "engine/core/DateTime.h"

namespace eng {
class World;
}

// The ticket rules shared by the event panel and the fight's results panel: four free plays a
// day, one more by a watched video, any number for three gems. Each way in loads the fight scene.
namespace EventTickets {

inline constexpr int kFreeTicketsPerDay = 4;
inline constexpr int kGemTicketPrice = 3;
inline constexpr const char* kAdTicketDayKey = "LastDayGetTicketByAd";
inline constexpr const char* kAdPlacement = "MoreTicket";

// The local date's day stamp, compared only for equality.
std::string TodayText(const eng::World& world);
// "SNOWBALL_FIGHT" for a snow event (it wins when both kinds are set), "SLIME_INVASION" for a
// slime-king event, "" for neither.
std::string EventName();
// Where the running event ends: its start plus its length in days.
eng::DateTime EventEnd();

// A free ticket, when one is left today: spent, and the fight loads.
bool PlayWithFreeTicket(eng::World& world);
// The video ticket is once a day.
bool CanWatchAd(const eng::World& world);
// What a finished video grants (run on the main loop): the day's video ticket, then the fight.
void GrantAdTicket(eng::World& world);
// Three gems for a play; with fewer nothing happens.
bool PlayWithGemTicket(eng::World& world);
void LoadFight(eng::World& world);

}  // namespace EventTickets
