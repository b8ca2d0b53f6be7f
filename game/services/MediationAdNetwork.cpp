/*
 * Reads the SDK key from the content asset once, when the singleton is created, checks its form
 * and leaves the outcome in `initialized` and `status`. A missing or malformed key ends start-up
 * early.
 */
#include "game/services/MediationAdNetwork.h"

#include <cctype>

#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "game/core/ContentCatalogues.h"

bool MediationAdNetwork::IsWellFormedKey(const std::string& key) {
  if (key.size() != kKeyLength) return false;
  // Bytes are read as unsigned because std::isalnum is undefined for negative values other than
  // EOF.
  for (unsigned char c : key)
    if (!std::isalnum(c) && c != '-' && c != '_') return false;
  return true;
}

void MediationAdNetwork::OnSingletonCreated() {
  auto record = game::LoadContentAsset("MediationAdsData");
  std::string key = record.is_object() && record.value("sdkKey", nlohmann::json()).is_string() ? record["sdkKey"].get<std::string>() : "";
  // Filled before the key checks, so the id is there even when start-up stops.
  userId = gameObject().world().services().Get<eng::DeviceServices>().DeviceId();
  if (key.empty()) {
    status = "no SDK key in this build";
    eng::Log::Info("Mediation: no SDK key in this build; mediation is not started");
    return;
  }
  if (!IsWellFormedKey(key)) {
    status = "SDK key refused";
    eng::Log::Warning("Mediation: the SDK key is not an 86-character token; mediation is not started");
    return;
  }
  initialized = true;
  status = "initialised";
  eng::Log::Info("Mediation SDK initialised for user " + userId);
}
