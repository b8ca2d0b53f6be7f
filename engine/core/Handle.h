#pragma once
#include <cstdint>

namespace eng {

// Identity of a live object: a slot and the generation that slot had when the object was made.
// A destroyed object's slot gets a new generation, so old ids stop resolving.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object
  constexpr bool operator==(const ObjectId&) const = default;
  constexpr explicit operator bool() const { return generation != 0; }
};

}  // namespace eng
