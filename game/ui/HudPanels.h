#pragma once
class GiftSlime;

// The HUD's panels that other screens own (minigame, reward, navigation and shop panels). The
// HUD asks through this seam; until a screen serves it every panel reads as closed and opening
// one does nothing.
class HudPanels {
 public:
  virtual ~HudPanels() = default;
  virtual bool IsGiftPanelOpen() const { return false; }
  virtual bool IsRainPanelOpen() const { return false; }
  virtual bool IsRockPanelOpen() const { return false; }
  virtual bool IsBarnPanelOpen() const { return false; }
  // Suppresses the rain prompt for this many seconds.
  virtual void HoldRainPrompt(float seconds) {}
  virtual void RainPromptCheck() {}
  virtual void CheckShowEventAndMission() {}
  virtual void ShowOpenNewLandPanel() {}
  virtual void FirstShowChecks() {}
  virtual void ShowGiftPanel(GiftSlime& gift) {}
  virtual void ShowRatePanel(bool directToStore) {}
};
