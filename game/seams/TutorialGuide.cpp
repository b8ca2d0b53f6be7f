#include "game/seams/TutorialGuide.h"

#include "engine/core/World.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"

const char* TutorialStateName(TutorialState s) {
  switch (s) {
    case TutorialState::OpenShop: return "OpenShop";
    case TutorialState::FirstHatch: return "FirstHatch";
    case TutorialState::Shop0: return "Shop0";
    case TutorialState::OpenLand: return "OpenLand";
    case TutorialState::SecondHatch: return "SecondHatch";
    case TutorialState::Reroll: return "Reroll";
    case TutorialState::Shop1: return "Shop1";
    case TutorialState::OpenUpLand: return "OpenUpLand";
    case TutorialState::GoToBarn: return "GoToBarn";
    case TutorialState::Done: return "Done";
  }
  return "";
}

bool TutorialGuidePresent() {
  if (eng::FindService<TutorialGuide>()) return true;
  auto* gc = eng::World::HasCurrent() && GameController::HasInstance() ? GameController::Instance() : nullptr;
  return gc && static_cast<bool>(gc->indicator);
}

bool TutorialReached(TutorialState step) {
  GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
  return gm && gm->tutorialState >= static_cast<int>(step);
}
