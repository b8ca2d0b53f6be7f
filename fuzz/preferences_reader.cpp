// The preferences file reader against any bytes: it never crashes, every value it hands out is
// the file's own (whole ints as stored, finite floats, texts as stored), and writing the
// preferences back and reading them again keeps every value.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Storage.h"
#include "fuzz/FuzzCheck.h"

using nlohmann::json;

namespace {
constexpr const char* kFile = "Preferences.json";

json Values() {
  json all = json::object();
  const json stored = eng::Preferences::Dump();
  for (auto& [key, _] : stored.items()) {
    auto v = eng::Preferences::Get(key);
    if (!v) continue;
    if (auto* i = std::get_if<int>(&*v)) all[key] = {{"int", *i}};
    else if (auto* f = std::get_if<float>(&*v)) all[key] = {{"float", *f}};
    else all[key] = {{"string", std::get<std::string>(*v)}};
  }
  return all;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::SetKeep(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto storage = std::make_shared<eng::MemoryStorage>();
  eng::Storage::Set(storage);
  std::string error;
  storage->Write(kFile, text, error);
  eng::Preferences::SetBackend(std::make_shared<eng::FilePreferences>());

  const json file = json::parse(text, nullptr, false);
  const json read = Values();
  for (auto& [key, v] : read.items()) {
    Expect(file.is_object() && file.contains(key) && file[key].is_object() && file[key].contains("value"),
           "'" + key + "' comes from the file");
    const json& stored = file[key]["value"];
    if (v.contains("int"))
      Expect(stored.is_number_integer() && stored.get<int64_t>() == v["int"].get<int64_t>(),
             "int '" + key + "' is the stored " + stored.dump());
    else if (v.contains("float"))
      Expect(std::isfinite(v["float"].get<float>()) && stored.is_number() &&
                 float(stored.get<double>()) == v["float"].get<float>(),
             "float '" + key + "' is the stored " + stored.dump() + ", finite");
    else
      Expect(stored.is_string() && stored.get<std::string>() == v["string"].get<std::string>(),
             "text '" + key + "' is the stored one");
  }

  // Any write stores every preference; a fresh read of that file must find the same values.
  eng::Preferences::SetInt("fuzz.probe", 7);
  eng::Preferences::SetBackend(std::make_shared<eng::FilePreferences>());
  json again = Values();
  Expect(again.contains("fuzz.probe") && again["fuzz.probe"]["int"] == 7, "a written preference reads back");
  again.erase("fuzz.probe");
  json before = read;
  before.erase("fuzz.probe");
  Expect(again == before, "writing the preferences back keeps every value");
  return 0;
}
