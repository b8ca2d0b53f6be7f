#pragma once
#include <map>
#include <memory>

#include "engine/platform/Http.h"

namespace eng {

// HTTP in the browser through the page's fetch. The page answers between frames; the answer is
// posted to the frame's queue, so it lands at the delivery step like a native one. Redirects
// are not followed; a request past its timeout is aborted and answered with no answer.
class FetchHttpClient final : public HttpClient {
 public:
  explicit FetchHttpClient(std::shared_ptr<MainThreadQueue> queue);
  ~FetchHttpClient() override;  // answers still on their way are dropped
  void Send(HttpRequest request, HttpCallback done) override;

  // Called by the page's code when a fetch ends.
  void Finish(int id, HttpResponse response);

 private:
  std::shared_ptr<MainThreadQueue> queue_;
  std::map<int, HttpCallback> waiting_;
  int nextId_ = 1;
  int serial_ = 0;
};

}  // namespace eng
