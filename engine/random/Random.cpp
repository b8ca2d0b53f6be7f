/*
 * Turns four words of integer state into integers, floats, points and rotations. All draws go
 * through NextUInt, so the number and order of calls decide what comes next, and the rejection
 * loops use a varying number of draws. Seed and SetState both keep the state from being all zero,
 * which the generator could never leave.
 */
#include "engine/random/Random.h"

#include <cmath>

namespace eng {
namespace {

constexpr uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Advances x through the reference, so two calls in a row give Seed two different words.
uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Below this squared length a direction is too short to normalise accurately.
constexpr float kMinSqrLength = 1e-4f;

}  // namespace

void Random::Seed(uint64_t seed) {
  uint64_t x = seed;
  const uint64_t a = SplitMix64(x), b = SplitMix64(x);
  s_ = {uint32_t(a), uint32_t(a >> 32), uint32_t(b), uint32_t(b >> 32)};
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // the all-zero state never leaves zero
}

void Random::SetState(const std::array<uint32_t, 4>& s) {
  s_ = s;
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::NextUInt() {
  const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Subtracted in 64 bits because the distance between two ints can exceed an int; it still fits
  // 32 unsigned bits.
  const uint32_t span = uint32_t(int64_t(maxExclusive) - int64_t(minInclusive));
  // Lemire's multiply-and-reject: unbiased without a division on most draws.
  uint64_t m = uint64_t(NextUInt()) * span;
  // Only a low word below span can belong to an over-represented result. Negating span wraps to
  // 2^32 - span, so threshold is 2^32 mod span: for span 6 it is 4, and low words 0 to 3 are drawn
  // again.
  if (uint32_t(m) < span) {
    const uint32_t threshold = uint32_t(-span) % span;
    while (uint32_t(m) < threshold) m = uint64_t(NextUInt()) * span;
  }
  return int(int64_t(minInclusive) + int64_t(m >> 32));
}

float Random::Value() {
  // 24 bits over 2^24 - 1 steps: exactly 0 and exactly 1 are both reachable.
  return float(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
  const float t = Value();
  // Rounding could make min + (max - min) miss max, so the top end is returned as given; the clamp
  // below does the same for other draws and also accepts min above max.
  if (t >= 1.0f) return max;
  const float r = min + (max - min) * t;
  const float lo = min < max ? min : max, hi = min < max ? max : min;
  return r < lo ? lo : (r > hi ? hi : r);
}

bool Random::Chance(float percent) { return percent > Range(0.0f, 100.0f); }

Vec2 Random::InsideUnitCircle() {
  for (;;) {
    // Braces evaluate left to right, so x takes the first draw and y the second; a plain function
    // call would not fix that order.
    const Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrLength() <= 1.0f) return p;
  }
}

Vec3 Random::InsideUnitSphere() {
  for (;;) {
    const Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrLength() <= 1.0f) return p;
  }
}

Vec3 Random::OnUnitSphere() {
  for (;;) {
    const Vec3 p = InsideUnitSphere();
    const float l2 = p.SqrLength();
    if (l2 >= kMinSqrLength) return p / std::sqrt(l2);
  }
}

Quat Random::Rotation() {
  // A point of the 4D unit ball, pushed onto the sphere, is a uniform unit quaternion.
  for (;;) {
    const float x = Range(-1.0f, 1.0f), y = Range(-1.0f, 1.0f), z = Range(-1.0f, 1.0f), w = Range(-1.0f, 1.0f);
    const float l2 = x * x + y * y + z * z + w * w;
    if (l2 <= 1.0f && l2 >= kMinSqrLength) {
      const float l = std::sqrt(l2);
      return {x / l, y / l, z / l, w / l};
    }
  }
}

Random& GlobalRandom() {
  static Random source;
  return source;
}

void SeedGlobalRandom(uint64_t seed) { GlobalRandom().Seed(seed); }

}  // namespace eng
