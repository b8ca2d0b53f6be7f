#pragma once
#include "engine/core/Object.h"

namespace eng {
class Rigidbody;
}
class Farm;
class GameController;

// A plort lying in a corral. Pulled by a vacuum volume to a collection point, it is handed to its
// corral there.
class Plort : public eng::Component {
 public:
  int tornadoLayer = 16;
  int tornadoWorkerLayer = 22;
  int harvestLayer = 17;
  int harvestWorkerLayer = 21;
  int farmLayer = 10;
  eng::Rigidbody* rigid = nullptr;
  float expSpeed = 100;
  float vacuumSpeed = 12;
  float rotateSpeed = 12;
  eng::Handle<eng::GameObject> harvestPoint;
  eng::Handle<Farm> farm;
  eng::Handle<GameController> gameController;

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void OnTriggerEnter(eng::Collider& other) override;
};

// Turns `rigid` to face `target` by at most `maxDegrees` and sets its velocity along its facing:
// the homing flight of plorts.
void SteerTowards(eng::Transform& t, eng::Rigidbody* rigid, eng::Vec3 target, float speed, float maxDegrees);
