#pragma once

// A pickup that flies to a HUD counter. One marked credited carries a reward already in the
// record (paid when it was granted): its landing only shows it, so a game ended mid-flight loses
// nothing and nothing is paid twice.
class PaidPickup {
 public:
  virtual ~PaidPickup() = default;
  virtual void MarkCredited() = 0;
};
