#pragma once

// The daily login reward as the clock's keeper sees it. The login reward serves it; without one
// there is no ladder to show.
class LoginRewards {
 public:
  virtual ~LoginRewards() = default;
  // The cooldown was worked out (at scene start): the button and, when a rung is ready, the panel.
  virtual void CheckCanShowLoginReward() {}
};
