/*
 * Tells whether the player is near a point; exactly `range` away is outside.
 */
#include "game/seams/PlayerView.h"

#include "engine/core/World.h"

bool PlayerWithin(eng::Vec3 where, float range) {
  const PlayerView& player = eng::Service<PlayerView>();
  return player.Present() && eng::Distance(player.Position(), where) < range;
}
