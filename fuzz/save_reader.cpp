// The save file reader against any bytes: it never crashes, keeps only numbers that are the
// file's own, holds finite floats, and what it writes reads back to the same record. Inputs that
// start with a zero byte build a valid save instead (every member within the range the record
// allows, lists included), perhaps with one member of it spoiled: every other value must read
// back equal, so a reader that loses valid values is caught as surely as one that invents them.
#include <fuzzer/FuzzedDataProvider.h>

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/platform/Log.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/Generators.h"
#include "game/core/GameRecord.h"
#include "game/persistence/SaveData.h"

using nlohmann::json;

namespace {
void ExpectFinite(const SaveData& d) {
  Expect(std::isfinite(d.game.playerCoin) && std::isfinite(d.game.playerAllCoin), "coins are finite");
  for (auto& l : d.landDataStruct) Expect(std::isfinite(l.currentPrice), "land prices are finite");
}

// What the record allows, member by member, where it is narrower or wider than a count's
// 0..INT32_MAX or an amount's 0..FLT_MAX.
struct Range {
  double min, max;
};
const std::map<std::string, Range>& Ranges() {
  static const std::map<std::string, Range> r = {
      {"playerLevel", {1, GameRecord::kMaxPlayerLevel}},
      {"toolLevel", {0, GameRecord::kMaxToolLevel}},
      {"earnCoinLevel", {0, 6}},
      {"spentCoinLevel", {0, 6}},
      {"earnRockLevel", {0, 10}},
      {"spentRockLevel", {0, 10}},
      {"slimeType", {0, kSlimeKinds - 1}},
      {"farmState", {0, 6}},
      {"currentPrice", {-FLT_MAX, FLT_MAX}},
      {"slimeId", {INT32_MIN, INT32_MAX}},
      {"barnID", {INT32_MIN, INT32_MAX}},
      {"missionId", {INT32_MIN, INT32_MAX}},
      {"outfitId", {INT32_MIN, INT32_MAX}},
      {"gunId", {INT32_MIN, INT32_MAX}},
  };
  return r;
}

json Value(FuzzedDataProvider& in, const std::string& name, const json& kind) {
  auto it = Ranges().find(name);
  if (kind.is_boolean()) return in.ConsumeBool();
  if (kind.is_string()) {
    std::string t(in.ConsumeIntegralInRange<size_t>(0, 24), 'a');
    for (char& c : t) c = char('a' + in.ConsumeIntegralInRange(0, 25));
    return t;
  }
  if (kind.is_number_float()) {
    Range r = it != Ranges().end() ? it->second : Range{0, FLT_MAX};
    // Whole range, both ends and zero among them.
    switch (in.ConsumeIntegralInRange(0, 3)) {
      case 0: return double(float(r.min));
      case 1: return double(float(r.max));
      default: return double(in.ConsumeFloatingPointInRange<float>(float(r.min), float(r.max)));
    }
  }
  Range r = it != Ranges().end() ? it->second : Range{0, INT32_MAX};
  return in.ConsumeIntegralInRange<int64_t>(int64_t(r.min), int64_t(r.max));
}

template <class R>
json Record(FuzzedDataProvider& in, const std::vector<fields::Field<R>>& table) {
  const R fresh{};
  json out = json::object();
  for (auto& f : table) {
    if (!f.saveName || !f.set) continue;
    json kind = f.get(fresh);
    if (kind.is_array()) {
      // A fixed array keeps its length; a list takes a few entries.
      size_t n = kind.empty() ? in.ConsumeIntegralInRange<size_t>(0, 6) : kind.size();
      json a = json::array();
      for (size_t i = 0; i < n; ++i) a.push_back(Value(in, f.saveName, json(0)));
      out[f.saveName] = a;
    } else {
      out[f.saveName] = Value(in, f.saveName, kind);
    }
  }
  return out;
}

template <class R>
json List(FuzzedDataProvider& in, const std::vector<fields::Field<R>>& table) {
  json a = json::array();
  for (size_t n = in.ConsumeIntegralInRange<size_t>(0, 4); n > 0; --n) a.push_back(Record(in, table));
  return a;
}

// A number put where a text belongs and a text where a number does: refused whatever the range.
json Spoiled(const json& v) { return v.is_string() ? json(1.5) : json("spoiled"); }

bool Same(const json& in, const json& out) {
  if (in.is_number_float() && out.is_number()) return float(in.get<double>()) == float(out.get<double>());
  if (in.is_number() && out.is_number()) return in.get<double>() == out.get<double>();
  return in == out;
}

void CheckValidSave(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  json save = Record(in, GameRecordFields());
  save["slimeDataStruct"] = List(in, SaveData::SlimeFields());
  save["landDataStruct"] = List(in, SaveData::LandFields());
  save["farmDataStruct"] = List(in, SaveData::FarmFields());
  save["barnDataStruct"] = List(in, SaveData::BarnFields());
  save["missionDataStruct"] = List(in, SaveData::MissionFields());
  save["outfitDataStruct"] = List(in, SaveData::OutfitFields());
  save["gunDataStruct"] = List(in, SaveData::GunFields());
  // Perhaps one member spoiled: at the top or inside one list element.
  std::string spoiled;
  if (in.ConsumeBool()) {
    std::vector<json::json_pointer> places;
    for (auto& [k, v] : save.items()) {
      if (!v.is_array() || v.empty() || !v[0].is_object()) {
        if (!v.is_array()) places.push_back(json::json_pointer("/" + k));
        continue;
      }
      for (size_t i = 0; i < v.size(); ++i)
        for (auto& [m, _] : v[i].items()) places.push_back(json::json_pointer("/" + k + "/" + std::to_string(i) + "/" + m));
    }
    if (!places.empty()) {
      auto& p = places[in.ConsumeIntegralInRange<size_t>(0, places.size() - 1)];
      save[p] = Spoiled(save[p]);
      spoiled = p.to_string();
    }
  }
  SaveData loaded;
  std::vector<std::string> problems;
  Expect(loaded.LoadFromJson(save.dump(), &problems), "a valid save reads");
  Expect(spoiled.empty() ? problems.empty() : problems.size() == 1,
         "only the spoiled member is a problem: " + (problems.empty() ? std::string("none") : problems[0]));
  const json out = json::parse(loaded.ToJson());
  for (auto& [k, v] : save.items()) {
    Expect(out.contains(k), "member " + k + " is written back");
    if (v.is_array() && !v.empty() && v[0].is_object()) {
      // An element with a spoiled member may be left out whole; every other element is there,
      // in order, each member as it was written.
      const std::string prefix = "/" + k + "/";
      size_t gone = v.size();
      if (spoiled.rfind(prefix, 0) == 0 && out[k].size() + 1 == v.size())
        gone = std::stoul(spoiled.substr(prefix.size()));
      Expect(out[k].is_array() && (out[k].size() == v.size() || gone < v.size()),
             "list " + k + " keeps its " + std::to_string(v.size()) + " elements, not " + std::to_string(out[k].size()));
      for (size_t i = 0, o = 0; i < v.size(); ++i) {
        if (i == gone) continue;
        for (auto& [m, x] : v[i].items()) {
          const std::string at = prefix + std::to_string(i) + "/" + m;
          if (at == spoiled) continue;
          Expect(Same(x, out[k][o][m]), at + " reads back " + x.dump() + ", not " + out[k][o][m].dump());
        }
        ++o;
      }
    } else if ("/" + k != spoiled) {
      Expect(v.is_array() ? v == out[k] : Same(v, out[k]), "/" + k + " reads back " + v.dump().substr(0, 200) + ", not " + out[k].dump().substr(0, 200));
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::SetKeep(false);  // the reader logs each refused member
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  return fuzzgen::Mutate(data, size, maxSize, seed, {8, {200, 4096}});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0 && data[0] == 0) {
    CheckValidSave(data + 1, size - 1);
    return 0;
  }
  const std::string text(reinterpret_cast<const char*>(data), size);
  const SaveData fresh;
  SaveData loaded;
  std::vector<std::string> problems;
  bool accepted = loaded.LoadFromJson(text, &problems);
  ExpectFinite(loaded);

  const std::string written = loaded.ToJson();
  if (accepted) {
    json in = json::parse(text, nullptr, false);
    if (!in.is_discarded()) {
      json out = json::parse(written), def = json::parse(fresh.ToJson());
      std::string bad = NumbersKept(out, in, &def, "save");
      Expect(bad.empty(), bad);
    }
  }
  SaveData again;
  std::vector<std::string> againProblems;
  Expect(again.LoadFromJson(written, &againProblems) && againProblems.empty(),
         "a written save reads back whole: " + (againProblems.empty() ? std::string() : againProblems[0]));
  Expect(again.ToJson() == written, "save then load keeps every value");
  return 0;
}
