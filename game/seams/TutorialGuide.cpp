/*
 * Maps each tutorial step to its enumerator's spelling, as a string literal that callers need not
 * free.
 */
#include "game/seams/TutorialGuide.h"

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
  // Reached when a number outside 0 to 9, such as 12, was cast to the enum.
  return "";
}
