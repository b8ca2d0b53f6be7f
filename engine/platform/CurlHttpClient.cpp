/*
 * Send wraps a request in a Transfer and leaves it in an inbox; one worker thread takes it from
 * there, drives it alongside the others through curl's multi interface and posts the outcome to
 * the main-thread queue. The mutex guards the inbox alone: while the worker runs, other threads
 * touch the multi handle just to wake it. A request that isn't background work is counted by
 * BeginOutside and needs one matching EndOutside, whether it finishes or is dropped at shutdown.
 */
#if !defined(__EMSCRIPTEN__)
#include "engine/platform/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/MainThreadQueue.h"

namespace eng {

namespace {
std::once_flag g_curlInit;

// Stays at one heap address, because curl keeps raw pointers to it, its error buffer and the
// request body until the easy handle is cleaned up.
struct Transfer {
  HttpRequest request;
  HttpCallback done;
  HttpResponse response;
  curl_slist* headers = nullptr;
  CURL* easy = nullptr;
  char error[CURL_ERROR_SIZE] = {0};
  bool tooBig = false;
  size_t limit = CurlHttpClient::kMaxBody;
};

// Returning less than it was given makes curl fail the transfer. The check precedes the append, so
// the body stays within the limit: with a limit of 10 and 8 bytes held, 2 more fit and 3 abort.
size_t OnBody(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t bytes = size * n;
  if (t->response.body.size() + bytes > t->limit) {
    t->tooBig = true;
    return 0;  // aborts the transfer
  }
  t->response.body.append(data, bytes);
  return bytes;
}

size_t OnHeader(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::string_view line(data, size * n);
  if (line.rfind("HTTP/", 0) == 0) {
    t->response.headers.clear();  // a new status line (for instance after 100 Continue)
    return size * n;
  }
  auto colon = line.find(':');
  if (colon == std::string_view::npos) return size * n;
  std::string name(line.substr(0, colon));
  for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string_view value = line.substr(colon + 1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ')) value.remove_suffix(1);
  t->response.headers.emplace_back(std::move(name), std::string(value));
  return size * n;
}
}  // namespace

struct CurlHttpClient::Impl {
  std::shared_ptr<MainThreadQueue> queue;
  CURLM* multi = nullptr;
  std::mutex mutex;
  std::deque<std::unique_ptr<Transfer>> inbox;
  std::atomic<bool> stop{false};
  std::thread worker;

  // Run calls this with the mutex held. Ownership passes to `running` at the end; the Transfer
  // itself doesn't move, so the pointers given to curl stay valid.
  void Start(std::unique_ptr<Transfer>& t, std::vector<std::unique_ptr<Transfer>>& running) {
    CURL* e = curl_easy_init();
    t->easy = e;
    const HttpRequest& r = t->request;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Curl takes 0 as "use the default", so 0.0005 s, which truncates to 0, is raised to 1 ms.
    long timeoutMs = std::max(1L, long(r.timeoutSeconds * 1000));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (r.method == "POST" || r.method == "PUT") {
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
      if (r.method == "PUT") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
    } else if (r.method != "GET") {
      curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }
    // No "Expect: 100-continue" round trip for bodies.
    t->headers = curl_slist_append(t->headers, "Expect:");
    for (auto& [k, v] : r.headers) t->headers = curl_slist_append(t->headers, (k + ": " + v).c_str());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl_multi_add_handle(multi, e);
    running.push_back(std::move(t));
  }

  // An HTTP error such as 404 still arrives as CURLE_OK and keeps its body; status 0 is left for
  // transfers that failed.
  void Finish(Transfer& t, CURLcode code) {
    if (code == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
      t.response.status = int(status);
    } else {
      t.response.status = 0;
      t.response.body.clear();
      t.response.error = t.tooBig ? "answer larger than " + std::to_string(t.limit) + " bytes"
                                  : (t.error[0] ? t.error : curl_easy_strerror(code));
    }
    // Posted before EndOutside, so the answer is already queued when the count drops; the other
    // way round, a lockstep queue could stop waiting without it.
    queue->Post([done = std::move(t.done), r = std::move(t.response)] {
      if (done) done(r);
    });
    if (!t.request.background) queue->EndOutside();
  }

  void Run() {
    std::vector<std::unique_ptr<Transfer>> running;
    while (!stop) {
      {
        std::lock_guard lock(mutex);
        while (!inbox.empty()) {
          auto t = std::move(inbox.front());
          inbox.pop_front();
          Start(t, running);
        }
      }
      int still = 0;
      curl_multi_perform(multi, &still);
      int left = 0;
      while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &t);
        curl_multi_remove_handle(multi, m->easy_handle);
        Finish(*t, m->data.result);
        curl_easy_cleanup(t->easy);
        curl_slist_free_all(t->headers);
        // Destroys the Transfer, so its handle and header list have to be released first.
        running.erase(std::remove_if(running.begin(), running.end(), [t](auto& p) { return p.get() == t; }), running.end());
      }
      // Sleeps up to 200 ms, less on socket activity or a wakeup. A wakeup sent before the poll
      // begins still ends it, so a request queued just after the inbox was emptied isn't held up.
      curl_multi_poll(multi, nullptr, 0, 200, nullptr);
    }
    for (auto& t : running) {
      curl_multi_remove_handle(multi, t->easy);
      curl_easy_cleanup(t->easy);
      curl_slist_free_all(t->headers);
      if (!t->request.background) queue->EndOutside();
    }
  }
};

CurlHttpClient::CurlHttpClient(std::shared_ptr<MainThreadQueue> queue) : impl_(std::make_unique<Impl>()) {
  std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  impl_->queue = std::move(queue);
  impl_->multi = curl_multi_init();
  impl_->worker = std::thread([this] { impl_->Run(); });
}

// The join comes before the cleanup because the worker takes its running handles off the multi
// handle on its way out. Whatever is still in the inbox never reached curl and just needs its
// count undone.
CurlHttpClient::~CurlHttpClient() {
  impl_->stop = true;
  curl_multi_wakeup(impl_->multi);
  impl_->worker.join();
  {
    std::lock_guard lock(impl_->mutex);
    for (auto& t : impl_->inbox)
      if (!t->request.background) impl_->queue->EndOutside();
    impl_->inbox.clear();
  }
  curl_multi_cleanup(impl_->multi);
}

void CurlHttpClient::Send(HttpRequest request, HttpCallback done) {
  auto t = std::make_unique<Transfer>();
  t->request = std::move(request);
  t->done = std::move(done);
  // Zero keeps the default of 8388608 bytes, and a request can lower that but not raise it.
  if (t->request.maxBodyBytes) t->limit = std::min(t->request.maxBodyBytes, kMaxBody);
  // Counted before the push, since the worker could otherwise finish the request and call
  // EndOutside first.
  if (!t->request.background) impl_->queue->BeginOutside();
  {
    std::lock_guard lock(impl_->mutex);
    impl_->inbox.push_back(std::move(t));
  }
  curl_multi_wakeup(impl_->multi);
}

}  // namespace eng
#endif
