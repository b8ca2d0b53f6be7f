#include "game/ranch/RockPlort.h"

#include "game/core/EventDispatcher.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"

eng::Vec2 RockPlort::IconScreenPosition() const { return gameController ? gameController->rockImage : eng::Vec2{}; }

void RockPlort::Credit() {
  if (auto* gm = GameManager::Instance()) {
    gm->playerRock = AddCapped(gm->playerRock, 1);
    gm->playerAllRock = AddCapped(gm->playerAllRock, 1);
  }
  Events::PostEvent(EventID::OnRockChange);
}
