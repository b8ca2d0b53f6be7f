#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/Singleton.h"
#include "game/seams/TrackingEvent.h"

// Serves the analytics seam for the whole run: every event is recorded for the `events` command
// and queued, and the queue goes to the service host's collector in batches over HTTP. The frame
// only queues; a POST is under way at most once at a time and nothing waits for it. While the
// collector cannot be reached the events stay queued (bounded: the oldest go first) and are sent
// when it answers again.
class AnalyticsUploader : public SingletonBindAlive<AnalyticsUploader>, public AnalyticsService {
 public:
  static constexpr size_t kMaxQueued = 2000;
  static constexpr size_t kBatchSize = 100;
  static constexpr double kFlushDelay = 2;    // seconds an event may wait for companions
  static constexpr double kFirstRetry = 2;    // seconds after a failed send, doubled each time
  static constexpr double kLongestRetry = 60;

  void Send(AnalyticsEvent event) override;

  size_t queued() const { return queue_.size() + inFlight_.size(); }
  size_t inFlight() const { return inFlight_.size(); }
  uint64_t sent() const { return sent_; }
  uint64_t dropped() const { return dropped_; }
  bool reachable() const { return reachable_; }
  // Sends what is queued at the next frame, without waiting for the batch to fill.
  void FlushSoon() { flushNow_ = true; }
  nlohmann::json ToJson() const;

  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 protected:
  void OnSingletonCreated() override;

 private:
  void Flush();
  void OnAnswer(int status, const std::string& error);
  void Requeue();
  void TrimQueue();
  double Now() const;

  std::deque<nlohmann::ordered_json> queue_;
  std::deque<nlohmann::ordered_json> inFlight_;
  uint64_t seq_ = 0, sent_ = 0, dropped_ = 0;
  double firstQueuedAt_ = -1, nextAttempt_ = 0, retryDelay_ = kFirstRetry;
  bool reachable_ = true, flushNow_ = false;
};
