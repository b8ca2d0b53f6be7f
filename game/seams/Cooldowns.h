#pragma once
#include <string>

// The wall-clock cooldowns and the time away, as the rewards, the world controller and the barns
// ask for them. The clock's keeper (TimeManager) serves it; without one nothing is on cooldown,
// no claim is timed and no time passed away.
class Cooldowns {
 public:
  virtual ~Cooldowns() = default;
  virtual bool IsFreeChestOnCooldown() const { return false; }
  // What is left of a cooldown, as its panel shows it.
  virtual std::string FreeChestTimeLeft() const { return ""; }
  virtual std::string LoginRewardTimeLeft() const { return ""; }
  // A claim starts its cooldown now.
  virtual void SetClaimFreeChestTime() {}
  virtual void SetReceiveLoginRewardTime() {}
  // The login reward's cooldown worked out afresh at scene start.
  virtual void StartCheckLoginReward() {}
  // Seconds a barn's workers were away and not yet paid for; 0 before the clock has started.
  virtual double BarnAwayTime(int barnID) { return 0; }
};
