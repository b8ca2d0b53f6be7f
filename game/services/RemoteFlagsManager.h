#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/Singleton.h"
#include "game/services/RemoteConfigService.h"

// The second remote-configuration client: one ad flag ("appOpenAd") from the service host's
// remote flags, copied into the preference "AppOpenAd". It reads the configuration activated by
// an earlier run before it activates the one just fetched, so a new value counts from the next run.
class RemoteFlagsManager : public SingletonBindAlive<RemoteFlagsManager> {
 public:
  enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing, UnavailableOther };
  static const char* DependencyStatusName(DependencyStatus s);

  DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
  bool isServiceInitialized = false;
  std::string lastFetchTime;  // round-trip text of the last successful fetch

  // The activated configuration with the defaults below it.
  nlohmann::json ActiveConfig() const;
  nlohmann::json ToJson() const;

  void Start() override;

 private:
  void OnFetched(const ConfigResponse& r);
  nlohmann::json defaults_ = {{"appOpenAd", false}};
  RemoteConfigService service_{"remote-flags", "RemoteFlagsActive", false};
};
