#include "engine/platform/StorageWriter.h"

#include <algorithm>
#include <cerrno>

#ifdef __linux__
#include <sched.h>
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
                             Delivery deliver, uint64_t resultLag)
    // A posted result arrives when it is ready, so a later step could not hold it back: lag 1.
    : storage_(std::move(storage)), frame_(std::move(queue)), deliver_(std::move(deliver)),
      lag_(deliver_ || resultLag < 1 ? 1 : resultLag) {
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

uint64_t StorageWriter::BeginOutside() {
  if (!frame_) return 0;
  if (lag_ == 1) {
    frame_->BeginOutside();
    return 0;
  }
  return frame_->BeginOutsideFor(lag_);
}

void StorageWriter::EndOutside(uint64_t due) {
  if (!frame_) return;
  if (lag_ == 1)
    frame_->EndOutside();
  else
    frame_->EndOutsideFor(due);
}

uint64_t StorageWriter::Submit(const std::string& name, std::string text) {
  std::unique_lock<std::mutex> lock(mutex_);
  uint64_t ticket = nextTicket_++;
  uint64_t due = BeginOutside();
  if (!kThreads) {
    lock.unlock();
    Write({{ticket}, {due}, name, std::move(text)});
    return ticket;
  }
  auto it = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.name == name; });
  if (it != queue_.end()) {
    it->tickets.push_back(ticket);
    it->dues.push_back(due);
    it->text = std::move(text);
  } else {
    queue_.push_back({{ticket}, {due}, name, std::move(text)});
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
    for (size_t i = 0; i < job.tickets.size(); ++i) results_.push_back({{job.tickets[i], job.name, ok, error}, job.dues[i]});
  }
  for (uint64_t due : job.dues) EndOutside(due);
}

namespace {
// Below the frame's thread: woken at the same priority, the writer takes the frame's core at once
// on a busy machine, and the autosave's wake-up call then costs milliseconds. As an idle-class
// thread it never takes the core from the frame on waking; it runs when the frame thread waits
// (between frames) or on another core. A lockstep run waits for its writes at fixed frames, and a
// writer that other programs keep off every core would hold it up: there it is only niced.
void WriterPriority(bool idle) {
#ifdef __linux__
  static const int niced = [] {
    errno = 0;
    int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
    return errno == 0 ? std::min(nice + 10, 19) : 10;
  }();
  sched_param none{};
  if (idle && sched_setscheduler(0, SCHED_IDLE, &none) == 0) return;
  sched_setscheduler(0, SCHED_OTHER, &none);
  setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), niced);
#else
  (void)idle;
#endif
}
}  // namespace

void StorageWriter::Run() {
  int idle = -1;  // the priority class set: -1 none yet
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) break;  // stopping, and nothing left to write
    const int wantIdle = frame_ && frame_->lockstep() ? 0 : 1;
    if (wantIdle != idle) WriterPriority((idle = wantIdle) == 1);
    Job job = std::move(queue_.front());
    queue_.pop_front();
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

std::vector<StorageWriter::Result> StorageWriter::TakeResults(bool all) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Result> r;
  size_t kept = 0;
  for (size_t i = 0; i < results_.size(); ++i) {
    if (all || lag_ == 1 || !frame_ || frame_->Reached(results_[i].due))
      r.push_back(std::move(results_[i].result));
    else if (kept++ != i)
      results_[kept - 1] = std::move(results_[i]);
  }
  results_.resize(kept);
  std::sort(r.begin(), r.end(), [](const Result& a, const Result& b) { return a.ticket < b.ticket; });
  return r;
}

}  // namespace eng
