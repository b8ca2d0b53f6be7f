// The save file reader against any bytes: it never crashes, keeps only numbers that are the
// file's own, holds finite floats, and what it writes reads back to the same record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/Log.h"
#include "fuzz/FuzzCheck.h"
#include "game/persistence/SaveData.h"

using nlohmann::json;

namespace {
void ExpectFinite(const SaveData& d) {
  Expect(std::isfinite(d.game.playerCoin) && std::isfinite(d.game.playerAllCoin), "coins are finite");
  for (auto& l : d.landDataStruct) Expect(std::isfinite(l.currentPrice), "land prices are finite");
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::SetKeep(false);  // the reader logs each refused member
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
