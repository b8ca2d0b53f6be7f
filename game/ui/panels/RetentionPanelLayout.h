#pragma once

namespace eng::ui {
class Widget;
}
class PlayCanvas;
class MissionPanelUI;
class LoginReward;
class FreeChest;

// The mission panel (one page per mission) and the HUD's mission button. Adds MissionPanelUI to
// the HUD's object and binds its widget lists and buttons.
MissionPanelUI* BuildMissionPanel(PlayCanvas& hud);

// The login-reward panel (one tile per rung) and the HUD's login-reward button with its red dot.
// Adds LoginReward and LoginRewardButton to the HUD's object.
LoginReward* BuildLoginRewardPanel(PlayCanvas& hud);

// The free chest's section inside `page` (a shop page), with FreeChest added to the HUD's object.
// The host sets `closeShop`; `shopBackground` (may be null) is the shop's background image.
FreeChest* BuildFreeChestPage(PlayCanvas& hud, eng::ui::Widget& page, eng::ui::Widget* shopBackground);

// A panel of the HUD that hosts the chest page by itself, opened by the HUD's shop button, for
// a HUD without the shop frame.
FreeChest* BuildFreeChestPanel(PlayCanvas& hud);
