#pragma once
#include <string>

// What the ranch, the rewards and the coin showers need of the HUD's counters and action buttons.
// The HUD serves it; without one nothing is shown and nothing is held back.
class HudCounters {
 public:
  virtual ~HudCounters() = default;
  // Coins and rock already credited but still flying to their counter: the counter shows the
  // total less what is held back until the flight lands and releases it.
  virtual void HoldBackInFlight(double coins, int rock) {}
  virtual void ReleaseInFlight(double coins, int rock) {}
  // A short line on the notice card for `seconds`.
  virtual void ShowNotice(const std::string& text, float seconds) {}
  // The action buttons that fit a corral's state (FarmState's number), or none.
  virtual void ShowButton(int farmState) {}
  virtual void HideAllButton() {}
  // The counters and the play buttons, hidden while a minigame has the screen.
  virtual void ShowNumeral(bool shown) {}
  virtual void ShowPlayButtons(bool shown) {}
  // The pop-up that says there is too little rock (gems) for a price.
  virtual void ShowPopUpNotEnoughGems() {}
};
