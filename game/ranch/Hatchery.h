#pragma once
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "game/seams/Hatching.h"

class Farm;

// The corral's hatch flow: an event egg taken from the player's eggs and put in, the hatch (the
// player's model hidden, the hatch shot, the egg spawned) and its ending when the egg has
// hatched (the game back to play, the camera back, the corral's new slime, the HUD again). The
// HUD's buttons start it through Hatching; the screen's part goes through HudActions.
class Hatchery : public eng::Component, public Hatching {
 public:
  void PlaceEgg() override;
  void PlaceEventEgg(int kind) override;
  void Hatch() override;
  void HatchEventEgg(int kind) override;
  void HatchRerolled() override;

  void Awake() override;
  void OnDestroy() override;

 private:
  enum class Ending { Ordinary, Reroll, EventEgg };
  void Begin(bool rerollEgg);
  void OnHatched(Ending ending, bool success);
  eng::Sequence HatchEnding(Ending ending, bool success);
};
