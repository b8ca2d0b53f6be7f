/*
 * Adds the event content to a ranch that is already built: the event island with its pair of
 * portals, the monuments, the brick shop, the egg counters and the leaderboard. World parts hang
 * on plot buildings looked up by name through the controller's lands, so the lands, the camera
 * controller and the event island's arrival point must be on the controller before BuildEventParts
 * runs. A building, camera or panel that is not found leaves out only what depends on it. The
 * finished objects go back onto the controller as handles.
 */
#include "game/scenes/EventPrefabs.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Collider.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameController.h"
#include "game/event/EventVisual.h"
#include "game/player/CameraController.h"
#include "game/event/LoadEventEggCount.h"
#include "game/event/Portal.h"
#include "game/event/SpecialEventManager.h"
#include "game/event/bricks/BrickShop.h"
#include "game/event/leaderboard/LeaderboardManager.h"
#include "game/ranch/Land.h"
#include "game/seams/RemoteConfig.h"
#include "game/scenes/SceneParts.h"
#include "game/ui/PlayCanvas.h"
#include "game/scenes/RanchPrefabs.h"
#include "game/core/PoolManager.h"
#include "game/ranch/FlyingCoin.h"
#include "game/ui/BrickShopUI.h"
#include "game/ui/LeaderboardUI.h"
#include "game/ui/panels/BrickShopLayout.h"
#include "game/ui/panels/EventPanelLayout.h"
#include "game/ui/panels/LeaderboardLayout.h"

using nlohmann::json;
using scene::AddLook;
using scene::Child;
using scene::LookKind;
using Shape = eng::Renderable::Shape;

