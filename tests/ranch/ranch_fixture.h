#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/random/Random.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/core/PoolManager.h"
#include "game/ranch/Farm.h"
#include "game/ranch/HatchableEgg.h"
#include "game/ranch/Plort.h"
#include "game/ranch/Slime.h"
#include "game/scenes/RanchPrefabs.h"

// A bare play world on the real catalogues: the game record, the world controller with the ranch
// templates, and corrals built from their island plots. No HUD and no player unless a test adds
// one, so the corral is driven through its own calls.
struct RanchWorld : ::testing::Test {
  std::unique_ptr<eng::World> world;
  GameManager* gm = nullptr;
  GameController* gc = nullptr;

  void SetUp() override {
    eng::Preferences::SetBackend(std::make_shared<eng::MemoryPreferences>());
    eng::SeedGlobalRandom(7);
    world = std::make_unique<eng::World>();
    gm = world->CreateObject("GameManager")->AddComponent<GameManager>();
    gm->gameState = GameState::Playing;
    gc = world->CreateObject("GameController")->AddComponent<GameController>();
    RanchPrefabs::AttachTemplates(*gc);
    // No tutorial guide in these worlds unless a test makes one.
    gc->indicator.Reset();
    Frames(1);
    eng::Log::Drain();
  }
  void TearDown() override {
    world.reset();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(1.0f / 60);
  }
  // Runs frames until the condition holds (at most `limit`); true when it did.
  template <class F>
  bool FramesUntil(F cond, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (cond()) return true;
      world->Frame(1.0f / 60);
    }
    return cond();
  }

  Farm* Corral(const std::string& landId, eng::Vec3 at, RanchPrefabs::CorralSpec spec = {}) {
    for (auto& f : game::FarmData::Instance().farmInfos)
      if (f.farmId == landId) spec.slimeType = f.slimeType;
    Farm* farm = RanchPrefabs::BuildCorral(*world, nullptr, at, spec);
    farm->LoadData(landId);
    return farm;
  }

  template <class T>
  static std::vector<T*> ChildrenWith(eng::GameObject& container) {
    std::vector<T*> out;
    for (auto* c : container.transform.children())
      if (auto* t = c->gameObject().GetComponent<T>(); t && c->gameObject().activeInHierarchy()) out.push_back(t);
    return out;
  }
  // The big slime standing in the corral (a direct child of the corral object).
  static Slime* BigSlime(Farm& farm) {
    for (auto* c : farm.transform().children())
      if (auto* s = c->gameObject().GetComponent<Slime>(); s && c->gameObject().activeInHierarchy()) return s;
    return nullptr;
  }
  static HatchableEgg* Hatchable(Farm& farm) {
    for (auto* c : farm.transform().children())
      if (auto* e = c->gameObject().GetComponent<HatchableEgg>(); e && c->gameObject().activeInHierarchy()) return e;
    return nullptr;
  }

  // Hatches the first egg the way the HUD does: hold until it breaks, then AfterEggHatched.
  void HatchFirstEgg(Farm& farm) {
    farm.SpawnFirstEgg();
    HatchableEgg* egg = Hatchable(farm);
    ASSERT_NE(egg, nullptr);
    egg->PlayAnimation();
    ASSERT_TRUE(FramesUntil([&] { return Hatchable(farm) == nullptr; }));
    farm.AfterEggHatched();
    Frames(2);  // the slime meets the corral's volume
  }
  // Feeds every slime of the corral until it bursts.
  void FeedBigSlime(Farm& farm) {
    Slime* big = BigSlime(farm);
    ASSERT_NE(big, nullptr);
    for (int i = 0; i < 10; ++i) big->CheckCarrot();
  }
  void FeedSmallSlimes(Farm& farm) {
    // One after another, as in play: the tool bonus comes with the last one.
    for (Slime* s : ChildrenWith<Slime>(*farm.slimeContainer)) {
      for (int i = 0; i < 5; ++i) s->CheckCarrot();
      Frames(3);
    }
  }
  // Hands every plort lying in the corral to it, as the player's collection point does.
  int CollectAll(Farm& farm) {
    int n = 0;
    for (Plort* p : ChildrenWith<Plort>(*farm.plortContainer)) {
      farm.MinusPlort(*p, true);
      ++n;
    }
    Frames(3);
    return n;
  }
};
