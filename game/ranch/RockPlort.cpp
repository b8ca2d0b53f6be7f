/*
 * Gives a flying rock its HUD target and settles one rock in Credit: a rock already credited only
 * leaves the in-flight count, otherwise the wallet earns it.
 */
#include "game/ranch/RockPlort.h"

#include "game/core/EventDispatcher.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/core/Wallet.h"
#include "game/seams/HudCounters.h"

eng::Vec2 RockPlort::IconScreenPosition() const { return gameController ? gameController->rockImage : eng::Vec2{}; }

void RockPlort::Credit() {
  if (credited) {
    eng::Service<HudCounters>().ReleaseInFlight(0, 1);
  } else if (Wallet* wallet = Wallet::Current()) {
    wallet->Earn(Currency::Rock, 1);
  }
}
