#pragma once
#include "engine/core/Object.h"
#include "engine/math/Vec.h"
#include "game/core/GameEnums.h"

// Carries the player between the home island and the event island once the tutorial is over and
// the player has earned enough: to `nextPortal`, with the HUD swapped for that island.
class Portal : public eng::Component {
 public:
  eng::Handle<eng::GameObject> nextPortal;  // where the player arrives
  int nextIslandId = 0;                     // 0 home, 1 event island
  eng::Handle<eng::Collider> nextCollider;  // the far portal's volume, shut for a second on arrival
  eng::Handle<eng::GameObject> effect;
  int playerLayer = Layer(LayerIngame::Player);
  static constexpr float kReopenSeconds = 1;

  // Lifetime coins must pass the ad threshold by this much.
  static bool PlayerMayTravel();

  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter(eng::Collider& other) override;
};
