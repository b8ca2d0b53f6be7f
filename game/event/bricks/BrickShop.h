#pragma once
#include "engine/core/Object.h"
#include "game/core/GameEnums.h"

// The brick shop's volume: the player walking in asks for the brick shop panel; walking out
// before its turn came withdraws the request.
class BrickShop : public eng::Component {
 public:
  int playerLayer = Layer(LayerIngame::Player);
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
};

// The sign by the statue: shown while the player stands near a statue that has been built.
class CheckPlayerNearStatue : public eng::Component {
 public:
  int playerLayer = Layer(LayerIngame::Player);
  eng::Handle<eng::GameObject> statue, showInfo;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
};
