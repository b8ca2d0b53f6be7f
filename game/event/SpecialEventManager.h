#pragma once
#include "engine/core/DateTime.h"
#include "engine/core/Object.h"

// Watches the running event's end from the play scene: once it has passed, the player is asked to
// reload, so the next start sets the event up again from the remote configuration.
class SpecialEventManager : public eng::Component {
 public:
  static constexpr int kCheckEveryFrames = 200;
  eng::DateTime startTime{};
  int eventTimeLength = 7;
  bool reloadShown = false;

  void Start() override;
  void Update() override;
};
