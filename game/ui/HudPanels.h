#pragma once
// The HUD's panels that other screens own (minigame, reward, navigation and shop panels). The
// HUD asks through this; until a screen installs itself the default answers "closed" and does
// nothing.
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

  static HudPanels& Current() { return current_ ? *current_ : None(); }
  static void Install(HudPanels* panels) { current_ = panels; }
  static void Uninstall(HudPanels* panels) {
    if (current_ == panels) current_ = nullptr;
  }

 private:
  static inline HudPanels* current_ = nullptr;
  static HudPanels& None() {
    static HudPanels none;
    return none;
  }
};
