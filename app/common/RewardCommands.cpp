// The reward panels as seen from outside: the "rewards" root of the state dump, and a gift slime
// dropped on request (support and tests reach the gift offer without waiting for a lucky burst).
#include <string>

#include "app/common/CommandTable.h"
#include "app/common/Session.h"
#include "app/common/StatePaths.h"
#include "engine/core/World.h"
#include "game/core/GameController.h"
#include "game/core/PoolManager.h"
#include "game/ranch/Farm.h"
#include "game/ranch/FlyingCoin3D.h"
#include "game/ui/PlayCanvas.h"
#include "game/ui/RewardPanels.h"

using nlohmann::json;

namespace {

// Answers JSON null without a RewardPanels object; the canvas and the rain cloud are optional and
// read as 0 and false when unset.
json RewardsState(eng::World& world) {
  auto* r = world.FindObjectOfType<RewardPanels>(true);
  if (!r) return nullptr;
  // Taken once so that both rain figures count from the same moment. At now = 100, a rainShowTime
  // of 95 gives rainIn = -5, as that value may go negative, while a RainHeldUntil of 95 gives
  // heldFor = 0.
  const double now = world.time.time;
  int flying = 0;
  // The bool adds 1 or 0, so coins that exist but are inactive in the hierarchy are left out.
  for (auto* c : world.FindObjectsOfType<FlyingCoin3D>(false)) flying += c->gameObject().activeInHierarchy();
  return {{"giftPanel", r->IsGiftPanelOpen()},
          {"openLandPanel", r->IsOpenLandPanelOpen()},
          {"rainPanel", r->IsRainPanelOpen()},
          {"giftCoins", r->playCanvas ? r->playCanvas->giftCoins : 0.f},
          {"openLandRand", r->openLandRand},
          {"rainDelay", r->rainDelay},
          {"rainIn", r->rainShowTime - now},
          {"heldFor", std::max(0.0, r->RainHeldUntil() - now)},
          {"cloud", r->carrotRain && r->carrotRain->activeSelf()},
          {"videoShowing", r->videoShowing},
          {"coinsFlying", flying}};
}

}  // namespace

void RegisterRewardCommands() {
  StatePaths::AddRoot("rewards", {RewardsState, nullptr});
  Session::AddCommand(
      "gift",
      [](Session& s, const json&) {
        GameController* gc = GameController::Existing();
        Farm* farm = s.world().FindObjectOfType<Farm>(false);
        if (!gc || !gc->player || !farm) return Fail("no ranch in this scene");
        // With four out the command still goes ahead; from five on it refuses.
        if (gc->giftCount > 4) return Fail("five gift slimes are out already");
        // SpawnGiftSlime takes its place from a transform, so a temporary object stands 1.5 along
        // x and 0.5 up from the player. It must live until that call returns and is destroyed
        // right after.
        eng::GameObject* at = s.world().CreateObject("GiftDrop");
        at->transform.SetPosition(gc->player->transform.position() + eng::Vec3{1.5f, 0.5f, 0});
        gc->SpawnGiftSlime(*farm, at->transform);
        s.world().Destroy(at);
        // Read after the spawn, so the answer holds the count as the spawn left it.
        return Ok({{"giftCount", gc->giftCount}});
      },
      "drop a gift slime beside the player, as a big slime's burst does", std::vector<CommandField>{});
}
