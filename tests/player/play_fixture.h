/*
 * Runs the real play scene in-process for the player tests. SetUp starts a Session, sends it
 * commands until play has begun, then looks up the objects tests touch directly. Tests act through
 * Exec or on those objects and advance play with Frames or FramesUntil. The raw pointers lead into
 * the session's world, so they are stale once TearDown resets it.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/common/Session.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerCollision.h"
#include "game/player/PlayerController.h"
#include "game/ranch/Farm.h"
#include "game/ranch/Land.h"
#include "game/ranch/Shop.h"
#include "game/ui/PlayCanvas.h"
#include "tests/loader_wait.h"

// The real play scene from the real content, driven in-process through a Session.
struct PlayScene : ::testing::Test {
  std::unique_ptr<Session> s;
  GameManager* gm = nullptr;
  PlayerController* player = nullptr;
  PlayerCollision* collision = nullptr;
  PlayCanvas* hud = nullptr;

  // Sets the pointers anew, so a test may call TearDown and then SetUp midway to get a fresh game.
  void SetUp() override {
    s = std::make_unique<Session>(Session::Options{});
    // These scenes are not about the tutorial: the guide skips itself as the play scene starts.
    Exec({{"cmd", "prefs"}, {"key", "DoneTutorial"}, {"value", 1}});
    Exec(WaitForPlayScene());
    Exec({{"cmd", "tap"}});
    gm = GameManager::Instance();
    player = w().FindObjectOfType<PlayerController>(true);
    collision = w().FindObjectOfType<PlayerCollision>(true);
    hud = w().FindObjectOfType<PlayCanvas>(true);
    // A fatal failure here makes googletest skip the test body, which can then use player
    // unchecked.
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(gm->gameState, GameState::Playing);
  }
  void TearDown() override {
    s.reset();
  }
  eng::World& w() { return s->world(); }
  nlohmann::json Exec(const nlohmann::json& c) { return s->Exec(c); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) s->Step();
  }
  // Tests the condition before each step and once after the last: a limit of 120 allows 121 checks
  // over 120 steps, and a condition that already holds costs no frame.
  template <class F>
  bool FramesUntil(F cond, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (cond()) return true;
      s->Step();
    }
    return cond();
  }
  Land* LandById(const std::string& id) {
    for (auto* l : w().FindObjectsOfType<Land>(true))
      if (l->landId == id) return l;
    return nullptr;
  }
  Farm* CorralById(const std::string& id) {
    // A farm without farmInfo has no id to compare and is passed over.
    for (auto* f : w().FindObjectsOfType<Farm>(true))
      if (f->farmInfo && f->farmInfo->farmId == id) return f;
    return nullptr;
  }
  Shop* Market(const std::string& name) {
    for (auto* m : w().FindObjectsOfType<Shop>(true))
      if (m->gameObject().name == name) return m;
    return nullptr;
  }
  eng::Vec3 Pos() const { return player->transform().position(); }
  // A first game opens with the avatar panel: tap a portrait, then Confirm, as a finger would.
  void ChooseAvatarByTaps(int avatar = 0) {
    for (std::string path : {"PlayCanvas/avatarSelectionPanel/avatar" + std::to_string(avatar),
                             std::string("PlayCanvas/avatarSelectionPanel/confirmButton")}) {
      auto* target = w().ui().Find(path);
      // A failure returns from this helper only; the calling test runs on.
      ASSERT_TRUE(target && target->IsVisible()) << path;
      eng::Vec2 at = target->ScreenRect().Center();
      Exec({{"cmd", "tap"}, {"x", at.x}, {"y", at.y}});
    }
  }
};
