#pragma once
#include "engine/core/World.h"

class PlayCanvas;
class ToolShopUI;

// Builds the HUD widget tree "PlayCanvas" (counters, action buttons, joystick, panels) owned by
// `owner`, adds the PlayCanvas and ToolShopUI components to it and binds every button.
PlayCanvas* BuildPlayCanvas(eng::World& world, eng::GameObject& owner);
