// Missions, the login-reward ladder and the free chest as seen from outside: the "missions",
// "loginReward" and "freeChest" roots of the state dump.
#include "app/common/Session.h"
#include "app/common/StatePaths.h"
#include "engine/core/World.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"
#include "game/core/ContentCatalogues.h"
#include "game/persistence/TimeManager.h"
#include "game/retention/FreeChest.h"
#include "game/retention/LoginReward.h"
#include "game/retention/MissionController.h"
#include "game/retention/MissionPanelUI.h"

using nlohmann::json;

namespace {

// Null when the scene has no controller. The panel's four keys are added only when a panel exists,
// so a reader must allow for their absence as well as for false.
json MissionsState(eng::World& world) {
  auto* c = world.FindObjectOfType<MissionController>(true);
  if (!c) return nullptr;
  json out = {{"currentMission", c->currentMission}, {"isInitialized", c->isInitialized},
              {"isShowReload", c->isShowReload}, {"running", c->HasRunningMission()},
              {"countDown", c->GetCountDownText(c->currentMission)}};
  if (auto* ui = world.FindObjectOfType<MissionPanelUI>(true)) {
    out["panelOpen"] = ui->IsOpen();
    out["buttonShown"] = eng::ui::IsShown(ui->missionButton);
    out["coinsReward"] = ui->coinsReward;
    out["paying"] = ui->Paying();
  }
  return out;
}

// Null without a LoginReward in the scene. "dot" and "pet" are optional keys; the others are
// present whenever the state is not null.
json LoginRewardState(eng::World& world) {
  auto* l = world.FindObjectOfType<LoginReward>(true);
  if (!l) return nullptr;
  // The manager may not exist yet. Then timeLeft stays empty, just as it does when no cooldown
  // runs, so an empty text alone does not tell the two apart.
  auto* tm = TimeManager::Existing();
  json out = {{"ready", LoginReward::Ready()},
              {"panelOpen", l->IsOpen()},
              {"buttonShown", eng::ui::IsShown(l->loginRewardButton)},
              {"receiveShown", eng::ui::IsShown(l->receiveButton)},
              {"rungs", game::RewardData::Instance().rewardInfos.size()},
              {"timeLeft", tm && tm->IsLoginRewardOnCooldown() ? tm->LoginRewardTimeLeft() : ""}};
  if (auto* b = world.FindObjectOfType<LoginRewardButton>(true)) out["dot"] = eng::ui::IsShown(b->dot);
  out["petShown"] = eng::ui::IsShown(l->petShowCam);
  // The cast gives null for a camera slot that is empty or holds something other than a ModelView.
  // "pet" is then left out, while petShown above is still answered.
  if (auto* view = dynamic_cast<const eng::ui::ModelView*>(l->petShowCam.get())) out["pet"] = view->model;
  return out;
}

// Built like the login reward: null without a chest, and "shopIcon" only when the shop button is
// in the scene.
json FreeChestState(eng::World& world) {
  auto* f = world.FindObjectOfType<FreeChest>(true);
  if (!f) return nullptr;
  auto* tm = TimeManager::Existing();
  // Worked out once so that onCooldown and timeLeft agree. True also proves tm is not null, which
  // the timeLeft line relies on when it calls through it.
  bool cooldown = tm && tm->IsFreeChestOnCooldown();
  json out = {{"unlocked", f->Unlocked()},
              {"onCooldown", cooldown},
              {"timeLeft", cooldown ? tm->FreeChestTimeLeft() : ""},
              {"rewardCoinsCount", f->rewardCoinsCount},
              {"claimShown", eng::ui::IsShown(f->claimButton)},
              {"videoShowing", f->VideoShowing()},
              {"paying", f->Paying()},
              {"fishShopPointer", f->fishShopIndicator && f->fishShopIndicator->activeInHierarchy()}};
  if (auto* icon = world.FindObjectOfType<ShopButtonUI>(true)) out["shopIcon"] = eng::ui::IsShown(icon->chestIcon);
  return out;
}

// What the tutorial's end and the HUD's checks run, for tools and tests.
json MissionsCommand(Session& s, const json& c) {
  // The controller is looked up before the op is read, so in a scene without one even a misspelt
  // op gets this error.
  auto* controller = s.world().FindObjectOfType<MissionController>(true);
  if (!controller) return Fail("no mission controller in this scene");
  // The field is not marked required, so the handler can run without it; the empty default then
  // falls through to the error that lists the two ops.
  std::string op = c.value("op", "");
  if (op == "InitializeDate")
    controller->InitializeDate();
  else if (op == "CheckMissionPanelIsReady") {
    // Without a panel there is nothing to check and the command still succeeds; the missing
    // panelOpen key in the answer shows it.
    if (auto* ui = s.world().FindObjectOfType<MissionPanelUI>(true)) ui->CheckMissionPanelIsReady();
  } else
    return Fail("op is InitializeDate or CheckMissionPanelIsReady");
  // Read after the op has run, so the answer shows its effect without a second command.
  return Ok({{"missions", MissionsState(s.world())}});
}

}  // namespace

void RegisterRetentionCommands() {
  Session::AddCommand("missions", MissionsCommand,
                      "missions: 'op' InitializeDate (the tutorial's end) or CheckMissionPanelIsReady (the mission "
                      "button's rule); answers the missions state",
                      {field::Text("op")});
  // These three roots come without a setter, unlike "farms"; missions are moved on through the
  // command above.
  StatePaths::AddRoot("missions", {MissionsState, nullptr});
  StatePaths::AddRoot("loginReward", {LoginRewardState, nullptr});
  StatePaths::AddRoot("freeChest", {FreeChestState, nullptr});
}
