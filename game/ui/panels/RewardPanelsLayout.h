#pragma once

namespace eng {
class GameObject;
class World;
}
class GameController;
class PlayCanvas;
class RewardPanels;

// Builds the gift, open-land and rain panels on the HUD's canvas, the gift slime's camera shot
// and the rain cloud over the player, adds RewardPanels to the HUD's object and binds them.
RewardPanels* BuildRewardPanels(eng::World& world, PlayCanvas& hud, GameController& gc, eng::GameObject& island);
