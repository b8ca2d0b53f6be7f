#pragma once

namespace eng {
class GameObject;
}
namespace eng::ui {
class Widget;
}
class PlayCanvas;
class RerollPanel;

// Fills the HUD's reroll panel: the current and the next kind, the arrow between them, the
// chance, the pay button with its price in rock and its glow, the great-deal ribbon. Adds the
// RerollPanel component to the HUD's object, binds its fields to these widgets and the buttons to
// its Reroll and Close.
RerollPanel* BuildRerollPanel(PlayCanvas& hud);

// The same content in any panel widget, owned by `owner`; `hud` (may be null) supplies the close
// button and receives the panel's calls.
RerollPanel* BuildRerollPanel(eng::GameObject& owner, eng::ui::Widget& panel, PlayCanvas* hud);
