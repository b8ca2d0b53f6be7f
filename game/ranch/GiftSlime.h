#pragma once
#include "engine/core/Object.h"

namespace eng {
class Rigidbody;
class Renderable;
}
class GameController;
class Farm;

// The golden slime that sometimes pops out of a bursting big slime; it spins for `liveTime`
// seconds and offers coins if the player touches it.
class GiftSlime : public eng::Component {
 public:
  eng::Rigidbody* rigid = nullptr;
  float rotateSpeed = 90;
  float liveTime = 30;
  eng::Handle<GameController> gameController;
  double timeToDie = 0;
  eng::Handle<Farm> farm;
  eng::Renderable* label = nullptr;  // "Gift! 27s" over its head

  // Removes the gift slime (once per spawn).
  void PreRecycle();

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  bool removed_ = true;
  int shownSeconds_ = -1;
  void ShowTimeLeft();
};
