/*
 * Hashes the game's state into 64 bits, object by object in the world's order and then the random
 * source, and prints it as text for comparing. The order counts: the same objects listed
 * differently give another digest.
 */
#include "app/common/replay/StateDigest.h"

#include <cstdio>

#include "engine/core/World.h"
#include "engine/random/Random.h"

namespace replay {

uint64_t StateDigest(eng::World& world) {
  // FNV-1a over the bytes: the bit patterns of the floats, so the last bit of a pose counts.
  uint64_t h = 0xcbf29ce484222325ull;
  auto mix = [&h](const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 0x100000001b3ull;
  };
  for (auto* o : world.Objects()) {
    if (o->destroyed()) continue;
    const bool active = o->activeInHierarchy();
    mix(o->name.data(), o->name.size());
    mix(&active, 1);
    // An inactive object counts by name and flag alone, so moving it leaves the digest as it was.
    if (!active) continue;
    const eng::Vec3 p = o->transform.position();
    const eng::Quat r = o->transform.rotation();
    const float f[7] = {p.x, p.y, p.z, r.x, r.y, r.z, r.w};
    mix(f, sizeof f);
  }
  const auto rs = eng::GlobalRandom().State();
  mix(rs.data(), sizeof rs);
  return h;
}

std::string DigestText(uint64_t digest) {
  // Sixteen digits and the closing zero; 255 becomes 00000000000000ff.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
  return text;
}

}  // namespace replay
