/*
 * Runs one fetch at start and moves its result through two stages, fetched and activated. Start
 * sends the request, and OnFetched first writes the ad flag from the configuration already kept,
 * then stores the new document as the kept one. The service is built not to keep answers by
 * itself, which leaves that order to OnFetched.
 */
#include "game/services/RemoteFlagsManager.h"

#include "engine/format/DateTimeText.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "game/seams/PreferenceKeys.h"

using nlohmann::json;

const char* RemoteFlagsManager::DependencyStatusName(DependencyStatus s) {
  switch (s) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

// Kept values override the defaults key by key, so a document lacking "appOpenAd" still yields
// false.
json RemoteFlagsManager::ActiveConfig() const {
  json active = defaults_;
  // Needs a name of its own: items() only refers to the object it walks, and a temporary could be
  // gone before the loop runs.
  const json kept = service_.Cached();
  for (auto& [k, v] : kept.items()) active[k] = v;
  return active;
}

void RemoteFlagsManager::Start() {
  if (discarded()) return;
  // The service needs nothing installed beyond HTTP, which every build has.
  dependencyStatus = DependencyStatus::Available;
  if (dependencyStatus != DependencyStatus::Available) {
    eng::Log::Error(std::string("Could not resolve all remote flags dependencies: ") + DependencyStatusName(dependencyStatus));
    return;
  }
  eng::Log::Info("RemoteConfig configured and ready!");
  isServiceInitialized = true;
  eng::Log::Info("Fetching data...");
  // The answer may arrive after this component is destroyed; the handle then gives null and the
  // answer is ignored.
  eng::Handle<RemoteFlagsManager> self(this);
  // A cache expiration of zero: the server is always asked, and only OnFetched activates.
  service_.Fetch(gameObject().world(), [self](const ConfigResponse& r) {
    if (auto* m = self.get()) m->OnFetched(r);
  });
}

void RemoteFlagsManager::OnFetched(const ConfigResponse& r) {
  // Both parts are needed, since a fallback to the kept copy also reports Success, but with the
  // origin Cached.
  bool fresh = r.requestOrigin == ConfigOrigin::Remote && r.status == ConfigRequestStatus::Success;
  if (!fresh) {
    // "AppOpenAd" keeps what it had.
    eng::Log::Info("Fetch encountered an error.");
    eng::Log::Info("Fetch failed for unknown reason");
    return;
  }
  eng::Log::Info("Fetch completed successfully!");
  // Read before this fetch is activated: the value stored is the one an earlier run activated.
  const json active = ActiveConfig();
  auto flag = active.find("appOpenAd");
  if (flag != active.end() && !flag->is_boolean())
    eng::Log::Warning("Remote value appOpenAd = " + flag->dump() + " refused (not true or false); AppOpenAd is kept");
  else
    eng::Preferences::SetInt(PreferenceKeys::APP_OPEN_AD, flag != active.end() && flag->get<bool>() ? 1 : 0);
  // This is the activation, and it happens even when the old flag was refused. With false kept and
  // true fetched, this run writes 0 and the next successful fetch writes 1.
  service_.Store(r.config, "");
  lastFetchTime = eng::fmt::FormatRoundTrip(gameObject().world().clock().Now());
  eng::Log::Info("Remote data loaded and ready (last fetch time " + lastFetchTime + ").");
}

json RemoteFlagsManager::ToJson() const {
  return {{"dependencyStatus", DependencyStatusName(dependencyStatus)},
          {"isServiceInitialized", isServiceInitialized},
          {"lastFetchTime", lastFetchTime},
          {"active", ActiveConfig()}};
}
