#pragma once
#include "engine/core/Object.h"

namespace eng {
class Rigidbody;
}

// A carrot thrown into a corral; slimes eat it, and it goes after `liveTime` seconds.
class Carrot : public eng::Component {
 public:
  float liveTime = 10;
  float speed = 20;
  eng::Rigidbody* rigid = nullptr;
  bool isRight = true;
  bool forceOnStart = true;
  bool isFarmCarrot = true;
  int carrotMagnetLayer = 15;
  double dieTime = 0;

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void OnTriggerEnter(eng::Collider& other) override;
};
