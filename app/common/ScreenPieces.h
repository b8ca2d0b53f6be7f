#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/World.h"

// The currency pieces a reward sends across the screen to the HUD counters (a mission's coins
// and gems, the free chest's coins): the game moves them, a shell draws them over its HUD.
struct ScreenPiece {
  enum Kind : int32_t { Coin = 0, Gem = 1 };
  int32_t kind;
  float x, y;   // centre, in the HUD's screen pixels (the space of the `ui` dump's rects)
  float scale;  // 1 = the size of a counter's icon
};
static_assert(sizeof(ScreenPiece) == 4 * 4, "the page reads a piece as 4 words");

// The pieces in flight now, coins first.
std::vector<ScreenPiece> ScreenPieces(const eng::World& world);
