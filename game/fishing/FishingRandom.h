#pragma once
#include <cstdint>

#include "engine/random/Random.h"

// The fishing spot draws from a stream of its own, branched from the game's source without
// drawing from it: a visit (or the bridge's first cooldown) leaves the ranch's draws as they were,
// and a run with the same seed still fishes the same.
inline eng::Random BranchedRandom(uint64_t salt) {
  auto s = eng::GlobalRandom().State();
  uint64_t seed = ((uint64_t(s[0]) << 32) | s[1]) ^ ((uint64_t(s[2]) << 32) | s[3]) ^ salt;
  return eng::Random(seed);
}
