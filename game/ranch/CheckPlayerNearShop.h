#pragma once
#include "engine/core/Object.h"

class Barn;

// The price sign beside a market or barn: shown while the player is near, facing the camera.
class CheckPlayerNearShop : public eng::Component {
 public:
  int playerLayer = 7;
  eng::Handle<eng::GameObject> showInfo;
  eng::Handle<Barn> barn;
  eng::Handle<eng::GameObject> mainCameraTransform;

  void EnterVolume(eng::GameObject& other);
  void ExitVolume(eng::GameObject& other);
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;
};
