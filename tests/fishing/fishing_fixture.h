#pragma once
#include "game/core/GameController.h"
#include "game/fishing/Bridge.h"
#include "game/fishing/FishingPanel.h"
#include "game/fishing/Flock.h"
#include "game/fishing/FlockUnit.h"
#include "game/fishing/Hook.h"
#include "game/core/CheckRockInDay.h"
#include "game/seams/AdService.h"
#include "tests/player/play_fixture.h"

// A rewarded video that ends as the test says, on the main loop as the real one does.
struct ScriptedVideo : AdService {
  eng::World* world = nullptr;
  AdResult answer = AdResult::NotLoaded;
  std::vector<std::string> asked;
  bool IsFullScreenAdShowing() const override { return false; }
  void ShowAppOpenAdIfAvailable() override {}
  bool IsRewardedLoaded(const std::string&) const override { return answer != AdResult::NotLoaded; }
  void ShowRewarded(const std::string& placement, std::function<void(AdResult)> done) override {
    asked.push_back(placement);
    AdResult a = answer;
    world->mainThread().Post([done, a] { done(a); });
  }
};

// The real play scene with the fish shop's plot open and the player at the bridge's foot.
struct FishingScene : PlayScene {
  Bridge* bridge = nullptr;
  FishingPanel* panel = nullptr;
  Flock* flock = nullptr;
  Hook* hook = nullptr;

  void SetUp() override {
    PlayScene::SetUp();
    ChooseAvatarByTaps();  // a first game asks for it before anything else
    bridge = w().FindObjectOfType<Bridge>(true);
    ASSERT_NE(bridge, nullptr);
    panel = bridge->fishingPanel.get();
    flock = bridge->flock.get();
    hook = bridge->hook.get();
    ASSERT_TRUE(panel && flock && hook);
  }
  void OpenFishShop() {
    for (const char* id : {"-20/0", "-40/0", "-20/20", "-40/20"}) LandById(id)->OnLandOpen();
    Frames(120);
    ASSERT_TRUE(GameController::Existing()->isFishShopOpened);
  }
  double Now() { return w().time.time; }
  void ToBridge() {
    Exec({{"cmd", "teleport"}, {"x", -52.5}, {"z", 10}});
    Frames(5);
  }
  // Back on the first corral's plot, which is always open.
  void OffBridge() {
    Exec({{"cmd", "teleport"}, {"x", 0}, {"z", 0}});
    Frames(5);
  }
  nlohmann::json Fishing() { return Exec({{"cmd", "get"}, {"path", "fishing"}})["value"]; }
  // From the fishing button to the hook in the water with a fish on it.
  void CastUntilBite() {
    ASSERT_TRUE(FramesUntil([&] { return hook->state == HookState::FishBaited; }, 900)) << Fishing().dump();
  }
  void Tap() { Exec({{"cmd", "tap"}, {"x", 540}, {"y", 700}}); }
  // Taps fast until the fish is landed on the bridge.
  void ReelIn() {
    for (int i = 0; i < 400 && hook->state == HookState::FishBaited; ++i) {
      Tap();
      Frames(4);
    }
    ASSERT_TRUE(FramesUntil([&] { return panel->IsOfferShown() || !panel->IsOpen(); }, 300)) << Fishing().dump();
  }
  void StartVisit() {
    ToBridge();
    ASSERT_TRUE(panel->fishingButton->IsVisible()) << Fishing().dump();
    Exec({{"cmd", "click"}, {"widget", "PlayCanvas/fishingButton"}});
    ASSERT_EQ(gm->gameState, GameState::Fish);
  }
};
