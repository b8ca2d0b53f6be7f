#include "app/common/replay/RecordedHttp.h"

#include <algorithm>
#include <cstdint>

#include "app/common/replay/Recorder.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/World.h"

namespace replay {

void RecordingHttpClient::Send(eng::HttpRequest request, eng::HttpCallback done) {
  const uint64_t index = sent_++;
  std::string url = request.url;
  inner_.Send(std::move(request), [index, url, done = std::move(done), recorder = recorder_](const eng::HttpResponse& r) {
    // Runs at the delivery step of the frame that takes the answer.
    if (auto rec = recorder.lock())
      rec->Answered(index, url, r, eng::World::HasCurrent() ? eng::World::Current().time.frameCount : 0);
    if (done) done(r);
  });
}

void ReplayHttpClient::Send(eng::HttpRequest request, eng::HttpCallback done) {
  const uint64_t index = sent_++;
  auto it = answers_.find(index);
  if (it == answers_.end() || it->second.url != request.url) {
    problems_.push_back("request " + std::to_string(index) + " (" + request.url + ") " +
                        (it == answers_.end() ? "has no answer in the recording" : "was " + it->second.url + " in the recording"));
    eng::HttpResponse offline;
    offline.error = "not in the recording";
    due_.push_back({frame_ + 1, UINT64_MAX, std::move(done), std::move(offline)});
    return;
  }
  const int64_t due = it->second.frame;
  const uint64_t order = it->second.order;
  eng::HttpResponse response = std::move(it->second.response);
  answers_.erase(it);
  // Asked inside the frame that took its answer (a request made by another's answer, a client
  // that answers at once): the delivery step under way runs it too, as it did then.
  eng::World* world = eng::World::HasCurrent() ? &eng::World::Current() : nullptr;
  if (world && world->inFrame() && due <= world->time.frameCount) {
    queue_->Post([done = std::move(done), response = std::move(response)] {
      if (done) done(response);
    });
    return;
  }
  due_.push_back({due, order, std::move(done), std::move(response)});
}

void ReplayHttpClient::BeforeFrame(int64_t frame) {
  frame_ = frame;
  // In the order they were sent, as the recording took them.
  std::vector<Due> now;
  auto split = std::stable_partition(due_.begin(), due_.end(), [frame](const Due& d) { return d.frame > frame; });
  for (auto it = split; it != due_.end(); ++it) now.push_back(std::move(*it));
  due_.erase(split, due_.end());
  std::stable_sort(now.begin(), now.end(), [](const Due& a, const Due& b) { return a.order < b.order; });
  for (auto& d : now)
    queue_->Post([done = std::move(d.done), response = std::move(d.response)] {
      if (done) done(response);
    });
}

}  // namespace replay
