/*
 * Puts the mission calendar, the login-reward ladder and the free chest into the play scene and
 * connects them to the HUD, the game controller and the island. BuildRetention finds the fish shop
 * and the chest's unlocking object by name among the lands' ground objects, so gc.lands must be
 * filled before it runs. The mission panel and the chest share the two flying-reward templates
 * defined here. A panel or building that is absent only drops the wiring that depends on it.
 */
#include "game/scenes/RetentionPrefabs.h"

#include "engine/core/Prefab.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameController.h"
#include "game/core/PoolManager.h"
#include "game/ranch/FlyingCoin.h"
#include "game/ranch/FlyingRockUI.h"
#include "game/ranch/Land.h"
#include "game/retention/FreeChest.h"
#include "game/retention/LoginReward.h"
#include "game/retention/MissionController.h"
#include "game/retention/MissionPanelUI.h"
#include "game/scenes/RanchPrefabs.h"
#include "game/scenes/TutorialPrefab.h"
#include "game/fishing/FishShop.h"
#include "game/ui/PlayCanvas.h"
#include "game/ui/panels/RetentionPanelLayout.h"
#include "game/ui/panels/ShopFrameLayout.h"

namespace {
using eng::GameObject;
using eng::Prefab;

// The function-local static is built on the first call and keeps one address afterwards, so the
// pool created below and the panels that hold the pointer refer to the same key.
const Prefab& FlyingCoinUI() {
  static const Prefab p{"FlyingCoinUI", [](GameObject& o) {
                          o.AddComponent<FlyingCoin>()->easeTypes = {eng::EaseType::InOutSine, eng::EaseType::OutQuad};
                        }};
  return p;
}
const Prefab& FlyingGemUI() {
  static const Prefab p{"FlyingRockUI", [](GameObject& o) {
                          o.AddComponent<FlyingRockUI>()->easeTypes = {eng::EaseType::InOutSine, eng::EaseType::OutQuad};
                        }};
  return p;
}
// A building of the layout by the start of its name ("FreeChestUnlock 20/20", "FishShop -40/20").
GameObject* FindOnGround(GameController& gc, const std::string& prefix) {
  // rfind with position 0 can match only at the start, so "FishShop" finds "FishShop -40/20" but
  // not "OldFishShop". The first match in land order wins, and null means no plot carries such a
  // building.
  for (auto& land : gc.lands) {
    if (!land) continue;
    for (auto& o : land->onGroundObj)
      if (o && o->name.rfind(prefix, 0) == 0) return o.get();
  }
  return nullptr;
}
}  // namespace

void BuildRetention(eng::World& w, eng::GameObject& island, GameController& gc, PlayCanvas& hud,
                    const nlohmann::json& tuning) {
  if (auto* pool = PoolManager::Instance())
    for (const Prefab* p : {&FlyingCoinUI(), &FlyingGemUI()}) pool->CreatePool(p, 0);

  auto* controllerObj = w.CreateObject("MissionController", &island.transform);
  auto* missions = controllerObj->AddComponent<MissionController>();

  if (MissionPanelUI* panel = BuildMissionPanel(hud)) {
    panel->missionController.Reset(missions);
    panel->flyingCoin = &FlyingCoinUI();
    panel->flyingGem = &FlyingGemUI();
  }
  if (LoginReward* login = BuildLoginRewardPanel(hud)) {
    login->gameController.Reset(&gc);
    login->flyingCoin3D = &RanchPrefabs::FlyCoin3D();
  }
  // The chest lives on the shop frame's chest page; a HUD without the frame gets a panel of its own.
  FreeChest* hosted = hud.shopChestPage ? BuildShopChestPage(hud) : BuildFreeChestPanel(hud);
  if (FreeChest* chest = hosted) {
    chest->flyingCoin = &FlyingCoinUI();
    // A missing section or key leaves the component's own defaults in place.
    if (tuning.is_object() && tuning.contains("FreeChest") && tuning["FreeChest"].is_object()) {
      const auto& t = tuning["FreeChest"];
      chest->rewardBaseCoin = t.value("rewardBaseCoin", chest->rewardBaseCoin);
      chest->rewardlevelCoin = t.value("rewardlevelCoin", chest->rewardlevelCoin);
    }
    if (GameObject* shop = FindOnGround(gc, "FishShop")) {
      chest->fishShop.Reset(shop);
      // The pointer the chest's reward shows while the shop's plot is closed; the shop's opening
      // takes it away.
      auto* pointer = w.CreateObject("FishShopIndicator", &island.transform);
      auto* lead = pointer->AddComponent<FishShopIndicator>();
      lead->rotateObj.Reset(AddGuideArrow(w, *pointer));
      // Taken once, here, so gc.player has to be set before BuildRetention is called.
      lead->player = gc.player;
      lead->fishShop.Reset(shop);
      pointer->SetActive(false);
      chest->fishShopIndicator.Reset(pointer);
      shop->AddComponent<FishShopCheckOpen>()->fishShopIndicator.Reset(pointer);
    }
    if (GameObject* unlocker = FindOnGround(gc, "FreeChestUnlock"))
      unlocker->AddComponent<UnlockFreeChestOnUnlock>()->freeChest.Reset(chest);
    // Sits on the HUD object rather than on the button, so it exists even when there is no shop
    // button; chestIcon is then left unassigned.
    auto* icon = hud.gameObject().AddComponent<ShopButtonUI>();
    icon->freeChest.Reset(chest);
    if (hud.shopButton) {
      icon->chestIcon = eng::ui::AddImage(*hud.shopButton, "chestIcon", {1, 0}, {10, -10}, {64, 64}, "chest_icon");
      icon->chestIcon->SetActive(false);
    }
  }
  // The panels cover the HUD's buttons, and the start-of-play overlay covers every panel, so a
  // panel opened at start shows after the first tap.
  for (const char* name : {"missionPanel", "loginRewardPanel", "freeChestPanel"})
    if (auto* panel = hud.canvas ? hud.canvas->Find(name) : nullptr) panel->SetAsLastSibling();
  // Must come after the loop: every call moves its panel to the end, so the last one called lies
  // on top.
  if (hud.touchPanel) hud.touchPanel->SetAsLastSibling();
}
