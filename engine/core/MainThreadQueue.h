#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

namespace eng {

// Work handed to the frame from other threads (HTTP answers, platform callbacks). Posting may
// happen on any thread; the jobs run only on the frame's thread, at the world's delivery step.
class MainThreadQueue {
 public:
  using Job = std::function<void()>;

  void Post(Job job);

  // Work under way elsewhere that will Post its result. In lockstep the delivery step waits for
  // all of it, so a headless run sees every answer on the same frame whatever the wall clock does.
  void BeginOutside();
  void EndOutside();
  // The same for work whose result is taken `deliveries` delivery steps from now (1: the next);
  // in lockstep only that step waits for it, so the frames in between run on meanwhile.
  // Returns the step it is due at, for EndOutsideFor and Reached.
  uint64_t BeginOutsideFor(uint64_t deliveries);
  void EndOutsideFor(uint64_t due);
  // Whether the delivery step `due` has begun. Outside lockstep too: a result taken on its step
  // whatever the shell keeps the game's state the same in every build (the page writes at once).
  bool Reached(uint64_t due) const;
  void SetLockstep(bool on, double maxWaitSeconds = 60);
  bool lockstep() const { return lockstep_; }

  // Runs every queued job in order, and the ones they post, until the queue is empty; the jobs
  // run outside the lock so they may post again. Returns how many ran.
  size_t Drain();
  size_t pending() const;
  size_t outside() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable settled_;
  std::deque<Job> jobs_;
  size_t outside_ = 0;
  std::map<uint64_t, size_t> dueOutside_;  // work under way by the step it is due at
  uint64_t drains_ = 0;
  bool lockstep_ = false;
  double maxWait_ = 60;
};

}  // namespace eng
