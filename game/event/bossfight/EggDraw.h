#pragma once
#include <span>

// The draw of one egg from a table by weight. `r` is the roll in [1, sum of the weights]; the
// walk stops at the first entry whose weight covers what is left of it. The index never passes
// the last of the `slimeKinds` the eggs stand for.
int DrawEggIndex(std::span<const float> weights, int slimeKinds, float r);
float WeightSum(std::span<const float> weights);
// The roll's range: [1, sum], or [0, sum] for a table whose weights sum below 1 (a roll of 1
// would fall past every entry), or 0 for a table of no weight.
float RollLow(float sum);
