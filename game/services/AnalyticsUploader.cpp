/*
 * Queues analytics events as JSON and posts them in batches, one batch at a time, with growing
 * waits after failures. Send records an event for Drain and queues it, Update decides when to
 * flush, and Flush moves a batch from queue_ to inFlight_. OnAnswer then counts, drops or requeues
 * that batch, and until it has run no other batch leaves. On pause and quit both lists are written
 * to a file, which the next start reads back.
 */
#include "game/services/AnalyticsUploader.h"

#include <algorithm>

#include "engine/format/DateTimeText.h"
#include "engine/platform/Http.h"
#include "engine/platform/JsonInput.h"
#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"

using nlohmann::ordered_json;

namespace {
// Unsent events of a run that ended or went to the background; the next start sends them.
constexpr const char* kKeptFile = "AnalyticsQueue.json";

// Turns [["value", 3], ["Count", "3"]] into {"value": 3, "Count": "3"}, keeping the order.
// Malformed pairs are skipped, and of a repeated name the last value stays. Dump and parse carry a
// value between the two JSON types.
ordered_json Parameters(const nlohmann::json& pairs) {
  ordered_json out = ordered_json::object();
  if (!pairs.is_array()) return out;
  for (auto& p : pairs)
    if (p.is_array() && p.size() == 2 && p[0].is_string()) out[p[0].get<std::string>()] = ordered_json::parse(p[1].dump());
  return out;
}
}  // namespace

void AnalyticsUploader::OnSingletonCreated() {
  gameObject().world().services().Provide<AnalyticsService>(*this);
  std::string text, error;
  auto& storage = eng::Storage::Get();
  if (storage.Read(kKeptFile, text, error) != eng::ReadStatus::Ok) return;
  std::string why;
  auto kept = eng::ReadOrderedJson(text, eng::json_limits::kAnalyticsQueue, why);
  if (kept.is_array()) {
    for (auto& e : kept)
      if (e.is_object() && e.contains("name") && e["name"].is_string()) queue_.push_back(std::move(e));
    TrimQueue();
    if (!queue_.empty()) {
      firstQueuedAt_ = Now();
      flushNow_ = true;  // they have waited long enough
      eng::Log::Info("Analytics: " + std::to_string(queue_.size()) + " events kept from an earlier run");
    }
  } else {
    eng::Log::Warning("Analytics: the kept events are not readable and are dropped (" +
                      (why.empty() ? std::string("not a JSON array") : why) + ")");
  }
  // Removed once read, so a later start does not send these events twice; an unreadable file goes
  // too.
  storage.Remove(kKeptFile);
}

// Unscaled time, so the game's time scale does not stretch the flush and retry delays.
double AnalyticsUploader::Now() const { return gameObject().world().time.unscaledTime; }

void AnalyticsUploader::Send(AnalyticsEvent event) {
  ordered_json line = ordered_json::object();
  line["name"] = event.name;
  line["target"] = event.target;
  line["params"] = Parameters(event.parameters);
  line["seq"] = ++seq_;
  line["time"] = eng::fmt::FormatRoundTrip(gameObject().world().clock().Now());
  // The qualified call reaches the base class's recording; a plain one would call this override
  // again. It comes after the line is built because it moves the event away.
  AnalyticsService::Send(std::move(event));
  if (queue_.empty()) firstQueuedAt_ = Now();
  queue_.push_back(std::move(line));
  TrimQueue();
}

void AnalyticsUploader::TrimQueue() {
  // The limit covers both lists. The sizes are compared first because an unsigned subtraction
  // below zero would wrap to a huge number.
  size_t over = queue_.size() + inFlight_.size() > kMaxQueued ? queue_.size() + inFlight_.size() - kMaxQueued : 0;
  // Only waiting events can be dropped, as the batch in flight still needs its answer: 3 over with
  // 2 queued drops 2.
  over = std::min(over, queue_.size());
  if (over == 0) return;
  // While the collector is unreachable only the first drop is logged, or a full queue would warn
  // at each new event.
  if (dropped_ == 0 || reachable_)
    eng::Log::Warning("Analytics: the queue holds " + std::to_string(kMaxQueued) + " events; the oldest are dropped");
  queue_.erase(queue_.begin(), queue_.begin() + long(over));
  dropped_ += over;
}

void AnalyticsUploader::Update() {
  if (discarded() || queue_.empty() || !inFlight_.empty()) return;
  const double now = Now();
  if (now < nextAttempt_) return;
  if (flushNow_ || queue_.size() >= kBatchSize || now - firstQueuedAt_ >= kFlushDelay) Flush();
}

