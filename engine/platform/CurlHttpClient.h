#pragma once
#include <memory>

#include "engine/platform/Http.h"

namespace eng {

// HTTP through libcurl on one worker thread that runs every request at once; answers are posted
// to the frame's queue and counted as outside work, so a lockstep queue waits for them.
// Only http and https addresses are fetched; redirects are not followed.
class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(std::shared_ptr<MainThreadQueue> queue);
  ~CurlHttpClient() override;  // stops the worker; requests still running are dropped unanswered
  void Send(HttpRequest request, HttpCallback done) override;

  static constexpr size_t kMaxBody = 8 << 20;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
