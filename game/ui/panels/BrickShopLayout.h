#pragma once
class PlayCanvas;
class BrickShopUI;

// The brick shop's panel on the HUD: the monument picture with its shine, the bar of bricks
// toward the goal, the four trades of event plorts, the build button and the coin reward.
BrickShopUI* BuildBrickShopPanel(PlayCanvas& hud);
