// Cost of the autosave (rebuild the record, serialise, write) and of the start-up read, with the
// full authored catalogues, on in-memory files and on a real folder (temporary file, fsync,
// rename).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Storage.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/GameManager.h"
#include "game/persistence/SaveData.h"
#include "game/persistence/SaveManager.h"

namespace {

struct SaveWorld {
  std::unique_ptr<eng::World> world;
  SaveManager* sm = nullptr;
  std::string folder;

  explicit SaveWorld(bool onDisk) {
    if (onDisk) {
      std::string pattern = (std::filesystem::temp_directory_path() / "mirelot_bench_XXXXXX").string();
      std::vector<char> buf(pattern.begin(), pattern.end());
      buf.push_back('\0');
      folder = mkdtemp(buf.data());
      eng::Storage::Set(std::make_shared<eng::FolderStorage>(folder));
    } else {
      eng::Storage::Set(std::make_shared<eng::MemoryStorage>());
    }
    eng::Preferences::SetBackend(std::make_shared<eng::MemoryPreferences>());
    eng::Log::SetKeep(false);
    game::ReloadAllCatalogues();
    world = std::make_unique<eng::World>();
    auto* gm = world->CreateObject("GameManager")->AddComponent<GameManager>();
    sm = world->CreateObject("SaveManager")->AddComponent<SaveManager>();
    // A ranch well into the game: every runtime field holds something.
    gm->playerCoin = 123456.5f;
    gm->plortCount.fill(40);
    for (auto& s : game::SlimeData::Instance().slimeInfos) s.isHatched = true;
    for (auto& f : game::FarmData::Instance().farmInfos) f.plortCount = 12;
    sm->SaveJsonData();
  }
  ~SaveWorld() {
    world.reset();
    eng::Storage::Set(std::make_shared<eng::MemoryStorage>());
    if (!folder.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    }
    eng::Log::SetKeep(true);
  }
};

void BM_SaveJsonData(benchmark::State& state) {
  SaveWorld w(state.range(0) != 0);
  for (auto _ : state) w.sm->SaveJsonData();
  state.SetLabel(state.range(0) ? "folder" : "memory");
}
BENCHMARK(BM_SaveJsonData)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LoadJsonData(benchmark::State& state) {
  SaveWorld w(state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(w.sm->LoadJsonData());
  state.SetLabel(state.range(0) ? "folder" : "memory");
}
BENCHMARK(BM_LoadJsonData)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The record alone, without the file: populate + serialise, and parse + apply.
void BM_PopulateAndSerialise(benchmark::State& state) {
  SaveWorld w(false);
  size_t bytes = 0;
  for (auto _ : state) {
    SaveData d;
    w.sm->PopulateSaveData(d);
    std::string text = d.ToJson();
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PopulateAndSerialise)->Unit(benchmark::kMicrosecond);

}  // namespace
