#include "game/core/GameController.h"

#include "game/core/GameManager.h"

void GameController::OnSingletonCreated() {
  if (auto* gm = GameManager::Instance()) gm->gameController.Reset(this);
}

void GameController::OnDestroy() {
  SingletonBind<GameController>::OnDestroy();
}
