#pragma once
#include "engine/core/Object.h"

class GameController;
class GiftSlime;

// The gift slime's detection volume: opens the gift panel when the player walks into it, but not
// in the first second after the gift appeared.
class CheckGiftNearPlayer : public eng::Component {
 public:
  int playerLayer = 7;
  eng::Handle<GiftSlime> gift;
  eng::Collider* col = nullptr;
  eng::Handle<GameController> gameController;
  float oneSecond = 1;

  void Awake() override;
  void OnEnable() override;
  void OnTriggerEnter(eng::Collider& other) override;

 private:
  eng::Sequence Arm();
};
