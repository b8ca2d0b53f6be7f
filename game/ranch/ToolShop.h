#pragma once
#include "engine/core/Object.h"

// The tool shop's door: walking in opens the tool upgrade panel.
class ToolShop : public eng::Component {
 public:
  int playerLayer = 7;
  void EnterVolume(eng::GameObject& other);
  void OnTriggerEnter(eng::Collider& other) override;
};
