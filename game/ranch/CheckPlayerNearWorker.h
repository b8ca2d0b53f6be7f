#pragma once
#include "engine/core/Object.h"

class Worker;

// A worker's "full" sign: shown while the player is near a worker that waits for its barn to be
// emptied, facing the camera like the market's sign.
class CheckPlayerNearWorker : public eng::Component {
 public:
  int playerLayer = 7;
  eng::Handle<Worker> worker;
  eng::Handle<eng::GameObject> showInfo;

  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
  void FixedUpdate() override;
};
