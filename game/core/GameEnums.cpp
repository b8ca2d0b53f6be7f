/*
 * Converts game states to names and back through one table, indexed by the enum's value, so names
 * must stay in GameState order.
 */
#include "game/core/GameEnums.h"

#include <cstring>

namespace {
constexpr const char* kStateNames[] = {"GenerateData", "None", "ReadyPlay", "Playing", "Hatch", "Rock",
                                       "Gift", "Fish", "Firefly", "Rain", "BossEvent", "Bunny"};
}

const char* GameStateName(GameState s) {
  auto i = static_cast<int>(s);
  return i >= 0 && i < 12 ? kStateNames[i] : "Unknown";
}

bool GameStateFromName(const char* name, GameState& out) {
  for (int i = 0; i < 12; ++i)
    if (std::strcmp(kStateNames[i], name) == 0) {
      out = static_cast<GameState>(i);
      return true;
    }
  // An unknown name leaves out untouched, so callers can pass a live field.
  return false;
}

const char* PlayerPositionName(PlayerPosition p) { return p == PlayerPosition::Base ? "Base" : "EventIsland"; }
