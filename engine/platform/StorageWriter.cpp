/*
 * Runs whole-file writes on one worker thread fed by a queue. Submit queues a job or folds its
 * text into a waiting one, Run takes jobs from the front, and Write passes each to the storage and
 * reports the outcome. The mutex guards the queue, results and flags but is released during the
 * disk work. Without threads, Submit calls Write itself.
 */
#include "engine/platform/StorageWriter.h"

#include <algorithm>
#include <cerrno>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "engine/core/MainThreadQueue.h"

namespace eng {

namespace {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif
}  // namespace

StorageWriter::StorageWriter(std::shared_ptr<StorageBackend> storage, std::shared_ptr<MainThreadQueue> queue,
                             Delivery deliver)
    : storage_(std::move(storage)), frame_(std::move(queue)), deliver_(std::move(deliver)) {
  if (kThreads) worker_ = std::thread([this] { Run(); });
}

StorageWriter::~StorageWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

uint64_t StorageWriter::Submit(const std::string& name, std::string text) {
  std::unique_lock<std::mutex> lock(mutex_);
  uint64_t ticket = nextTicket_++;
  // Counted under the lock, before the worker can see the job, so the matching EndOutside cannot
  // come first.
  if (frame_) frame_->BeginOutside();
  if (!kThreads) {
    // Write may lock the mutex itself to keep its results.
    lock.unlock();
    Write({{ticket}, name, std::move(text)});
    return ticket;
  }
  // A job being written has already left the queue, so a newer text for its name becomes a new job
  // behind it.
  auto it = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.name == name; });
  if (it != queue_.end()) {
    it->tickets.push_back(ticket);
    it->text = std::move(text);
  } else {
    queue_.push_back({{ticket}, name, std::move(text)});
  }
  lock.unlock();
  wake_.notify_one();
  return ticket;
}

void StorageWriter::Write(Job job) {
  std::string error;
  bool ok = storage_->Write(job.name, job.text, error);
  if (deliver_ && frame_) {
    frame_->Post([deliver = deliver_, r = Result{job.tickets.back(), job.name, ok, error}] { deliver(r); });
  } else {
    std::lock_guard<std::mutex> lock(mutex_);
    for (uint64_t t : job.tickets) results_.push_back({t, job.name, ok, error});
  }
  // One end per ticket, as Submit began one for each: tickets 1 and 3 merged make one file write
  // but two ends.
  if (frame_)
    for (size_t i = 0; i < job.tickets.size(); ++i) frame_->EndOutside();
}

void StorageWriter::Run() {
#ifdef __linux__
  // Below the frame's thread: woken at the same priority, the writer takes the frame's core
  // at once on a busy machine, and the autosave's wake-up call then costs milliseconds.
  errno = 0;
  int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
  // -1 is also a valid nice value, so errno tells a failure.
  if (errno == 0) setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), std::min(nice + 10, 19));
#endif
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) break;  // stopping, and nothing left to write
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // Set before unlocking, so Flush and Busy still count the popped job.
    writing_ = true;
    lock.unlock();
    Write(std::move(job));
    lock.lock();
    writing_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
  idle_.notify_all();
}

void StorageWriter::Flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [&] { return (queue_.empty() && !writing_) || !worker_.joinable(); });
}

bool StorageWriter::Busy() {
  std::lock_guard<std::mutex> lock(mutex_);
  return writing_ || !queue_.empty();
}

std::vector<StorageWriter::Result> StorageWriter::TakeResults() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Result> r;
  r.swap(results_);
  // Merging can finish tickets out of order: 1 for a, 2 for b, 3 merged into a gives 1, 3, 2.
  std::sort(r.begin(), r.end(), [](const Result& a, const Result& b) { return a.ticket < b.ticket; });
  return r;
}

}  // namespace eng
