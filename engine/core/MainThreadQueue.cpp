/*
 * Passes jobs from other threads to the thread that calls Drain. One mutex guards the queue and
 * the count of outside work; in lockstep, Drain first waits for that count to reach zero or for
 * the time limit, then runs the jobs oldest first.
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

// Call this after posting the result: a waiting Drain goes on once the count is zero and could
// finish before a later Post.
void MainThreadQueue::EndOutside() {
  {
    std::lock_guard lock(mutex_);
    // The count is unsigned, so a surplus call must not wrap it round to a huge value.
    if (outside_ > 0) --outside_;
  }
  settled_.notify_all();
}

void MainThreadQueue::SetLockstep(bool on, double maxWaitSeconds) {
  std::lock_guard lock(mutex_);
  lockstep_ = on;
  maxWait_ = maxWaitSeconds;
}

size_t MainThreadQueue::Drain() {
  if (lockstep_) {
    std::unique_lock lock(mutex_);
    auto limit = std::chrono::duration<double>(maxWait_);
    if (!settled_.wait_for(lock, limit, [this] { return outside_ == 0; }))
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
    // A job that throws a std::exception is logged and still counted, and the jobs behind it run.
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
