#pragma once
#include <cstdint>
#include <string>

namespace eng {
class World;
}

namespace replay {
// A hash of every live object's name, activity and world pose and of the random source: two runs
// (or two builds) that simulated the same game frame for frame end with the same digest.
uint64_t StateDigest(eng::World& world);
// The digest as 16 hex digits, as recordings and reports write it.
std::string DigestText(uint64_t digest);
}  // namespace replay
