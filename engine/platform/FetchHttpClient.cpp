/*
 * Send files the callback under a request id and hands the request to the page's fetch. When that
 * ends, the page calls mirelot_http_done, which finds the client by its serial and passes the
 * answer to Finish, which posts the callback to the main-thread queue. The page holds just these
 * two numbers and no C++ pointer, so an answer that comes too late fails a lookup instead of
 * reaching a destroyed client.
 */
#if defined(__EMSCRIPTEN__)
#include "engine/platform/FetchHttpClient.h"

#include <emscripten.h>

#include <cctype>
#include <string_view>

#include "engine/core/MainThreadQueue.h"

namespace eng {

namespace {
// Live clients by serial, so an answer for a client that has gone finds nothing.
std::map<int, FetchHttpClient*>& Clients() {
  static std::map<int, FetchHttpClient*> clients;
  return clients;
}
// Counts up without reusing numbers, so a late answer for an old client can't reach a newer one.
int g_nextSerial = 1;

// Reads the "name: value" lines that the page's code builds. The split is at the first colon, so
// "x: a:b" gives "x" and "a:b"; a line without a colon is skipped, and a last line without a
// newline still counts.
HttpHeaders ParseHeaders(std::string_view text) {
  HttpHeaders out;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string name(line.substr(0, colon));
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    out.emplace_back(std::move(name), std::string(value));
  }
  return out;
}
}  // namespace

// Starts one fetch; its end calls mirelot_http_done with the client's serial and the request id.
EM_JS(void, mirelot_fetch_start, (int client, int id, const char* methodText, const char* urlText, const char* headerText,
                                  const char* body, int bodyLength, int timeoutMs, int maxBytes), {
  const method = UTF8ToString(methodText);
  const url = UTF8ToString(urlText);
  const headers = {};
  for (const line of UTF8ToString(headerText).split('\n')) {
    const at = line.indexOf(':');
    // Skips the empty piece after the final newline, and lines with no name. When a name is
    // repeated with the same spelling, the last value replaces the earlier ones.
    if (at > 0) headers[line.slice(0, at).trim()] = line.slice(at + 1).trim();
  }
  const abort = new AbortController();
  const timer = setTimeout(() => abort.abort(), timeoutMs);
  const init = { method, headers, redirect: 'manual', cache: 'no-store', signal: abort.signal };
  if (method !== 'GET' && method !== 'HEAD') init.body = HEAPU8.slice(body, body + bodyLength);
  const done = (status, headerLines, text, error) => {
    clearTimeout(timer);
    const texts = [headerLines, text, error].map((s) => {
      const n = lengthBytesUTF8(s) + 1;
      const p = _malloc(n);
      stringToUTF8(s, p, n);
      return p;
    });
    try {
      // The buffers last just for this call: the C++ side copies them into strings, and the
      // finally block frees them even if the call throws.
      _mirelot_http_done(client, id, status, texts[0], texts[1], texts[2]);
    } finally {
      texts.forEach((p) => _free(p));
    }
  };
  let url_;
  try {
    // A relative address is resolved against the page's own, so it also takes on the page's scheme
    // for the check below.
    url_ = new URL(url, location.href);
  } catch (e) {
    // Deferred so that a refused request, like a real fetch, is answered after Send has returned.
    setTimeout(() => done(0, "", "", 'not an address: ' + url), 0);
    return;
  }
  if (url_.protocol !== 'http:' && url_.protocol !== 'https:') {
    setTimeout(() => done(0, "", "", 'only http and https are fetched'), 0);
    return;
  }
  fetch(url_.href, init)
    .then((r) => {
      if (r.type === 'opaqueredirect') return done(0, "", "", 'redirect not followed');
      // Read in pieces so that an answer past the limit is dropped before it is all in memory.
      const reader = r.body ? r.body.getReader() : null;
      const pieces = [];
      let size = 0;
      const tooBig = () => { abort.abort(); done(0, "", "", 'answer larger than ' + maxBytes + ' bytes'); };
      if (maxBytes > 0 && Number(r.headers.get('content-length') || 0) > maxBytes) return tooBig();
      const finish = () => {
        const all = new Uint8Array(size);
        let at = 0;
        for (const p of pieces) { all.set(p, at); at += p.length; }
        let lines = "";
        r.headers.forEach((v, k) => { lines += k + ': ' + v + '\n'; });
        done(r.status, lines, new TextDecoder().decode(all), "");
      };
      if (!reader) return finish();
      const pump = () => reader.read().then(({ done: end, value }) => {
        if (end) return finish();
        size += value.length;
        if (maxBytes > 0 && size > maxBytes) return tooBig();
        pieces.push(value);
        return pump();
      });
      return pump();
    })
    .catch((e) => done(0, "", "", abort.signal.aborted ? 'timed out' : String((e && e.message) || e)));
});

FetchHttpClient::FetchHttpClient(std::shared_ptr<MainThreadQueue> queue) : queue_(std::move(queue)) {
  serial_ = g_nextSerial++;
  Clients()[serial_] = this;
}

// Callbacks still in waiting_ are destroyed without running. Answers already posted carry their
// own callback and don't need the client any more.
FetchHttpClient::~FetchHttpClient() { Clients().erase(serial_); }

void FetchHttpClient::Send(HttpRequest request, HttpCallback done) {
  int id = nextId_++;
  waiting_[id] = std::move(done);
  std::string headers;
  for (auto& [k, v] : request.headers) headers += k + ": " + v + "\n";
  // Fractions of a millisecond are cut off, so 2.5 s gives 2500; zero or a negative timeout
  // becomes 1 ms, which aborts almost at once.
  int timeoutMs = request.timeoutSeconds > 0 ? int(request.timeoutSeconds * 1000) : 1;
  // These pointers are good only until Send returns, so the page's code copies the strings and the
  // body before it starts the fetch. A maxBodyBytes of 0 turns off both of its size checks.
  mirelot_fetch_start(serial_, id, request.method.c_str(), request.url.c_str(), headers.c_str(), request.body.data(),
                      int(request.body.size()), timeoutMs, int(request.maxBodyBytes));
}

// The callback leaves the map before it is posted, so a second report for the same id finds
// nothing and the callback can't run twice.
void FetchHttpClient::Finish(int id, HttpResponse response) {
  auto it = waiting_.find(id);
  if (it == waiting_.end()) return;
  HttpCallback done = std::move(it->second);
  waiting_.erase(it);
  if (!response.answered()) response.body.clear();
  queue_->Post([done = std::move(done), r = std::move(response)] {
    if (done) done(r);
  });
}

}  // namespace eng

// Entry point for the page's code; KEEPALIVE keeps it in the build although no C++ calls it. Null
// strings are read as empty.
extern "C" EMSCRIPTEN_KEEPALIVE void mirelot_http_done(int client, int id, int status, const char* headers,
                                                       const char* body, const char* error) {
  auto it = eng::Clients().find(client);
  if (it == eng::Clients().end()) return;
  eng::HttpResponse r;
  r.status = status;
  r.headers = eng::ParseHeaders(headers ? headers : "");
  r.body = body ? body : "";
  r.error = error ? error : "";
  it->second->Finish(id, std::move(r));
}
#endif
