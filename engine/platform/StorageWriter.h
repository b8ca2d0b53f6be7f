#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Storage.h"

namespace eng {

class MainThreadQueue;

// Whole-file writes done off the calling thread: the flush to disk and the rename cost
// milliseconds, which a frame cannot spare. Writes to one name land in the order given; a
// text queued for a name whose earlier text has not started yet replaces it, as only the
// newest matters. Where there are no threads (the browser build) a write is done at once.
class StorageWriter {
 public:
  struct Result {
    uint64_t ticket = 0;
    std::string name;
    bool ok = false;
    std::string error;
  };

  // With a queue, each write counts as work under way outside the frame until its result is
  // in, so a lockstep (headless) run sees the result on the same frame every time.
  // With `deliver` too, results go to it on the frame's thread at the queue's delivery step, once
  // per file write (posted before the write stops counting as under way, so a lockstep run
  // delivers it on a fixed frame), and are not kept for TakeResults.
  // Without `deliver`, `resultLag` says how many delivery steps after its submission a result is
  // taken: a lockstep run waits for the write only then (not at the next frame), so the frames
  // between run while the disk flushes, and TakeResults holds a result back until that step.
  using Delivery = std::function<void(const Result&)>;
  explicit StorageWriter(std::shared_ptr<StorageBackend> storage, std::shared_ptr<MainThreadQueue> queue = nullptr,
                         Delivery deliver = nullptr, uint64_t resultLag = 1);
  // Finishes every queued write before it returns.
  ~StorageWriter();
  StorageWriter(const StorageWriter&) = delete;
  StorageWriter& operator=(const StorageWriter&) = delete;

  // Queues a write; its ticket comes back with its result.
  uint64_t Submit(const std::string& name, std::string text);
  // Waits until every write queued so far is done.
  void Flush();
  // The results of the writes finished since the last call, in ticket order; a write that was
  // replaced before it started reports the result of the one that replaced it.
  // With a result lag, only those whose step has come, unless `all`.
  std::vector<Result> TakeResults(bool all = false);
  // Whether a write is queued or under way.
  bool Busy();
  StorageBackend& storage() { return *storage_; }

 private:
  struct Job {
    std::vector<uint64_t> tickets;
    std::vector<uint64_t> dues;  // the delivery step each ticket's result is due at
    std::string name;
    std::string text;
  };
  struct Finished {
    Result result;
    uint64_t due;
  };
  uint64_t BeginOutside();
  void EndOutside(uint64_t due);
  void Run();
  void Write(Job job);

  std::shared_ptr<StorageBackend> storage_;
  std::shared_ptr<MainThreadQueue> frame_;
  const Delivery deliver_;
  const uint64_t lag_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> queue_;
  std::vector<Finished> results_;
  uint64_t nextTicket_ = 1;
  bool writing_ = false;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace eng
