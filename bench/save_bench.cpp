// Cost of the autosave (rebuild the record, serialise, write) and of the start-up read, with the
// full authored catalogues, on in-memory files and on a real folder (temporary file, fsync,
// rename). The autosave's frame-thread part is measured apart from the write it hands on.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/cli/BenchRanch.h"
#include "app/common/Session.h"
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
  GameManager* gm = nullptr;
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
    world = std::make_unique<eng::World>();
    gm = world->CreateObject("GameManager")->AddComponent<GameManager>();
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

// What an autosave costs the frame: the record rebuilt and written as text, handed to the
// writer (changed every time, so none is skipped). max_us is the slowest of them.
void BM_AutosaveOnTheFrame(benchmark::State& state) {
  SaveWorld w(state.range(0) != 0);
  w.sm->worstAutosaveCost = {};
  float coin = 0;
  for (auto _ : state) {
    w.gm->playerCoin = ++coin;
    w.sm->Autosave();
  }
  w.sm->FinishWrites();
  state.counters["max_us"] = w.sm->autosaveFrameMicrosMax;
  state.counters["saved"] = w.sm->saveCount;
  state.SetLabel(state.range(0) ? "folder" : "memory");
}
BENCHMARK(BM_AutosaveOnTheFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Ten minutes of play at 60 frames a second on a real folder: 360 autosaves, each with a
// changed record, one every 100 frames as the game does, the rest of the frame left idle.
void BM_AutosaveTenMinutes(benchmark::State& state) {
  SaveWorld w(true);
  for (auto _ : state) {
    w.sm->worstAutosaveCost = {};
    for (int i = 0; i < 360; ++i) {
      w.gm->playerRock = i;
      w.sm->Autosave();
      // The frames between two autosaves: long enough on any disk for the write to land.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    w.sm->FinishWrites();
  }
  state.counters["max_us"] = w.sm->autosaveFrameMicrosMax;
  state.counters["saved"] = w.sm->saveCount;
}
BENCHMARK(BM_AutosaveTenMinutes)->Iterations(1)->Unit(benchmark::kMillisecond);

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

// The autosave as the busy ranch makes it every 100 frames: its whole record, in memory, so the
// figure is the frame thread's share without the disk.
void BM_BusyRanchAutosave(benchmark::State& state) {
  BenchRanch ranch;
  for (int i = 0; i < 900; ++i) ranch.Frame();
  SaveManager* sm = SaveManager::Instance();
  for (auto _ : state) sm->SaveJsonData();
}
BENCHMARK(BM_BusyRanchAutosave)->Unit(benchmark::kMicrosecond);

// Ten minutes of the busy ranch at 60 frames a second on a real folder, the frame not waiting for
// the writer as a headless run does (a phone never waits): what each autosave and each
// preferences write cost the frame thread, wall and CPU. The worst wall time also holds whatever
// the machine took the core away for; the CPU time is the frame's own work.
void BM_BusyRanchTenMinutesOnDisk(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "mirelot_bench_ranch_XXXXXX").string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const std::string folder = mkdtemp(buf.data());
  eng::Log::SetKeep(false);
  for (auto _ : state) {
    BenchRanch ranch(1, folder);
    ranch.session().world().mainThread().SetLockstep(false);
    SaveManager* sm = SaveManager::Instance();
    sm->worstAutosaveCost = {};
    eng::Preferences::Cost() = {};
    std::vector<double> wall, cpu;
    for (int frame = 0; frame < 60 * 60 * 10; ++frame) {
      sm->lastAutosaveCost = {-1, -1};
      ranch.Frame();
      if (sm->lastAutosaveCost.wall >= 0) wall.push_back(sm->lastAutosaveCost.wall), cpu.push_back(sm->lastAutosaveCost.cpu);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    auto pct = [](const std::vector<double>& v, double p) { return v.empty() ? 0.0 : v[std::min(v.size() - 1, size_t(p * double(v.size())))]; };
    state.counters["autosaves"] = double(wall.size());
    state.counters["written"] = sm->saveCount;
    state.counters["worst_wall_us"] = sm->worstAutosaveCost.wall;
    state.counters["worst_cpu_us"] = sm->worstAutosaveCost.cpu;
    state.counters["p99_wall_us"] = pct(wall, 0.99);
    state.counters["median_cpu_us"] = pct(cpu, 0.5);
    state.counters["prefs_stores"] = double(eng::Preferences::Cost().stores);
    state.counters["prefs_worst_wall_us"] = eng::Preferences::Cost().worst.wall;
    state.counters["prefs_worst_cpu_us"] = eng::Preferences::Cost().worst.cpu;
  }
  eng::Log::SetKeep(true);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_BusyRanchTenMinutesOnDisk)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
