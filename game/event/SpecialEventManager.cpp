/*
 * Reads the event's start and length once, then checks the clock every 200th frame and shows the
 * reload panel a single time.
 */
#include "game/event/SpecialEventManager.h"

#include "engine/core/World.h"
#include "game/seams/RemoteConfig.h"
#include "game/seams/NavigationPanels.h"

void SpecialEventManager::Start() {
  auto& remote = eng::Service<RemoteConfig>();
  startTime = remote.StartTime();
  eventTimeLength = remote.EventTimeLength();
}

void SpecialEventManager::Update() {
  auto& world = gameObject().world();
  if (world.time.frameCount % kCheckEveryFrames != 0 || reloadShown) return;
  if (!eng::Service<RemoteConfig>().EventIsOpening()) return;
  // Strictly later than the end: with a length of 7, exactly seven days in still counts as
  // running.
  if (!(startTime.AddDays(eventTimeLength) < world.clock().Now())) return;
  eng::Service<NavigationPanels>().ShowReloadGame(1);
  reloadShown = true;
}
