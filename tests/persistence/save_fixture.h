#pragma once
// A world with the game record and the save manager over in-memory files and preferences.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Storage.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/GameManager.h"
#include "game/persistence/SaveManager.h"

inline bool LogHas(const std::vector<eng::LogLine>& lines, eng::LogLevel level, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const eng::LogLine& l) { return l.level == level && l.text.find(part) != std::string::npos; });
}

struct SaveWorld : ::testing::Test {
  std::shared_ptr<eng::MemoryStorage> storage = std::make_shared<eng::MemoryStorage>();
  std::unique_ptr<eng::World> world;
  GameManager* gm = nullptr;
  SaveManager* sm = nullptr;

  void SetUp() override {
    eng::Storage::Set(storage);
    eng::Preferences::SetBackend(std::make_shared<eng::MemoryPreferences>());
    eng::Log::Drain();
  }
  void TearDown() override {
    world.reset();
    eng::Storage::Set(std::make_shared<eng::MemoryStorage>());
    eng::Preferences::SetBackend(std::make_shared<eng::MemoryPreferences>());
  }
  // A fresh process on the same files: the catalogues come back as authored.
  void Boot() {
    world.reset();
    world = std::make_unique<eng::World>();
    world->mainThread().SetLockstep(true);  // an autosave's result is in by the next frame
    gm = world->CreateObject("GameManager")->AddComponent<GameManager>();
    sm = world->CreateObject("SaveManager")->AddComponent<SaveManager>();
  }
  // The file as it stands once the writes under way have landed.
  std::string File(const std::string& name) {
    if (sm) sm->FinishWrites();
    std::string text, error;
    storage->Read(name, text, error);
    return text;
  }
  void PutFile(const std::string& name, const std::string& text) {
    std::string error;
    storage->Write(name, text, error);
  }
};
