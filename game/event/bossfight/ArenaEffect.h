#pragma once
#include "engine/core/Object.h"
#include "engine/core/World.h"

// A burst, a splash or a puff of the fight: shown where it was made, gone after a moment.
class ArenaEffect : public eng::Component {
 public:
  float lifeTime = 0.6f;
  void Update() override {
    lifeTime -= gameObject().world().time.deltaTime;
    if (lifeTime <= 0) gameObject().world().Destroy(&gameObject());
  }
};
