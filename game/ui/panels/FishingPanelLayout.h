#pragma once
class PlayCanvas;
class FishingPanel;

// The fishing button and the fishing panel, in the HUD's tree, bound to their component.
FishingPanel* BuildFishingPanel(PlayCanvas& hud);
