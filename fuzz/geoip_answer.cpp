// The geo-IP answer reader against any bytes: the country it takes is the answer's own, a
// name within its bounds, or nothing. Inputs that start with a zero byte build a valid answer
// around a valid country, which must be taken as it is.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/Log.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/Generators.h"
#include "game/services/PlayerDeviceData.h"
#include "game/seams/TrackingEvent.h"

using nlohmann::json;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::SetKeep(false);
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  return fuzzgen::Mutate(data, size, maxSize, seed, {4, {64, 16 * 1024}});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::HttpResponse r;
  r.status = 200;
  std::string sent;
  if (size > 0 && data[0] == 0) {
    FuzzedDataProvider in(data + 1, size - 1);
    // Printable names of 1..64 bytes, UTF-8 letters among them.
    static const char* kParts[] = {"a", "Z", " ", "-", "'", "(", ".", "\xc3\xa9", "\xe1\xba\xa1", "7"};
    while (sent.size() < 60 && (sent.empty() || in.ConsumeBool())) sent += kParts[in.ConsumeIntegralInRange(0, 9)];
    json answer = {{"status", "success"}, {"country", sent}, {"countryCode", "VN"}, {"query", "1.2.3.4"}};
    if (in.ConsumeBool()) answer["city"] = in.ConsumeRandomLengthString(100);
    r.body = answer.dump(-1, ' ', false, json::error_handler_t::replace);
    std::string why;
    const std::string got = PlayerDeviceData::CountryOfAnswer(r, why);
    Expect(got == sent, "a valid country \"" + sent + "\" is taken as it is, not \"" + got + "\" (" + why + ")");
    return 0;
  }
  r.body.assign(reinterpret_cast<const char*>(data), size);
  if (size > 0 && data[0] == '5') r.status = 500;
  std::string why;
  const std::string got = PlayerDeviceData::CountryOfAnswer(r, why);
  if (got.empty()) {
    Expect(!why.empty(), "a refusal says why");
    return 0;
  }
  Expect(r.status == 200, "only a 200 answer gives a country");
  Expect(TrackingEvent::IsCountryText(got) && got.size() <= TrackingEvent::kMaxCountryBytes, "the country is within its bounds");
  const json in = json::parse(r.body, nullptr, false);
  Expect(in.is_object() && in.contains("country") && in["country"] == got, "the country is the answer's own");
  return 0;
}
