/*
 * Tells whether a tutorial guide leads the game, asking the service first and the world
 * controller's indicator second.
 */
#include "game/player/TutorialGuide.h"

#include "engine/core/World.h"
#include "game/core/GameController.h"

bool TutorialGuidePresent() {
  if (eng::FindService<TutorialGuide>()) return true;
  auto* gc = eng::World::HasCurrent() && GameController::HasInstance() ? GameController::Instance() : nullptr;
  return gc && static_cast<bool>(gc->indicator);
}
