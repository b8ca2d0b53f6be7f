/*
 * Reads the device's identity once at creation and copies it into the shared record of
 * TrackingEvent. If no country is set there yet, it also asks the geo-IP service, checks the
 * answer and saves either the country or a placeholder. The identity does not wait for that
 * answer.
 */
#include "game/services/PlayerDeviceData.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Device.h"
#include "engine/platform/Http.h"
#include "engine/platform/JsonInput.h"
#include "engine/platform/Log.h"
#include "game/seams/TrackingEvent.h"

namespace {
// Saved in place of a country when the host is offline or its answer is refused.
constexpr const char* kNoCountry = "NO_COUNTRY";
}

void PlayerDeviceData::OnSingletonCreated() {
  auto& device = gameObject().world().services().Get<eng::DeviceServices>();
  DeviceID = device.DeviceId();
  DeviceModel = device.Model();
  OperatingSystem = device.OperatingSystem();
  Version = device.AppVersion();
  if (!TrackingEvent::CountryIsSet()) DetectCountry();
  TrackingEvent::device().deviceID = DeviceID;
  TrackingEvent::device().deviceModel = DeviceModel;
  TrackingEvent::device().os = OperatingSystem;
  TrackingEvent::device().version = Version;
}

void PlayerDeviceData::DetectCountry() {
  auto& world = gameObject().world();
  auto& address = world.services().Get<eng::ServiceAddress>();
  if (!address.online()) {
    TrackingEvent::SaveCountry(kNoCountry);
    return;
  }
  eng::HttpRequest request;
  request.url = address.Url("geoip");
  request.timeoutSeconds = 5;
  request.headers = {{"Accept", "application/json"}};
  // Captures nothing and calls only static functions, so the answer can be handled even after this
  // component is gone.
  world.services().Get<eng::HttpClient>().Send(std::move(request), [](const eng::HttpResponse& r) {
    std::string why;
    const std::string country = CountryOfAnswer(r, why);
    if (country.empty()) eng::Log::Warning("Country lookup: " + why);
    TrackingEvent::SaveCountry(country.empty() ? kNoCountry : country);
  });
}

// Three checks in turn: was there an answer, does it name a country, is the name acceptable. The
// first that fails sets `why` and returns empty.
std::string PlayerDeviceData::CountryOfAnswer(const eng::HttpResponse& r, std::string& why) {
  if (!r.answered()) {
    why = "no answer: " + r.error;
    return {};
  }
  std::string error;
  auto reply = eng::ReadJson(r.body, eng::json_limits::kGeoIp, error);
  // Reads as empty when the reply is not an object, the member is missing or its value is not a
  // string, so the checks below need no cases for a malformed reply.
  auto member = [&](const char* name) {
    auto it = reply.is_object() ? reply.find(name) : reply.end();
    return it != reply.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  // A 200 answer can still be a failure: {"status": "fail"} ends with "no country in the answer
  // (200)".
  const std::string country = member("country");
  // A failed lookup (an error status, "status": "fail", no country) is tried again next run
  // rather than kept as the country.
  if (!r.ok() || member("status") == "fail" || country.empty()) {
    why = "no country in the answer (" + std::to_string(r.status) + (error.empty() ? "" : ", " + error) + ")";
    return {};
  }
  if (!TrackingEvent::IsCountryText(country)) {
    why = "the country of the answer is refused (" + std::to_string(country.size()) + " bytes; a name of at most " +
          std::to_string(TrackingEvent::kMaxCountryBytes) + " bytes without control characters is taken)";
    return {};
  }
  return country;
}
