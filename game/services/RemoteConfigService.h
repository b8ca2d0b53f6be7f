#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"

// How a fetch of a remote document ended, as the remote-configuration managers read it.
enum class ConfigRequestStatus { None, Pending, Failed, Success };
enum class ConfigOrigin { Default, Cached, Remote };
const char* ConfigRequestStatusName(ConfigRequestStatus s);
const char* ConfigOriginName(ConfigOrigin o);

struct ConfigResponse {
  ConfigOrigin requestOrigin = ConfigOrigin::Default;
  ConfigRequestStatus status = ConfigRequestStatus::None;
  nlohmann::json config = nlohmann::json::object();  // the document (fresh or cached)
  std::string error;                                 // why there was no fresh document
  int httpStatus = 0;
};

// One JSON document of the service host fetched over HTTP with its ETag, the last good copy kept
// in the preferences under `cacheKey` (and its ETag under `cacheKey` + "ETag").
//   200 with a JSON object: Remote, Success; the copy is replaced.
//   304 (the kept ETag still holds): Remote, Success with the kept copy.
//   no answer at all: Cached, Success with the kept copy; without one None (the caller retries).
//   any other answer (an error status, a body that is not a JSON object): Cached, Success with
//   the kept copy; without one Default, Failed.
class RemoteConfigService {
 public:
  // `keep` false: a fresh answer is handed over but not kept, and no ETag is sent (the caller
  // decides when a document becomes the kept one).
  RemoteConfigService(std::string path, std::string cacheKey, bool keep = true)
      : path_(std::move(path)), cacheKey_(std::move(cacheKey)), keep_(keep) {}
  // `done` runs on the frame's thread.
  void Fetch(eng::World& world, std::function<void(const ConfigResponse&)> done,
             const std::vector<std::pair<std::string, std::string>>& query = {});
  // The kept copy, or an empty object.
  nlohmann::json Cached() const;
  bool HasCache() const;
  void Store(const nlohmann::json& config, const std::string& etag) const;
  std::string etagKey() const { return cacheKey_ + "ETag"; }

 private:
  std::string path_, cacheKey_;
  bool keep_ = true;
};