namespace {

constexpr float kEventIslandSize = 44;
constexpr uint32_t kPortalColor = 0x7e57c2;

eng::Vec3 Vec(const json& a, eng::Vec3 fallback) {
  // Takes the fallback as a whole unless the first three entries are numbers, so a half-filled
  // position is not mixed with default values; entries after the third are ignored.
  if (!a.is_array() || a.size() < 3 || !a[0].is_number() || !a[1].is_number() || !a[2].is_number()) return fallback;
  return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
}

// A building of the layout by its kind ("Portal 0/-40"), and its land.
eng::GameObject* FindBuilding(GameController& gc, const std::string& kind, Land** landOut = nullptr) {
  // Returns the first building whose name starts with the kind and a space: "Portal 0/-40" matches
  // "Portal", while a longer kind that merely begins with the same letters does not. `landOut` is
  // written only on a match, so callers should initialise it.
  for (auto& land : gc.lands) {
    if (!land) continue;
    for (auto& o : land->onGroundObj)
      if (o && o->name.rfind(kind + " ", 0) == 0) {
        if (landOut) *landOut = land.get();
        return o.get();
      }
  }
  return nullptr;
}

// The plot's building stays the land's to show with the plot; what stands on it is shown by its
// own rule, so the building itself is only a holder and draws nothing.
eng::GameObject* Holder(eng::GameObject* building) {
  // Passing null through lets callers wrap FindBuilding directly and test once.
  if (!building) return nullptr;
  if (auto* r = building->GetComponent<eng::Renderable>()) r->visible = false;
  return building;
}

// The volume travels with the portal because each portal of the pair is later given the other
// one's collider.
struct PortalParts {
  Portal* portal;
  eng::Collider* volume;
};

PortalParts BuildPortal(eng::World& w, eng::GameObject& parent, const std::string& name, eng::Vec3 local) {
  auto* o = Child(w, parent, name, local);
  AddLook(*o, LookKind::Portal, Shape::Ring, kPortalColor, {3.2f, 4, 0.6f}, {0, 2, 0}, "glow");
  auto* volume = o->AddComponent<eng::BoxCollider>(eng::Vec3{3, 3, 3});
  volume->isTrigger = true;
  volume->center = {0, 1.5f, 0};
  auto* effect = Child(w, *o, "effect");
  AddLook(*effect, LookKind::Ring, Shape::Ring, 0xd1b3ff, {4, 0.2f, 4}, {0, 0.1f, 0}, "glow");
  effect->SetActive(false);
  auto* portal = o->AddComponent<Portal>();
  portal->effect.Reset(effect);
  return {portal, volume};
}

void BuildEventIsland(eng::World& w, eng::GameObject& island, GameController& gc, const json& spec) {
  auto* root = Child(w, island, "EventIslandAndPortal", Vec(spec.value("position", json()), {0, 0, -160}));
  auto* ground = Child(w, *root, "ground");
  ground->layer = Layer(LayerIngame::Walkable);
  auto* grass = AddLook(*ground, LookKind::Island, Shape::Box, 0x8fd18a, {kEventIslandSize, 1, kEventIslandSize}, {0, -0.5f, 0}, "grass");
  ground->AddComponent<eng::BoxCollider>(eng::Vec3{kEventIslandSize, 1, kEventIslandSize})->center = {0, -0.5f, 0};

  // The two seasons' dress: a crowned slime on its plinth, or snowmen around a little fir.
  auto* king = Child(w, *root, "slimeKingDecoration", {0, 0, -10});
  AddLook(*king, LookKind::SlimeBoss, Shape::Blob, 0x9c6bff, {4, 3.4f, 4}, {0, 1.7f, 0}, "glossy slime_king");
  // Both decorations stand on the same spot, so they would overlap if shown together; EventVisual
  // gets them in separate lists.
  auto* snow = Child(w, *root, "noelDecoration", {0, 0, -10});
  for (float x : {-8.f, 8.f}) {
    auto* man = Child(w, *snow, "snowman", {x, 0, 0});
    AddLook(*man, LookKind::Plain, Shape::Sphere, 0xffffff, {2.2f, 2.2f, 2.2f}, {0, 1.1f, 0});
    auto* head = Child(w, *man, "head", {0, 2.6f, 0});
    AddLook(*head, LookKind::Plain, Shape::Sphere, 0xffffff, {1.4f, 1.4f, 1.4f});
  }
  auto* fir = Child(w, *snow, "fir", {0, 0, 0});
  AddLook(*fir, LookKind::ChristmasTree, Shape::Cone, 0x2e7d32, {3, 6, 3}, {0, 3, 0}, "christmastree");
  auto* visual = root->AddComponent<EventVisual>();
  visual->slimeKingObjects.emplace_back(king);
  visual->noelObjects.emplace_back(snow);
  visual->renderers.emplace_back(grass);
  visual->slimeKingColors = {0xa98be0};
  visual->noelColors = {0xeef6ff};

  const eng::Vec3 origin = root->transform.position();
  auto* back = Child(w, island, "homePortalTarget", Vec(spec.value("homePortalTarget", json()), {0, 0.5f, -34}));
  // The layout gives this position in the same frame as the island's own, but the portal becomes a
  // child of the island, so the island's position is taken off. With the fallbacks, z -145 minus
  // -160 gives 15, inside the ground's half size of 22.
  PortalParts home = BuildPortal(w, *root, "homePortal", Vec(spec.value("homePortal", json()), {0, 0.5f, -145}) - origin);
  home.portal->nextPortal.Reset(back);
  home.portal->nextIslandId = 0;
  gc.eventIslandAndPortal.Reset(root);

  // The portal on the home island stands on its plot once that is bought, and only while events run.
  eng::GameObject* plot = Holder(FindBuilding(gc, "Portal"));
  // Without a portal plot the island and its way home still exist, but there is no second portal
  // to link.
  if (!plot) return;
  PortalParts base = BuildPortal(w, *plot, "basePotal", {0, 0, 0});
  // Copies the controller's handle as it is now, so the arrival point has to be set before this
  // runs.
  base.portal->nextPortal = gc.eventIslandPlayerPos;
  base.portal->nextIslandId = 1;
  // The cross links wait until here because both volumes must exist first.
  base.portal->nextCollider.Reset(home.volume);
  home.portal->nextCollider.Reset(base.volume);
  gc.basePotal.Reset(&base.portal->gameObject());
}

// A screen coin of the statue's shower.
const eng::Prefab& SlimeKingCoin() {
  static const eng::Prefab p{"FlyingCoinSlimeKing", [](eng::GameObject& o) {
                               o.AddComponent<FlyingCoin>()->easeTypes = {eng::EaseType::InOutSine, eng::EaseType::OutQuad};
                             }};
  return p;
}

void BuildBrickShop(eng::World& w, GameController& gc, PlayCanvas& hud, const json& tuning) {
  // The door and the panel do not depend on each other: a layout without the building still gets
  // the panel. The building is not passed through Holder, so it keeps its own look.
  if (eng::GameObject* shop = FindBuilding(gc, "BrickShop")) {
    auto* door = shop->AddComponent<eng::BoxCollider>(eng::Vec3{6, 3, 6});
    door->isTrigger = true;
    door->center = {0, 1.5f, 0};
    shop->AddComponent<BrickShop>();
  }
  BrickShopUI* ui = BuildBrickShopPanel(hud);
  if (!ui) return;
  ui->coinTemplate = &SlimeKingCoin();
  ui->coin3DTemplate = &RanchPrefabs::FlyCoin3D();
  if (auto* pool = PoolManager::Instance()) pool->CreatePool(&SlimeKingCoin(), 0);
  // Calling `value` on JSON that is not an object throws, so tuning of another type is replaced by
  // an empty object and the defaults apply.
  const json t = tuning.is_object() ? tuning.value("BrickShopUI", json::object()) : json::object();
  // At least six coins fly: a tuned 3 becomes 6, while the default 25 stays.
  ui->flyingCoin3DCount = std::max(6, t.value("flyingCoin3DCount", 25));
  ui->giftCoins = t.value("giftCoins", 100000.f);
}

// A monument's camera shot: it stands on an arm of `pivot` and looks at the monument, so turning
// the pivot carries the camera round it.
void FrameMonument(eng::World& w, eng::Handle<eng::GameObject>& shot, eng::GameObject& pivot, eng::Vec3 arm, float lookHeight) {
  auto* cam = shot ? shot->GetComponent<eng::VirtualCamera>() : nullptr;
  if (!cam) return;
  // The arm turns with the pivot, while the look point lies on its vertical axis and stays put.
  // With an arm of {0, 8, -13}, half a turn brings the camera to z 13 at the same height, still
  // facing the monument.
  auto* stand = Child(w, pivot, "cameraArm", arm);
  auto* look = Child(w, pivot, "cameraLook", {0, lookHeight, 0});
  cam->follow.Reset(stand);
  cam->followOffset = {0, 0, 0};
  cam->lookAt.Reset(look);
}

void BuildMonumentSites(eng::World& w, GameController& gc) {
  if (eng::GameObject* site = Holder(FindBuilding(gc, "StatueSite"))) {
    auto* construction = Child(w, *site, "contruction");
    AddLook(*construction, LookKind::StatueSite, Shape::Box, 0xb8b2a6, {5, 1.2f, 5}, {0, 0.6f, 0}, "statuesite");
    auto* statue = Child(w, *site, "slimeKingStatue");
    AddLook(*statue, LookKind::SlimeBoss, Shape::Blob, 0xc9b037, {4.5f, 4, 4.5f}, {0, 2.6f, 0}, "glossy slime_king statue");
    auto* plinth = Child(w, *statue, "plinth");
    AddLook(*plinth, LookKind::Plain, Shape::Box, 0xd8d2c6, {5, 0.8f, 5}, {0, 0.4f, 0}, "stone");
    // The site starts with the construction showing and the statue hidden; the plinth is the
    // statue's child, so it appears together with it.
    statue->SetActive(false);
    // The sign beside it tells what the statue gives, once it stands.
    auto* near = Child(w, *site, "near");
    auto* nearVolume = near->AddComponent<eng::BoxCollider>(eng::Vec3{10, 3, 10});
    nearVolume->isTrigger = true;
    // In front of the statue, low enough to stay clear of the HUD's top row when the player stands near.
    auto* sign = Child(w, *site, "showInfo", {0, 5.6f, -3.5f});
    // The bonus is a fraction, so 0.2 reads as "+20%". Rounding keeps a product that lands just
    // under a whole number from losing a percent. The setting is read once, while the site is
    // built.
    const int bonus = int(std::lround(eng::Service<RemoteConfig>().SlimeKingBonus() * 100));
    AddLook(*sign, LookKind::Bubble, Shape::Label, 0xffffff, {4, 1, 0}, {}, "bubble")->text =
        "+" + std::to_string(bonus) + "% on every sale";
    sign->SetActive(false);
    auto* checker = near->AddComponent<CheckPlayerNearStatue>();
    checker->statue.Reset(statue);
    checker->showInfo.Reset(sign);
    gc.contruction.Reset(construction);
    gc.slimeKingStatue.Reset(statue);
    // The camera circles the statue as it rises; the statue itself stays put.
    auto* pivot = Child(w, *site, "statueCameraPivot");
    gc.vcam7Follower.Reset(pivot);
    if (CameraController* cams = gc.cameraController.get()) FrameMonument(w, cams->vcam7, *pivot, {0, 8, -13}, 2.5f);
  }
  Land* treeLand = nullptr;
  if (eng::GameObject* site = Holder(FindBuilding(gc, "ChristmasTree", &treeLand))) {
    auto* tree = Child(w, *site, "christmasTree");
    AddLook(*tree, LookKind::ChristmasTree, Shape::Cone, 0x2e7d32, {5, 9, 5}, {0, 4.5f, 0}, "christmastree");
    tree->SetActive(false);
    // A sibling of the tree rather than its child, so it can be switched on and off separately; at
    // 9.5 it sits just above the tree's height of 9.
    auto* sparkle = Child(w, *site, "christmasCoinParticle", {0, 9.5f, 0});
    AddLook(*sparkle, LookKind::Burst, Shape::Sphere, 0xffd54f, {1.5f, 1.5f, 1.5f}, {}, "glow");
    sparkle->SetActive(false);
    gc.christmasTree.Reset(tree);
    gc.christmasCoinParticle.Reset(sparkle);
    gc.christmasTreeLand.Reset(treeLand);
    auto* pivot = Child(w, *site, "treeCameraPivot");
    if (CameraController* cams = gc.cameraController.get()) FrameMonument(w, cams->vcam10, *pivot, {0, 9, -16}, 4.5f);
  }
}

// The count of each event kind's eggs on its hatch and egg buttons.
void BuildEggCounters(PlayCanvas& hud) {
  // The order carries meaning: the hatch four and the place four both run air, earth, fire, ice,
  // and the index modulo 4 picks the kind. Index 5, the earth place button, gives 12, the same as
  // index 1.
  PlayCanvas::W buttons[] = {hud.hatchAirEggButton,  hud.hatchEarthEggButton, hud.hatchFireEggButton, hud.hatchIceEggButton,
                             hud.placeAirEggButton,  hud.placeEarthEggButton, hud.placeFireEggButton, hud.placeIceEggButton};
  for (int i = 0; i < 8; ++i) {
    eng::ui::Widget* b = buttons[i].get();
    if (!b) continue;
    // The counters live together on the HUD object, not on the buttons, and reach their button
    // through `root`.
    auto* counter = hud.gameObject().AddComponent<LoadEventEggCount>();
    counter->slimeType = 11 + i % 4;
    counter->root = b;
    counter->picture = eng::ui::AddImage(*b, "eggPicture", {1, 0}, {-30, 30}, {70, 70}, counter->notEnoughEgg);
    counter->text = eng::ui::AddText(*counter->picture, "eggCount", {0.5f, 0.5f}, {0, 0}, {70, 70}, "0", 34);
  }
}

}  // namespace

void BuildEventParts(eng::World& w, eng::GameObject& island, GameController& gc, PlayCanvas& hud, const json& layout) {
  const json tuning = game::LoadContentAsset("Tuning");
  // A layout without these sections yields empty objects, so the island falls back to its built-in
  // positions.
  const json world = layout.value("world", json::object());
  BuildEventIsland(w, island, gc, world.value("eventIsland", json::object()));
  BuildMonumentSites(w, gc);
  BuildBrickShop(w, gc, hud, tuning);
  Child(w, island, "SpecialEventManager")->AddComponent<SpecialEventManager>();
  BuildEventPanel(hud);
  BuildEggCounters(hud);
  // Created before the two panels, since both are built with a reference to it.
  auto* board = Child(w, island, "LeaderboardManager")->AddComponent<LeaderboardManager>();
  BuildLeaderboardPanel(hud, *board);
  if (EventRankingRewardUI* ranking = BuildRankingPanel(hud, *board)) {
    ranking->flyingCoin3D = &RanchPrefabs::FlyCoin3D();
    ranking->gem = &RanchPrefabs::RockPlortOpenLand();
  }
}
