/*
 * Fills a Country from the geo-IP reply, where success means only that the text was a JSON object,
 * not that any member was present.
 */
#include "game/settings/Country.h"

#include <nlohmann/json.hpp>

#include "engine/platform/JsonInput.h"

bool Country::FromJson(std::string_view text) {
  std::string error;
  auto j = eng::ReadJson(text, eng::json_limits::kGeoIp, error);
  if (j.is_discarded() || !j.is_object()) return false;
  // Assigns in both cases, so a reused Country keeps nothing from an earlier reply. A numeric
  // "lat" of 52.5 reads empty, not "52.5".
  auto read = [&](const char* name, std::string& out) {
    auto it = j.find(name);
    out = it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  read("businessName", businessName);
  read("businessWebsite", businessWebsite);
  read("city", city);
  read("continent", continent);
  read("country", country);
  read("countryCode", countryCode);
  read("ipName", ipName);
  read("ipType", ipType);
  read("isp", isp);
  read("lat", lat);
  read("lon", lon);
  read("org", org);
  read("query", query);
  read("region", region);
  read("status", status);
  return true;
}
