/*
 * Fetches one JSON document and turns the outcome into a ConfigResponse that callers can read
 * without knowing HTTP. Fetch builds the address and the conditional header, and its callback
 * sorts the answer into fresh, kept or missing. Store and Cached are the two ends of the kept copy
 * in the preferences: a fresh document goes in through the one, and the 304 and failure paths take
 * it out through the other.
 */
#include "game/services/RemoteConfigService.h"

#include "engine/platform/Http.h"
#include "engine/platform/JsonInput.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"

using nlohmann::json;

const char* ConfigRequestStatusName(ConfigRequestStatus s) {
  switch (s) {
    case ConfigRequestStatus::None: return "None";
    case ConfigRequestStatus::Pending: return "Pending";
    case ConfigRequestStatus::Failed: return "Failed";
    case ConfigRequestStatus::Success: return "Success";
  }
  return "None";
}

const char* ConfigOriginName(ConfigOrigin o) {
  switch (o) {
    case ConfigOrigin::Default: return "Default";
    case ConfigOrigin::Cached: return "Cached";
    case ConfigOrigin::Remote: return "Remote";
  }
  return "Default";
}

namespace {
// Works byte by byte on the UTF-8 text, so a space becomes %20 and "é" becomes %C3%A9. The bytes
// must be unsigned: a negative char would index outside `hex`.
std::string Encode(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}
}  // namespace

json RemoteConfigService::Cached() const {
  std::string text = eng::Preferences::GetString(cacheKey_, "");
  if (text.empty()) return json::object();
  std::string error;
  json j = eng::ReadJson(text, eng::json_limits::kRemoteDocument, error);
  if (!j.is_object()) {
    // Kept, it would be read again at every start: it goes, and the next answer replaces it.
    eng::Log::Warning("The kept copy of " + path_ + " is dropped: " + (error.empty() ? "not a JSON object" : error));
    eng::Preferences::DeleteKey(cacheKey_);
    // The tag describes the dropped document and means nothing without it.
    eng::Preferences::DeleteKey(etagKey());
    return json::object();
  }
  return j;
}

// Parses the kept text on each call and may drop a broken copy on the way. A kept "{}" counts as
// no copy.
bool RemoteConfigService::HasCache() const { return !Cached().empty(); }

void RemoteConfigService::Store(const json& config, const std::string& etag) const {
  eng::Preferences::SetString(cacheKey_, config.dump());
  // An answer without a tag has to clear the older one, or the next request would ask about a
  // document that is no longer the kept one.
  if (etag.empty())
    eng::Preferences::DeleteKey(etagKey());
  else
    eng::Preferences::SetString(etagKey(), etag);
}

void RemoteConfigService::Fetch(eng::World& world, std::function<void(const ConfigResponse&)> done,
                                const std::vector<std::pair<std::string, std::string>>& query) {
  auto& address = world.services().Get<eng::ServiceAddress>();
  std::string url = address.online() ? address.Url(path_) : path_;
  // Without an address nothing is asked of the network: the answer is "offline", as from the
  // world's own client, whatever client the shell installed.
  eng::OfflineHttpClient offline(world.mainThreadShared());
  eng::HttpClient& http = address.online() ? world.services().Get<eng::HttpClient>() : offline;
  // The first pair follows '?', later ones '&': {a,1},{b,2} gives "?a=1&b=2".
  char sep = '?';
  for (auto& [k, v] : query) {
    url += sep + Encode(k) + "=" + Encode(v);
    sep = '&';
  }
  eng::HttpRequest request;
  request.url = url;
  request.timeoutSeconds = 5;
  request.headers.emplace_back("Accept", "application/json");
  // Only a kept copy can stand for a 304 answer.
  if (keep_ && HasCache()) {
    std::string etag = eng::Preferences::GetString(etagKey(), "");
    if (!etag.empty()) request.headers.emplace_back("If-None-Match", etag);
  }
  // The callback holds its own copy, so the answer may come after this object is gone; the copy
  // reaches the same preferences through the same keys.
  RemoteConfigService self = *this;
  http.Send(std::move(request), [self, done = std::move(done)](const eng::HttpResponse& r) {
    ConfigResponse out;
    out.httpStatus = r.status;
    // The reason is recorded even when the kept copy turns the outcome into Success, so a caller
    // can see Success together with a filled `error`.
    auto fallBack = [&](std::string why, ConfigRequestStatus without) {
      out.error = std::move(why);
      if (self.HasCache()) {
        out.requestOrigin = ConfigOrigin::Cached;
        out.status = ConfigRequestStatus::Success;
        out.config = self.Cached();
      } else {
        out.requestOrigin = ConfigOrigin::Default;
        out.status = without;
      }
    };
    if (!r.answered()) {
      fallBack("no answer: " + r.error, ConfigRequestStatus::None);
    } else if (r.status == 304 && self.HasCache()) {
      // The copy is checked again on arrival because it may have gone since the request; a 304
      // without it ends in the last branch as Failed.
      out.requestOrigin = ConfigOrigin::Remote;
      out.status = ConfigRequestStatus::Success;
      out.config = self.Cached();
    } else if (r.status == 200) {
      std::string error;
      json doc = eng::ReadJson(r.body, eng::json_limits::kRemoteDocument, error);
      if (doc.is_object()) {
        if (self.keep_) self.Store(doc, r.Header("etag"));
        out.requestOrigin = ConfigOrigin::Remote;
        out.status = ConfigRequestStatus::Success;
        out.config = std::move(doc);
      } else {
        fallBack(error.empty() ? "the answer is not a JSON object" : error, ConfigRequestStatus::Failed);
      }
    } else {
      fallBack("answered " + std::to_string(r.status), ConfigRequestStatus::Failed);
    }
    if (!out.error.empty()) eng::Log::Warning("Remote document " + self.path_ + ": " + out.error);
    if (done) done(out);
  });
}
