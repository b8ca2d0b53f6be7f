#pragma once

namespace eng {
class World;
}
class GameController;
class PlayCanvas;
class MinigamePanelsUI;

// Builds the rock, firefly and bunny panels on the HUD's canvas (each one's hint, close button
// and the two again buttons, the firefly's shoot button and aiming stick, the bunny's carrot
// meter), adds MinigamePanelsUI to the HUD's object and binds them.
MinigamePanelsUI* BuildMinigamePanels(eng::World& world, PlayCanvas& hud, GameController& gc);
