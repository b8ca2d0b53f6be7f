#pragma once

class PlayCanvas;
class NavigationPanelsUI;

// The HUD's navigation buttons down the right edge (mission, login reward, event, leaderboard),
// the slots of their panels for their Parts to fill, and the system panels: no connection, no
// video, reload (one child per message) and the star rating. Adds NavigationPanelsUI and
// PanelRate to the HUD's object and binds every button.
NavigationPanelsUI* BuildNavigationPanels(PlayCanvas& hud);
