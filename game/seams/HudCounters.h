#pragma once
#include <optional>
#include <string>

#include "engine/math/Vec.h"

// What the ranch, the rewards and the coin showers need of the HUD's counters. The HUD serves it;
// without one nothing is shown, nothing is held back and nothing has a place to fly to.
class HudCounters {
 public:
  virtual ~HudCounters() = default;
  // Coins and rock already credited but still flying to their counter: the counter shows the
  // total less what is held back until the flight lands and releases it.
  virtual void HoldBackInFlight(double coins, int rock) {}
  virtual void ReleaseInFlight(double coins, int rock) {}
  // A flying coin (a gem) reached its counter; `credited` when the record already holds it.
  virtual void OnFlyCoinTouchCoinContainer(float coin, bool credited) {}
  virtual void OnFlyRockTouchRockContainer(bool credited) {}
  // The coins the counter shows: the purse less what is still flying.
  virtual float CounterCoins() const { return 0; }
  // Where the coin and rock counters and a kind's plort counter stand on screen.
  virtual std::optional<eng::Vec2> CoinCounterAt() const { return std::nullopt; }
  virtual std::optional<eng::Vec2> RockCounterAt() const { return std::nullopt; }
  virtual std::optional<eng::Vec2> PlortCounterAt(int kind) const { return std::nullopt; }
  // The gift slime's coins on offer.
  virtual float GiftCoins() const { return 0; }
  // The purse above which a reward may be offered for a video.
  virtual float CoinsToShowAds() const { return 5000; }
  // A short line on the notice card for `seconds`.
  virtual void ShowNotice(const std::string& text, float seconds) {}
  // A line no longer true (the gift slime it speaks of is gone): not shown, or cut short.
  virtual void WithdrawNotice(const std::string& text) {}
  // The counters shown again after a full-screen moment (the tutorial's hand-over).
  virtual void ShowNumeral() {}
  // The counters and the play buttons, hidden while a minigame has the screen.
  virtual void ShowNumeral(bool shown) {}
  virtual void ShowPlayButtons(bool shown) {}
  // The pop-up that says there is too little rock (gems) for a price.
  virtual void ShowPopUpNotEnoughGems() {}
};

// The HUD's action buttons and the panels it owns, as the corrals, plots and shops ask for them.
// Without a HUD nothing is shown.
class HatchableEgg;
class HudActions {
 public:
  virtual ~HudActions() = default;
  // The action buttons that fit a corral's state (FarmState's number), or none.
  virtual void ShowButton(int farmState) {}
  virtual void HideAllButton() {}
  // The egg the hatch buttons act on.
  virtual void SetHatchableEgg(HatchableEgg* egg) {}
  virtual void ShowTutorialRerollPanel() {}
  virtual void ShowToolShopPanel() {}
  // The player left the shop's door before a waiting shop had its turn.
  virtual void WithdrawToolShopPanel() {}
  virtual void ShowOpenNewLandPanel() {}
  // The "not enough" pop-up, the reroll and the closing of its confirmation.
  virtual void ShowPopUpNotEnough() {}
  virtual void Reroll() {}
  virtual void HideConfirmReroll() {}
  // The last coin of a shower landed or the player left a market: the event and mission buttons.
  virtual void CheckShowEventAndMission() {}
  // The hatch's screen: the hold-to-hatch panel (the counters hidden under it), the pop-up that
  // says the player has no egg of a kind, a reroll's outcome, and the HUD as it comes back after
  // the hatch (an event egg's keeps the event's corner).
  virtual void ShowHatchPanel(bool shown) {}
  virtual void ShowPopUpNotEnoughEgg() {}
  virtual void ShowRerollOutcome(bool success) {}
  virtual void ShowAfterHatch(bool eventEgg) {}
};
