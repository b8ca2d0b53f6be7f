/*
 * Sets a deadline on enabling and recycles the object once world time has passed it.
 */
#include "game/player/AutoRecycle.h"

#include "game/core/PoolManager.h"

void AutoRecycle::OnEnable() { recycleTime = gameObject().world().time.time + liveTime; }

void AutoRecycle::FixedUpdate() {
  if (gameObject().world().time.time > recycleTime) PoolManager::Instance()->Recycle(&gameObject());
}
