#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/math/Vec.h"

// The game's sound effects by clip name. The audio manager serves this seam with its clip sets
// and volume settings; without it each clip plays as named on the world's channels.
class GameAudio {
 public:
  virtual ~GameAudio() = default;
  virtual void PlaySfx(const std::string& clip);
  // One clip of the list named `clip` (the clip itself when no list has that name).
  virtual void PlaySfxRandom(const std::string& clip);
  virtual void PlayLoop(const std::string& clip);
  virtual void StopLoop();

  // Plays the clip only when `where` is less than 10 units from the player.
  void PlaySfxNear(const std::string& clip, eng::Vec3 where, bool random = false);
};

// The designer's clip lists by name; playing a list plays one entry, each equally likely.
const std::map<std::string, std::vector<std::string>>& DefaultClipLists();
// One entry of `clips` at random, from a stream apart from the game's, or "" for an empty list.
std::string PickClip(const std::vector<std::string>& clips);

// The sound seam of the current world.
GameAudio& Sounds();
