// The remote configuration answer against any bytes, read as the game reads it (the bounded
// JSON reader, then the manager's typed reads): a value within its range is applied as sent,
// any other is refused and the field keeps what it had. Inputs that start with a zero byte build
// a valid answer (every key within its range), perhaps with one key spoiled: every other key
// must be applied as sent.
#include <fuzzer/FuzzedDataProvider.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/common/Session.h"
#include "engine/platform/JsonInput.h"
#include "engine/platform/Log.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/Generators.h"
#include "game/core/ContentCatalogues.h"
#include "game/services/RemoteConfigManager.h"

using nlohmann::json;

namespace {
std::unique_ptr<Session> session;

// What each key may hold: a flag, a float or a whole number within [min, max], and where the
// manager keeps it.
struct Key {
  std::string name;
  enum Kind { Flag, Float, Whole } kind;
  double min, max;
  std::function<json()> read;
};

std::vector<Key> Keys() {
  auto* m = RemoteConfigManager::Instance();
  auto& missions = game::MissionData::Instance();
  auto field = [m](const char* f) { return [m, f] { return m->ToJson()[f]; }; };
  std::vector<Key> k = {
      {"coinToShowAd", Key::Float, 0, FLT_MAX, field("coinToShowAd")},
      {"rainDelayTime", Key::Float, 0, FLT_MAX, field("rainDelayTime")},
      {"maxBrick", Key::Whole, 1, INT_MAX, field("maxBrick")},
      {"eventIsOpening", Key::Flag, 0, 1, field("eventIsOpening")},
      {"eventTimeLength", Key::Whole, 1, 36500, field("eventTimeLength")},
      {"eventStartAfterThisDays", Key::Whole, 0, 36500, field("eventStartAfterThisDays")},
      {"daysPerCycle", Key::Whole, 1, 36500, [&missions] { return json(missions.daysCycle); }},
      {"isSlimeKing", Key::Flag, 0, 1, field("isSlimeKing")},
      {"slimeKingBonus", Key::Float, 0, 10, field("slimeKingBonus")},
      {"isNoel", Key::Flag, 0, 1, field("isNoel")},
  };
  const char* missionNames[] = {"Rock", "Mermaid", "Firefly", "BabyBlue", "Cat", "Bunny"};
  for (size_t i = 0; i < 6 && i < missions.missionInfos.size(); ++i) {
    k.push_back({std::string("mission") + missionNames[i] + "DelayStartTime", Key::Whole, 0, 36500,
                 [&missions, i] { return json(missions.missionInfos[i].delayStartTime); }});
    k.push_back({std::string("mission") + missionNames[i] + "Length", Key::Whole, 1, 36500,
                 [&missions, i] { return json(missions.missionInfos[i].missionLength); }});
  }
  return k;
}

// Whether `v` (absent: null) is a value the key takes, as its range says; a missing key reads as
// 0 or false.
bool Valid(const Key& k, const json& v) {
  const json x = v.is_null() ? (k.kind == Key::Flag ? json(false) : json(0)) : v;
  if (k.kind == Key::Flag) return x.is_boolean();
  if (!x.is_number()) return false;
  const double d = x.get<double>();
  if (!std::isfinite(d) || d < k.min || d > k.max) return false;
  return k.kind == Key::Float || d == std::floor(d);
}

bool Applied(const Key& k, const json& v, const json& got) {
  const json x = v.is_null() ? (k.kind == Key::Flag ? json(false) : json(0)) : v;
  if (k.kind == Key::Flag) return got == x;
  if (k.kind == Key::Float) return float(x.get<double>()) == got.get<float>();
  return got.get<double>() == x.get<double>();
}

void Check(const json& doc, const std::string& spoiled) {
  const std::vector<Key> keys = Keys();
  std::vector<json> before;
  for (auto& k : keys) before.push_back(k.read());
  const std::vector<std::string> refused = RemoteConfigManager::Instance()->ReadValues(doc);
  auto wasRefused = [&](const std::string& n) { return std::find(refused.begin(), refused.end(), n) != refused.end(); };
  for (size_t i = 0; i < keys.size(); ++i) {
    const Key& k = keys[i];
    const json v = doc.contains(k.name) ? doc[k.name] : json();
    const json got = k.read();
    if (Valid(k, v)) {
      Expect(!wasRefused(k.name) && Applied(k, v, got), k.name + " = " + v.dump() + " is applied, not " + got.dump());
      Expect(k.name != spoiled, k.name + " spoiled as " + v.dump() + " is refused");
    } else {
      Expect(wasRefused(k.name) && got == before[i], k.name + " = " + v.dump().substr(0, 80) + " is refused and " +
                                                         before[i].dump() + " kept, not " + got.dump());
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::SetKeep(false);
  session = std::make_unique<Session>(Session::Options{});
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  return fuzzgen::Mutate(data, size, maxSize, seed, {eng::json_limits::kRemoteDocument.maxDepth, {64 * 1024}});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0 && data[0] == 0) {
    FuzzedDataProvider in(data + 1, size - 1);
    json doc = json::object();
    for (auto& k : Keys()) {
      if (k.kind == Key::Flag) doc[k.name] = in.ConsumeBool();
      else if (k.kind == Key::Float) doc[k.name] = double(in.ConsumeFloatingPointInRange<float>(float(k.min), float(k.max)));
      else doc[k.name] = in.ConsumeIntegralInRange<int64_t>(int64_t(k.min), int64_t(k.max));
    }
    std::string spoiled;
    if (in.ConsumeBool()) {
      auto keys = Keys();
      const Key& k = keys[in.ConsumeIntegralInRange<size_t>(0, keys.size() - 1)];
      doc[k.name] = k.kind == Key::Flag ? json("yes") : k.kind == Key::Float ? json(-1.0) : json(k.max + 1);
      spoiled = k.name;
    }
    Check(doc, spoiled);
    return 0;
  }
  std::string error;
  const json doc = eng::ReadJson(std::string_view(reinterpret_cast<const char*>(data), size), eng::json_limits::kRemoteDocument, error);
  if (doc.is_discarded()) {
    Expect(!error.empty(), "a refused answer says why");
    return 0;
  }
  if (doc.is_object()) Check(doc, "");
  return 0;
}
