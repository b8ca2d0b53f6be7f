#pragma once
#include <functional>

#include "game/core/Singleton.h"

// The world controller of the play scene: the hub that holds the scene's references and
// registers itself with the game record.
class GameController : public SingletonBind<GameController> {
 public:
  // The HUD binds its rate prompt here when it is built.
  std::function<void(bool directToStore)> showRatePanel;
  void ShowRatePanel(bool directToStore) {
    if (showRatePanel) showRatePanel(directToStore);
  }

 protected:
  void OnSingletonCreated() override;
  void OnDestroy() override;
};
