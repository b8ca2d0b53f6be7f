#pragma once
#include <string>

#include "engine/nav/NavMeshAgent.h"
#include "game/core/CheckRockInDay.h"
#include "game/core/GameController.h"
#include "game/minigames/MinigamePanelsUI.h"
#include "game/minigames/SpecialSlime.h"
#include "game/seams/AdService.h"
#include "tests/player/play_fixture.h"

// The play scene with the special slimes' plots open: a slime is walked up to, played through
// the HUD's own buttons and taps, and its payouts read from the record.
struct MinigameScene : PlayScene {
  MinigamePanelsUI* panels = nullptr;

  void SetUp() override {
    PlayScene::SetUp();
    panels = w().FindObjectOfType<MinigamePanelsUI>(true);
    ASSERT_NE(panels, nullptr);
    for (const char* id : {"60/20", "-20/60", "60/0"}) {
      Land* land = LandById(id);
      ASSERT_NE(land, nullptr) << id;
      land->OnLandOpen();
    }
    Frames(90);  // the ground grows for a second before the slime wakes
  }
  template <class T>
  T* Slime() {
    return w().FindObjectOfType<T>(false);
  }
  // Makes the slime ready on the next fixed step and walks the player into its volume.
  void WalkUpTo(SpecialSlime& s) {
    s.timeCheck = 0;
    Frames(2);
    eng::Vec3 at = s.transform().position();
    Exec({{"cmd", "teleport"}, {"x", at.x + 8}, {"z", at.z}});
    Frames(2);
    Exec({{"cmd", "teleport"}, {"x", at.x + 1.5}, {"z", at.z}});
    Frames(3);
  }
  // A tap on a shown widget, as a finger would.
  bool TapWidget(const std::string& path) {
    auto* target = w().ui().Find(path);
    if (!target || !target->IsVisible()) return false;
    eng::Vec2 at = target->ScreenRect().Center();
    Exec({{"cmd", "tap"}, {"x", at.x}, {"y", at.y}});
    return true;
  }
  bool Shown(const std::string& path) {
    auto* target = w().ui().Find(path);
    return target && target->IsVisible();
  }
};

// A video layer whose rewarded videos end as told.
struct ScriptedAds : AdService::Null {
  AdResult next = AdResult::Rewarded;
  int shown = 0;
  void ShowRewarded(const std::string&, std::function<void(AdResult)> done) override {
    ++shown;
    if (done) done(next);
  }
};
