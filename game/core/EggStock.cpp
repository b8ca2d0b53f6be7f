/*
 * Reads and changes the game manager's egg counts by kind; a kind outside 0 to kSlimeKinds - 1
 * counts as zero and is not changed.
 */
#include "game/core/EggStock.h"

#include <climits>

#include "game/core/GameManager.h"

namespace {
bool Known(int kind) { return kind >= 0 && kind < kSlimeKinds; }
}  // namespace

int EggStock::Count(int kind) const { return Known(kind) ? gm_.eggCount[size_t(kind)] : 0; }

bool EggStock::Take(int kind) {
  if (Count(kind) <= 0) return false;
  gm_.eggCount[size_t(kind)] -= 1;
  return true;
}

void EggStock::Add(int kind, int count) {
  if (!Known(kind) || count <= 0) return;
  int32_t& held = gm_.eggCount[size_t(kind)];
  // Comparing before adding avoids overflow: INT32_MAX - 2 plus 5 stops at INT32_MAX.
  held = held > INT32_MAX - count ? INT32_MAX : held + count;
}

void EggStock::Clear(int kind) {
  if (Known(kind)) gm_.eggCount[size_t(kind)] = 0;
}
