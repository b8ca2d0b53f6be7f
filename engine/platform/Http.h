#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class MainThreadQueue;
class OfflineHttpClient;

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";  // GET, PUT, POST
  std::string url;
  HttpHeaders headers;
  std::string body;
  double timeoutSeconds = 10;
  // Work the frame never waits for, even in lockstep (uploads whose answer changes nothing on screen).
  bool background = false;
  // A longer answer fails with no answer (0: the client's own limit).
  size_t maxBodyBytes = 0;
};

struct HttpResponse {
  int status = 0;     // 0: no answer at all (refused, timed out, offline); `error` says why
  std::string error;
  HttpHeaders headers;  // names in lower case
  std::string body;

  bool answered() const { return status > 0; }
  bool ok() const { return status >= 200 && status < 300; }
  // The first header of that name (any case), or "".
  std::string Header(std::string_view name) const;
};

using HttpCallback = std::function<void(const HttpResponse&)>;

// Asynchronous HTTP. `done` always runs later on the frame's thread, at the world's delivery
// step (never inside Send), so it may touch game objects; it must check that they still exist.
class HttpClient {
 public:
  // The registry's form when nothing serves HTTP: every request fails, offline.
  using Null = OfflineHttpClient;
  virtual ~HttpClient() = default;
  virtual void Send(HttpRequest request, HttpCallback done) = 0;
  void Get(std::string url, HttpCallback done, HttpHeaders headers = {});
  void Post(std::string url, std::string body, HttpCallback done, HttpHeaders headers = {});
  void Put(std::string url, std::string body, HttpCallback done, HttpHeaders headers = {});
};

// The client of a game that has no service address: every request is answered, one delivery
// step later, with no answer and the reason.
class OfflineHttpClient final : public HttpClient {
 public:
  // Without a queue the answers go to the current world's.
  OfflineHttpClient() = default;
  explicit OfflineHttpClient(std::shared_ptr<MainThreadQueue> queue) : queue_(std::move(queue)) {}
  void Send(HttpRequest request, HttpCallback done) override;

 private:
  std::shared_ptr<MainThreadQueue> queue_;
};

// Keeps every request for a test to look at and answer by hand; answers are delivered through
// the queue like a real client's.
class RecordingHttpClient final : public HttpClient {
 public:
  struct Entry {
    HttpRequest request;
    HttpCallback done;
    bool answered = false;
  };
  explicit RecordingHttpClient(std::shared_ptr<MainThreadQueue> queue) : queue_(std::move(queue)) {}
  void Send(HttpRequest request, HttpCallback done) override;
  const std::vector<Entry>& requests() const { return entries_; }
  size_t unanswered() const;
  // Answers request `index` (or the oldest unanswered one); false when there is none.
  bool Answer(size_t index, HttpResponse response);
  bool AnswerNext(HttpResponse response);
  // When set, requests are answered by it at once (still delivered through the queue).
  void SetResponder(std::function<HttpResponse(const HttpRequest&)> responder) { responder_ = std::move(responder); }

 private:
  std::shared_ptr<MainThreadQueue> queue_;
  std::vector<Entry> entries_;
  std::function<HttpResponse(const HttpRequest&)> responder_;
};

// Where the service host answers (remote configuration, analytics, geo-IP), as the shell was
// told; the null form has no address, which is the offline game.
struct ServiceAddress {
  std::string base;  // "http://127.0.0.1:8080/services", or "" when offline
  bool online() const { return !base.empty(); }
  std::string Url(std::string_view path) const;
};

// Joins a base address and a path with exactly one '/' between them.
std::string JoinUrl(std::string_view base, std::string_view path);

}  // namespace eng
