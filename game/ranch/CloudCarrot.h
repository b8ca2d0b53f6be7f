#pragma once
#include <string>

#include "engine/core/Pace.h"
#include "engine/core/Prefab.h"
#include "engine/render/Renderable.h"

class GameController;

// The rain cloud over a corral: drops a carrot every `delayTime` seconds around itself.
class CloudCarrot : public eng::Component {
 public:
  float spawnRange = 2;
  const eng::Prefab* carrot = nullptr;
  float delayTime = 0.25f;
  eng::Handle<eng::Renderable> meshRenderer;
  float white = 1;         // opacity of the cloud seen from the player's side
  float transparent = 0.35f;  // opacity while it stands between the camera and the player
  eng::Handle<GameController> gameController;
  int carrotsDropped = 0;

  void Awake() override;
  void OnEnable() override { started_ = false; }
  void FixedUpdate() override;

 private:
  // A drop at once, then one each delayTime of play, several in a long frame.
  eng::Pace pace_{0, 0};
  bool started_ = false;
};
