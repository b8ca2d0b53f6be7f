#pragma once
#include "engine/core/Prefab.h"
#include "engine/math/Vec.h"
#include "game/ranch/FlyingCoin.h"

class HudCounters;

// A reward paid as up to `count` equal pieces of total / divisor (rounded half to even) and one
// last piece carrying the rest, so that the pieces add up to the total exactly. A small total
// sends fewer pieces: `count` rounded pieces could pay more than it and leave the last negative.
struct ShowerSplit {
  int pieces = 0;
  float unit = 0;
  float last = 0;
};
ShowerSplit SplitShower(float total, int count, int divisor);

// A claimed reward goes into the record at the claim, so a game ended while its pieces fly still
// has all of it; the HUD (when there is one) holds it back from its counters until they land.
// Its pieces are then spawned `credited`.
void CreditReward(HudCounters* hud, float coins, int rock);

// One coin of a HUD shower from a screen point to the coin counter; `owner` (a CoinShowerOwner)
// answers the shower's total. The counter rises when the coin lands; a `credited` coin only
// shows a reward already paid (one that cannot fly lands at once).
FlyingCoin* SpawnUiCoin(const eng::Prefab* coinTemplate, HudCounters& hud, eng::Component& owner, CoinType type,
                        eng::Vec2 from, float value, bool last, bool credited = false);
// One gem from a screen point to the HUD rock counter, worth 1 rock when it lands.
void SpawnUiRock(const eng::Prefab* rockTemplate, HudCounters& hud, eng::Vec2 from, bool credited = false);
// One gem (a RockPlort) popping out at a world point and flying to the HUD rock counter; it shows
// a rock already paid with CreditReward (nothing to fly: the counter catches up at once).
void SpawnCreditedRock(const eng::Prefab* rockTemplate, HudCounters* hud, eng::Vec3 at);
// One 3D coin popping out at a world point and flying to the HUD coin counter.
void SpawnCoin3D(const eng::Prefab* coinTemplate, HudCounters& hud, eng::Component& owner, eng::Vec3 at, float value,
                 bool last, bool credited = false);
