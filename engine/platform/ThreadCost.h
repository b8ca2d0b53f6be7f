#pragma once

namespace eng {

// Wall and CPU time the calling thread spends in a stretch of code, in microseconds: the CPU
// time tells work done from time lost to a busy machine taking the core away.
struct ThreadCost {
  double wall = 0, cpu = 0;
  void KeepWorst(const ThreadCost& o) {
    if (o.wall > wall) wall = o.wall;
    if (o.cpu > cpu) cpu = o.cpu;
  }
};

class ThreadCostTimer {
 public:
  ThreadCostTimer();
  ThreadCost Elapsed() const;

 private:
  double cpu0_, wall0_;  // in this order: the CPU clock is read first
};

}  // namespace eng
