#pragma once
class GiftSlime;
namespace eng {
class Component;
}

// The HUD's panels that other screens own (minigame and reward panels; the navigation and system
// panels have their own seam, NavigationPanels). The HUD asks through this seam; until a screen
// serves it every panel reads as closed and opening one does nothing.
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
  virtual void ShowOpenNewLandPanel() {}
  virtual void ShowGiftPanel(GiftSlime& gift) {}
  // The minigame panels, handed over by the world controller.
  virtual void OnHavestRockSlime(eng::Component& slime) {}
  virtual void ShowRockAgain() {}
  virtual void EndRock() {}
  virtual void OnFeedFireflySlime(eng::Component& slime) {}
  virtual void ShowFireflyAgain() {}
  virtual void EndFirefly() {}
  virtual void OnHavestBunnySlime(eng::Component& slime) {}
  virtual void ShowBunnyAgain() {}
  virtual void EndBunny() {}
  virtual void ChangeCarrotSlider(float value) {}
  // The brick shop's coin showers once a monument is up.
  virtual void ShowSlimeKingCoin() {}
  virtual void ShowChristmasCoin() {}
};
