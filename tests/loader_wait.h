#pragma once
#include <nlohmann/json.hpp>

// Runs frames until the loader has handed over to the play scene and gone. Its waits are game
// seconds, so the test reads the game's state instead of counting frames.
inline const nlohmann::json& WaitForPlayScene() {
  static const nlohmann::json c = {{"cmd", "wait"}, {"path", "Intro"}, {"op", "absent"}, {"frames", 1800}};
  return c;
}
