#pragma once
class GiftSlime;
namespace eng {
class Component;
}

// The HUD's reward panels that other screens own (the minigame panels have MinigamePanels, the
// navigation and system panels NavigationPanels). The HUD asks through this seam; until a screen
// serves it every panel reads as closed and opening one does nothing.
class HudPanels {
 public:
  virtual ~HudPanels() = default;
  virtual bool IsGiftPanelOpen() const { return false; }
  virtual bool IsRainPanelOpen() const { return false; }
  virtual bool IsBarnPanelOpen() const { return false; }
  // Suppresses the rain prompt for this many seconds.
  virtual void HoldRainPrompt(float seconds) {}
  virtual void RainPromptCheck() {}
  virtual void ShowOpenNewLandPanel() {}
  virtual void ShowGiftPanel(GiftSlime& gift) {}
  // The brick shop's coin showers once a monument is up.
  virtual void ShowSlimeKingCoin() {}
  virtual void ShowChristmasCoin() {}
};
