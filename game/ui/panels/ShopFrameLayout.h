#pragma once

class PlayCanvas;
class ShopControlerUI;
class FreeChest;

// The shop frame "PlayCanvas/shopPanel": four tabs (chest, pet, two outfit pages) with their
// raised backgrounds and icons, the pages under "tabs", the character's view and the close
// button. Adds ShopControlerUI and one OutfitButton per outfit, binds the HUD's shop button to
// open the frame. The chest page "tabs/chestPage" holds the free chest's button.
ShopControlerUI* BuildShopFrame(PlayCanvas& hud);

// The free chest's page on the frame's chest page; a claim closes the shop.
FreeChest* BuildShopChestPage(PlayCanvas& hud);

// The avatar panel "PlayCanvas/avatarSelectionPanel" (a grid of portraits, confirm) and the
// chosen portrait in the HUD's corner "PlayCanvas/topLeft/avatarTopLeft".
void BuildAvatarPanel(PlayCanvas& hud);
