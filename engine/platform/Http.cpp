/*
 * Holds the parts shared by the HTTP clients, plus an offline client and a recording one. Get,
 * Post and Put build a request and pass it to the virtual Send. Both clients here answer by
 * posting to a queue, so a callback does not run inside Send.
 */
#include "engine/platform/Http.h"

#include <cctype>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/World.h"

namespace eng {

// Both sides are lowered for the comparison, and an absent header looks the same as one with an
// empty value.
std::string HttpResponse::Header(std::string_view name) const {
  auto same = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
  };
  for (auto& [k, v] : headers)
    if (same(k, name)) return v;
  return {};
}

void HttpClient::Get(std::string url, HttpCallback done, HttpHeaders headers) {
  // The values follow HttpRequest's field order; 10 is the timeout in seconds, and background
  // keeps its default of false.
  Send({"GET", std::move(url), std::move(headers), {}, 10}, std::move(done));
}

void HttpClient::Post(std::string url, std::string body, HttpCallback done, HttpHeaders headers) {
  Send({"POST", std::move(url), std::move(headers), std::move(body), 10}, std::move(done));
}

void HttpClient::Put(std::string url, std::string body, HttpCallback done, HttpHeaders headers) {
  Send({"PUT", std::move(url), std::move(headers), std::move(body), 10}, std::move(done));
}

void OfflineHttpClient::Send(HttpRequest request, HttpCallback done) {
  HttpResponse r;
  r.error = "offline: no service address for " + request.url;
  // The client's own queue wins over the current world's.
  MainThreadQueue* queue = queue_ ? queue_.get() : World::HasCurrent() ? &World::Current().mainThread() : nullptr;
  if (!queue) return;  // no world, so no frame to answer in
  queue->Post([done = std::move(done), r = std::move(r)] {
    if (done) done(r);
  });
}

void RecordingHttpClient::Send(HttpRequest request, HttpCallback done) {
  // Stored first, because Answer works on an index into the entries.
  entries_.push_back({std::move(request), std::move(done), false});
  if (responder_) Answer(entries_.size() - 1, responder_(entries_.back().request));
}

size_t RecordingHttpClient::unanswered() const {
  size_t n = 0;
  for (auto& e : entries_) n += e.answered ? 0 : 1;
  return n;
}

bool RecordingHttpClient::Answer(size_t index, HttpResponse response) {
  if (index >= entries_.size() || entries_[index].answered) return false;
  entries_[index].answered = true;
  // The callback is copied, not moved, so the entry stays whole for whoever reads requests().
  queue_->Post([done = entries_[index].done, r = std::move(response)] {
    if (done) done(r);
  });
  return true;
}

bool RecordingHttpClient::AnswerNext(HttpResponse response) {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (!entries_[i].answered) return Answer(i, std::move(response));
  return false;
}

std::string ServiceAddress::Url(std::string_view path) const { return JoinUrl(base, path); }

// "a//" and "/b" give "a/b"; an empty path still leaves a trailing slash, as in "a/".
std::string JoinUrl(std::string_view base, std::string_view path) {
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  std::string out(base);
  out += '/';
  out += path;
  return out;
}

}  // namespace eng