void AnalyticsUploader::Flush() {
  flushNow_ = false;
  auto& world = gameObject().world();
  auto& address = world.services().Get<eng::ServiceAddress>();
  if (!address.online()) {
    // No service host for this run: the events wait (bounded) in case the run is kept for later.
    nextAttempt_ = Now() + kLongestRetry;
    return;
  }
  size_t n = std::min(kBatchSize, queue_.size());
  ordered_json batch = ordered_json::array();
  for (size_t i = 0; i < n; ++i) {
    ordered_json e = std::move(queue_.front());
    queue_.pop_front();
    // Who and where, as known when the batch leaves: the country may come after the first events.
    e["user_id"] = TrackingEvent::device().deviceID;
    e["device"] = {{"model", TrackingEvent::device().deviceModel},
                   {"os", TrackingEvent::device().os},
                   {"version", TrackingEvent::device().version},
                   {"country", TrackingEvent::device().country}};
    // The batch takes a copy before the original moves to inFlight_, which must keep the events
    // whole in case they are requeued. The user and device fields are then overwritten at the next
    // attempt.
    batch.push_back(e);
    inFlight_.push_back(std::move(e));
  }
  eng::HttpRequest request;
  request.method = "POST";
  request.url = address.Url("analytics");
  request.body = ordered_json{{"events", std::move(batch)}}.dump();
  request.headers = {{"Content-Type", "application/json"}};
  request.timeoutSeconds = 10;
  // The frame never waits for an upload, not even in a headless run's lockstep.
  request.background = true;
  // The answer may come after this object is destroyed; the handle then gives null and the answer
  // is ignored.
  eng::Handle<AnalyticsUploader> self(this);
  world.services().Get<eng::HttpClient>().Send(std::move(request), [self](const eng::HttpResponse& r) {
    if (auto* u = self.get()) u->OnAnswer(r.status, r.error);
  });
}

void AnalyticsUploader::OnAnswer(int status, const std::string& error) {
  if (status >= 200 && status < 300) {
    sent_ += inFlight_.size();
    if (!reachable_) eng::Log::Info("Analytics: the collector answers again; kept events are being sent");
    inFlight_.clear();
    reachable_ = true;
    retryDelay_ = kFirstRetry;
    nextAttempt_ = 0;
    // Backdates the wait so that the next Update sees kFlushDelay as already over, and a backlog
    // goes out batch after batch.
    if (!queue_.empty()) firstQueuedAt_ = std::min(firstQueuedAt_, Now() - kFlushDelay);
    return;
  }
  // 408 (timeout) and 429 (too many requests) are left out because they can pass with time, so
  // those batches are retried below.
  if (status >= 400 && status < 500 && status != 408 && status != 429) {
    // Refused as it is: sending it again would be refused again.
    eng::Log::Warning("Analytics: the collector refused a batch of " + std::to_string(inFlight_.size()) +
                      " events (" + std::to_string(status) + "); it is dropped");
    dropped_ += inFlight_.size();
    inFlight_.clear();
    return;
  }
  if (reachable_)
    eng::Log::Warning("Analytics: the collector is not reachable (" +
                      (status == 0 ? error : "answered " + std::to_string(status)) + "); events are kept and sent later");
  reachable_ = false;
  Requeue();
  // The present delay is used before it is doubled: the waits run kFirstRetry, twice that, four
  // times that, up to kLongestRetry.
  nextAttempt_ = Now() + retryDelay_;
  retryDelay_ = std::min(retryDelay_ * 2, kLongestRetry);
}

void AnalyticsUploader::Requeue() {
  // Taken from the back and put at the front, so order survives: 1, 2 in flight and 3 queued
  // become 1, 2, 3.
  while (!inFlight_.empty()) {
    queue_.push_front(std::move(inFlight_.back()));
    inFlight_.pop_back();
  }
  if (!queue_.empty()) firstQueuedAt_ = Now();
  TrimQueue();
}

void AnalyticsUploader::OnApplicationPause(bool paused) {
  // The system may end a paused app without telling it: what is unsent is kept, and also tried
  // now. Back in front, the queue in memory is the one that counts again.
  if (!paused) {
    eng::Storage::Get().Remove(kKeptFile);
    return;
  }
  // Writing copies both lists and leaves them in memory, so sending can go on while paused.
  OnApplicationQuit();
  flushNow_ = true;
}

void AnalyticsUploader::OnApplicationQuit() {
  if (discarded()) return;
  ordered_json kept = ordered_json::array();
  // The unanswered batch counts as unsent and goes first, being older than what is queued.
  for (auto& e : inFlight_) kept.push_back(e);
  for (auto& e : queue_) kept.push_back(e);
  auto& storage = eng::Storage::Get();
  std::string error;
  if (kept.empty()) {
    // With nothing unsent, an older file must go, or the next start would send its events again.
    storage.Remove(kKeptFile);
  } else if (!storage.Write(kKeptFile, kept.dump(), error)) {
    eng::Log::Warning("Analytics: " + std::to_string(kept.size()) + " unsent events could not be kept: " + error);
  }
}

nlohmann::json AnalyticsUploader::ToJson() const {
  return {{"queued", queued()}, {"inFlight", inFlight()}, {"sent", sent_}, {"dropped", dropped_}, {"reachable", reachable_}};
}
