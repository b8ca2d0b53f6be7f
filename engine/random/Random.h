#pragma once
#include <array>
#include <cstdint>

#include "engine/math/Vec.h"

namespace eng {

// Seedable random source (xoshiro128**, seeded through SplitMix64). Only integer arithmetic,
// IEEE division and sqrt are used, so a seed gives the same stream natively and in the browser.
class Random {
 public:
  static constexpr uint64_t kDefaultSeed = 0x4D6972656C6F74ull;

  explicit Random(uint64_t seed = kDefaultSeed) { Seed(seed); }
  void Seed(uint64_t seed);

  uint32_t NextUInt();
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Uniform float between min and max, both ends possible.
  float Range(float min, float max);
  // Uniform in [0, 1], both ends possible.
  float Value();
  // A draw in [0, 100] below `percent`: 0 never succeeds, above 100 always does.
  bool Chance(float percent);
  Vec2 InsideUnitCircle();
  Vec3 InsideUnitSphere();
  Vec3 OnUnitSphere();
  // Uniformly distributed rotation.
  Quat Rotation();

  // The raw generator state, to resume a stream exactly (replays, tests).
  std::array<uint32_t, 4> State() const { return s_; }
  void SetState(const std::array<uint32_t, 4>& s);

 private:
  std::array<uint32_t, 4> s_{};
};

// The process-wide source the game draws from.
Random& GlobalRandom();
void SeedGlobalRandom(uint64_t seed);

}  // namespace eng
