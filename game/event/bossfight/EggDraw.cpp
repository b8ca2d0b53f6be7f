/*
 * Picks an egg's index by walking the weights with a roll; weights that are negative or not finite
 * count as zero.
 */
#include "game/event/bossfight/EggDraw.h"

#include <cmath>

float WeightSum(std::span<const float> weights) {
  float sum = 0;
  for (float w : weights)
    if (std::isfinite(w) && w > 0) sum += w;
  return sum;
}

float RollLow(float sum) { return sum >= 1 ? 1.f : 0.f; }

// With weights 50, 30, 20 and a roll of 70, 20 is left after the first entry, so index 1 is
// returned.
int DrawEggIndex(std::span<const float> weights, int slimeKinds, float r) {
  int j = 0;
  for (float raw : weights) {
    const float w = std::isfinite(raw) && raw > 0 ? raw : 0;
    if (r <= w) break;
    if (j < slimeKinds - 1) {
      j += 1;
      r -= w;
    }
  }
  return j;
}
