#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Http.h"

namespace eng {
class MainThreadQueue;
}

namespace replay {
class Recorder;

// The shell's HTTP client with every answer kept in the recording, numbered in the order the
// requests went out, at the frame the game took it.
class RecordingHttpClient final : public eng::HttpClient {
 public:
  RecordingHttpClient(eng::HttpClient& inner, std::weak_ptr<Recorder> recorder)
      : inner_(inner), recorder_(std::move(recorder)) {}
  void Send(eng::HttpRequest request, eng::HttpCallback done) override;

 private:
  eng::HttpClient& inner_;
  std::weak_ptr<Recorder> recorder_;
  uint64_t sent_ = 0;
};

// One kept answer: the request it answered and the frame it was taken at.
struct RecordedAnswer {
  std::string url;
  int64_t frame = 0;
  uint64_t order = 0;  // answers taken at one delivery step run in this order
  eng::HttpResponse response;
};

// Answers a replay's requests from the recording, each at the frame it was taken at then; a
// request the recording does not hold (the replay has gone another way) is answered "offline"
// and noted.
class ReplayHttpClient final : public eng::HttpClient {
 public:
  ReplayHttpClient(std::map<uint64_t, RecordedAnswer> answers, std::shared_ptr<eng::MainThreadQueue> queue)
      : answers_(std::move(answers)), queue_(std::move(queue)) {}
  void Send(eng::HttpRequest request, eng::HttpCallback done) override;
  // Hands the answers due at `frame` to its delivery step.
  void BeforeFrame(int64_t frame);
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  struct Due {
    int64_t frame;
    uint64_t order;
    eng::HttpCallback done;
    eng::HttpResponse response;
  };
  std::map<uint64_t, RecordedAnswer> answers_;
  std::shared_ptr<eng::MainThreadQueue> queue_;
  std::vector<Due> due_;
  std::vector<std::string> problems_;
  uint64_t sent_ = 0;
  int64_t frame_ = 0;
};

}  // namespace replay
