/*
 * Passes jobs posted on other threads to the thread that calls Drain, which runs them in posting
 * order. One mutex guards the job list, the two tallies of outside work and the step counter. In
 * lockstep, Drain first sleeps on a condition variable until no work it must wait for is left or
 * the time limit passes. Outside work has to Post its result before reporting its end, or the
 * woken Drain may finish without it.
 */
#include "engine/core/MainThreadQueue.h"

#include <chrono>

#include "engine/platform/Log.h"

namespace eng {

void MainThreadQueue::Post(Job job) {
  if (!job) return;
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  settled_.notify_all();
}

void MainThreadQueue::BeginOutside() {
  std::lock_guard lock(mutex_);
  ++outside_;
}

void MainThreadQueue::EndOutside() {
  {
    std::lock_guard lock(mutex_);
    if (outside_ > 0) --outside_;
  }
  settled_.notify_all();
}

uint64_t MainThreadQueue::BeginOutsideFor(uint64_t deliveries) {
  std::lock_guard lock(mutex_);
  // Zero is treated as one, since the current step has already begun: with drains_ at 5, both 0
  // and 1 give step 6, and 3 gives step 8.
  uint64_t due = drains_ + (deliveries > 0 ? deliveries : 1);
  ++dueOutside_[due];
  return due;
}

void MainThreadQueue::EndOutsideFor(uint64_t due) {
  {
    std::lock_guard lock(mutex_);
    auto it = dueOutside_.find(due);
    if (it != dueOutside_.end() && --it->second == 0) dueOutside_.erase(it);
  }
  settled_.notify_all();
}

bool MainThreadQueue::Reached(uint64_t due) const {
  std::lock_guard lock(mutex_);
  return drains_ >= due;
}

void MainThreadQueue::SetLockstep(bool on, double maxWaitSeconds) {
  std::lock_guard lock(mutex_);
  lockstep_ = on;
  maxWait_ = maxWaitSeconds;
}

size_t MainThreadQueue::Drain() {
  {
    std::unique_lock lock(mutex_);
    ++drains_;
    // The map is sorted, so its first key is the earliest step still owed: at step 6 a key of 6
    // holds the frame, a key of 8 does not.
    auto settled = [this] { return outside_ == 0 && (dueOutside_.empty() || dueOutside_.begin()->first > drains_); };
    auto limit = std::chrono::duration<double>(maxWait_);
    if (lockstep_ && !settled_.wait_for(lock, limit, settled))
      Log::Warning("Outside work did not finish within " + std::to_string(int(maxWait_)) + " s; the frame goes on");
  }
  size_t ran = 0;
  while (true) {
    Job job;
    {
      std::lock_guard lock(mutex_);
      if (jobs_.empty()) break;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    try {
      job();
    } catch (const std::exception& e) {
      Log::Error(std::string("A queued job failed: ") + e.what());
    }
    ++ran;
  }
  return ran;
}

size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

size_t MainThreadQueue::outside() const {
  std::lock_guard lock(mutex_);
  return outside_;
}

}  // namespace eng
