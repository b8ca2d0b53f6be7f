#pragma once

// The corral's hatch flow as the HUD's buttons ask for it: the egg put in, the hatch and the
// reroll's hatch. The ranch's hatchery serves it; without one the buttons do nothing.
class Hatching {
 public:
  virtual ~Hatching() = default;
  // An egg into the corral the player stands in.
  virtual void PlaceEgg() {}
  // An event kind's egg into the corral the player stands in: it takes one of the player's
  // eggs of that kind, or says there is none.
  virtual void PlaceEventEgg(int kind) {}
  // The egg in the player's corral hatches; an event kind's takes one of the player's eggs.
  virtual void Hatch() {}
  virtual void HatchEventEgg(int kind) {}
  // A paid reroll's egg hatches.
  virtual void HatchRerolled() {}
};
