#pragma once
#include <string>

#include "engine/math/Vec.h"

// The game's sound effects by clip name. The audio manager serves this seam with its clip sets
// and volume settings; without it each clip plays as named on the world's channels.
class GameAudio {
 public:
  virtual ~GameAudio() = default;
  virtual void PlaySfx(const std::string& clip);
  // One clip of the set named `clip`.
  virtual void PlaySfxRandom(const std::string& clip);
  virtual void PlayLoop(const std::string& clip);
  virtual void StopLoop();

  // Plays the clip only when `where` is less than 10 units from the player.
  void PlaySfxNear(const std::string& clip, eng::Vec3 where, bool random = false);
};

// The sound seam of the current world.
GameAudio& Sounds();
