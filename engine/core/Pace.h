#pragma once

namespace eng {

// Paces a repeated action at a fixed period whatever the frame time: Due() answers how many
// steps the game time since the last call owes, and the part of a period left over carries to
// the next call, so long frames run several steps instead of losing them. A step that comes due
// within a hair of the frame counts as on time and carries nothing, so frames that divide the
// period (1/60 s frames, 0.05 s period) step exactly as a plain wait of one period would.
class Pace {
 public:
  // `stepNow`: the first call to Due owes a step at once.
  Pace(double period, double now, bool stepNow = false) : period_(period) { Restart(now, stepNow); }

  void Restart(double now, bool stepNow = false) {
    last_ = now;
    credit_ = stepNow ? period_ : 0;
  }

  int Due(double now) {
    credit_ += now - last_;
    last_ = now;
    if (period_ <= 0) {
      credit_ = 0;
      return 1;
    }
    int n = 0;
    while (credit_ + kSlack >= period_) {
      credit_ -= period_;
      ++n;
    }
    if (credit_ > -kSlack && credit_ < kSlack) credit_ = 0;
    return n;
  }

  // As Due, at most `left` steps: a run of a given length.
  int Take(double now, int left) {
    const int n = Due(now);
    return n < left ? n : left;
  }

  // Game time until the next step is owed: the length of the wait before calling Due again.
  double UntilNext() const { return period_ - credit_; }

 private:
  static constexpr double kSlack = 1e-6;
  double period_ = 0;
  double last_ = 0;
  double credit_ = 0;
};

}  // namespace eng
