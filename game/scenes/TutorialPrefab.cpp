/*
 * Builds the tutorial guide and hands it its targets, found in a single pass over gc.lands. The
 * lands, their ground objects and their farms must therefore exist before BuildTutorialGuide runs;
 * a target that is not found stays unset. AddGuideArrow also serves the fish shop's pointer.
 */
#include "game/scenes/TutorialPrefab.h"

#include "engine/physics/Collider.h"
#include "engine/render/Renderable.h"
#include "game/core/GameController.h"
#include "game/player/Indicator.h"
#include "game/ranch/Barn.h"
#include "game/ranch/Farm.h"
#include "game/ranch/Land.h"
#include "game/scenes/SceneParts.h"

namespace {

// Where the marker stands on the shop plot: in front of the stall, inside the market's volume,
// so the walk that reaches it also starts the sale.
constexpr eng::Vec3 kMarkerOnShopPlot{0, 0, -1.5f};

void BuildShopMarker(eng::GameObject& o) {
  o.AddComponent<IndicatorShop>();
  auto* volume = o.AddComponent<eng::BoxCollider>(eng::Vec3{2.5f, 3, 2.5f});
  volume->isTrigger = true;
  // Raised by 1.5, half the height of 3, so that the volume stands on the plot's floor instead of
  // being half sunk in it.
  volume->center = {0, 1.5f, 0};
  scene::AddLook(o, scene::LookKind::ShopMarker, eng::Renderable::Shape::Ring, 0xffd23f, {2.4f, 0.1f, 2.4f}, {0, 0.05f, 0})
      ->castShadow = false;
}

const eng::Prefab& ShopMarker() {
  static const eng::Prefab marker{"IndicatorShop", BuildShopMarker};
  return marker;
}

}  // namespace

eng::GameObject* AddGuideArrow(eng::World& w, eng::GameObject& pointer) {
  auto* arrow = scene::Child(w, pointer, "rotateObj");
  scene::AddLook(*arrow, scene::LookKind::GuideArrow, eng::Renderable::Shape::Cone, 0xffb300, {0.9f, 1.6f, 0.9f})
      ->castShadow = false;
  return arrow;
}

void BuildTutorialGuide(eng::World& w, eng::GameObject& island, GameController& gc, eng::GameObject& player) {
  auto* o = w.CreateObject("Indicator", &island.transform);
  // The offset is added to the player's local position but applied under the island: a player at
  // (3, 0, 5) puts the guide at (3, 1, 7).
  o->transform.localPosition = player.transform.localPosition + eng::Vec3{0, 1, 2};
  auto* guide = o->AddComponent<Indicator>();
  guide->player.Reset(&player);
  guide->shopMarker = &ShopMarker();
  // Turned by the guide's horizontal angle the arrow points ahead.
  guide->rotateObj.Reset(AddGuideArrow(w, *o));
  for (auto& h : gc.lands) {
    Land* land = h.get();
    if (!land) continue;
    eng::GameObject& plot = land->gameObject();
    // Indices 0, 1 and 2 are the shop, first and second plots; other plots get no role here.
    // Should two plots share an index, the later one replaces the earlier.
    if (land->tutorialLandIndex == 0) {
      guide->firstLandShop.Reset(&plot);
      auto* at = scene::Child(w, plot, "shopTransform", kMarkerOnShopPlot);
      guide->shopTransform.Reset(at);
    } else if (land->tutorialLandIndex == 1) {
      guide->firstLand.Reset(&plot);
    } else if (land->tutorialLandIndex == 2) {
      guide->secondLand.Reset(&plot);
      for (auto& on : land->onGroundObj)
        if (on && on->GetComponent<Barn>()) guide->firstBarn.Reset(on.get());
    }
    // Checked on every plot whatever its index, since the farm's own flags decide which target it
    // becomes.
    if (Farm* farm = land->farm.get()) {
      if (farm->isFirstFarm) guide->firstFarm.Reset(&farm->gameObject());
      if (farm->isSecondFarm) guide->secondFarm.Reset(&farm->gameObject());
    }
  }
}
