#pragma once
#include "engine/core/Object.h"

// The tool shop's door: walking in opens the tool upgrade panel.
class ToolShop : public eng::Component {
 public:
  int playerLayer = 7;
  void EnterVolume(eng::GameObject& other);
  void OnTriggerEnter(eng::Collider& other) override;
  // Off the door before a waiting shop had its turn: it no longer opens.
  void OnTriggerExit(eng::Collider& other) override;
};
