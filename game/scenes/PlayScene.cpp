#include "game/scenes/PlayScene.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/camera/CameraRig.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderable.h"
#include "engine/ui/Widgets.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/GameController.h"
#include "game/core/GameEnums.h"
#include "game/core/GameManager.h"
#include "game/player/AutoRecycle.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerCollision.h"
#include "game/player/PlayerController.h"
#include "game/ranch/CheckPlayerNearShop.h"
#include "game/ranch/Farm.h"
#include "game/ranch/Hatchery.h"
#include "game/ranch/Land.h"
#include "game/ranch/Shop.h"
#include "game/ranch/ToolShop.h"
#include "game/scenes/RanchPrefabs.h"
#include "game/ui/PlayCanvas.h"
#include "game/ui/PlayCanvasLayout.h"
#include "game/ui/panels/RewardPanelsLayout.h"
#include "game/ui/panels/MinigamePanelsLayout.h"
#include "game/scenes/MinigamePrefabs.h"
#include "game/ui/panels/SettingsPanelLayout.h"
#include "game/ui/ToolShopUI.h"
#include "game/scenes/BarnPrefabs.h"
#include "game/scenes/EventPrefabs.h"
#include "game/ui/AudioManager.h"
#include "game/scenes/FairyPrefab.h"
#include "game/scenes/FishingPrefab.h"
#include "game/scenes/MinimapPrefabs.h"
#include "game/scenes/RetentionPrefabs.h"
#include "game/scenes/RanchPrefabs.h"
#include "game/scenes/SceneParts.h"
#include "game/scenes/TutorialPrefab.h"

using nlohmann::json;

namespace {

// Side of a square plot in world units. Ground, purchase volume and outline are sized from it, but
// plot positions come from the layout, so a change here needs the layout respaced too.
constexpr float kPlotSize = 20;
// The purchase volume reaches this far past the plot's edge, so a player on the open
// neighbour can stand on it.
constexpr float kVolumeReach = 2;

using scene::Child;
using scene::Kinds;
using scene::AddLook;
using scene::LookKind;

// Anything but an array of three or more entries gives the fallback, including the null value
// callers pass for a missing key. Entries past the third are ignored; a string or null among the
// first three makes get throw.
eng::Vec3 Vec(const json& a, eng::Vec3 fallback = {}) {
  if (!a.is_array() || a.size() < 3) return fallback;
  return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
}

// A physics layer of its own: the market stalls' posts, which only the player meets.
constexpr int kStallPostLayer = 28;

// A market with its price sign that faces the camera while the player is near.
eng::GameObject* BuildMarket(eng::World& w, eng::GameObject& land, const std::string& name, const json& kinds) {
  auto* o = Child(w, land, name, {0, 0, 0});
  o->layer = Layer(LayerIngame::Shop);
  bool fish = name.rfind("FishShop", 0) == 0;
  const game::NamedLook look = game::BuildingLook(fish ? "FishShop" : "Market");
  AddLook(*o, look.kind, eng::Renderable::Shape::Box, look.color, {5, 3, 4}, {0, 1.5f, 2}, look.style);
  auto* volume = o->AddComponent<eng::BoxCollider>(eng::Vec3{6, 3, 6});
  volume->isTrigger = true;
  volume->center = {0, 1.5f, 0};
  // The stall's four posts stop the player (and only the player), as drawn at its corners.
  for (int other = 0; other < 32; ++other)
    eng::Physics::IgnoreLayerCollision(kStallPostLayer, other, other != Layer(LayerIngame::Player));
  for (float sx : {-1.f, 1.f})
    for (float sz : {-1.f, 1.f}) {
      auto* post = Child(w, *o, "Post", {sx * 2.35f, 1.5f, 2 + sz * 1.85f});
      post->layer = kStallPostLayer;
      post->AddComponent<eng::BoxCollider>(eng::Vec3{0.22f, 3, 0.22f});
    }
  auto* shop = o->AddComponent<Shop>();
  shop->slimeInfos = Kinds(kinds);
  auto* near = Child(w, *o, "near", {});
  auto* nearVolume = near->AddComponent<eng::BoxCollider>(eng::Vec3{10, 3, 10});
  nearVolume->isTrigger = true;
  auto* checker = near->AddComponent<CheckPlayerNearShop>();
  // One plort and its price per kind, side by side over the counter; the market writes them.
  auto* info = Child(w, *o, "showInfo", {0, 4, 0});
  const float gap = 1.9f, left = -0.5f * gap * static_cast<float>(shop->slimeInfos.size() - 1);
  for (size_t i = 0; i < shop->slimeInfos.size(); ++i) {
    const float x = left + gap * static_cast<float>(i);
    auto* icon = Child(w, *info, "plortImage" + std::to_string(i), {x, 0.75f, 0});
    AddLook(*icon, LookKind::Plort, eng::Renderable::Shape::Crystal, RanchPrefabs::KindColor(shop->slimeInfos[i].sId), {0.5f, 0.5f, 0.5f}, {}, "glossy");
    auto* label = Child(w, *info, "plortPrice" + std::to_string(i), {x, 0, 0});
    AddLook(*label, LookKind::PriceSign, eng::Renderable::Shape::Label, 0xffffff, {1.8f, 0.9f, 0}, {}, "bubble plort_price");
    shop->plortPriceObjects.emplace_back(label);
  }
  info->SetActive(false);
  checker->showInfo.Reset(info);
  return o;
}

Land* BuildPlot(eng::World& w, eng::GameObject& island, const json& plot, GameController& gc) {
  std::string id = plot.value("id", "");
  eng::Vec3 at{plot.value("x", 0.f), 0, plot.value("z", 0.f)};
  auto* o = w.CreateObject("Land " + id, &island.transform);
  o->transform.localPosition = at;
  GameManager* gm = GameManager::Instance();
  if (gm && gm->gameState == GameState::GenerateData) {
    // Only catalogue generation gives a plot a body: the plots' volumes must meet to find the
    // neighbours. At play time a plot needs nothing but its volumes.
    auto* body = o->AddComponent<eng::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
  }
  auto* land = o->AddComponent<Land>();
  land->basePrice = plot.value("basePrice", 0.f);
  land->baseRock = plot.value("baseRock", 0);
  land->tutorialLandIndex = plot.value("tutorialLandIndex", -1);
  SpecialLandFromName(plot.value("specialLand", "None"), land->specialLand);

  auto* ground = Child(w, *o, "ground");
  ground->layer = Layer(LayerIngame::Walkable);
  AddLook(*ground, LookKind::Island, eng::Renderable::Shape::Box, 0x6cc24a, {kPlotSize, 1, kPlotSize}, {0, -0.5f, 0}, "grass");
  ground->AddComponent<eng::BoxCollider>(eng::Vec3{kPlotSize, 1, kPlotSize})->center = {0, -0.5f, 0};
  land->groundObj.Reset(ground);

  auto* volume = Child(w, *o, "landCollider");
  volume->layer = Layer(LayerIngame::Land);
  auto* box = volume->AddComponent<eng::BoxCollider>(eng::Vec3{kPlotSize + 2 * kVolumeReach, 4, kPlotSize + 2 * kVolumeReach});
  box->isTrigger = true;
  box->center = {0, 1, 0};
  land->landCollider.Reset(volume);

  auto* sign = Child(w, *o, "sign", {0, 2, 0});
  AddLook(*sign, LookKind::PriceSign, eng::Renderable::Shape::Label, 0xffd54f, {4, 1.5f, 0}, {}, "price");
  // The plot for sale shows its edge while its sign does.
  auto* outline = Child(w, *sign, "outline", {0, -1.95f, 0});
  AddLook(*outline, LookKind::PlotOutline, eng::Renderable::Shape::Plane, 0xfff3c4, {kPlotSize - 0.6f, 0, kPlotSize - 0.6f}, {}, "plot_outline")->castShadow = false;
  land->coinImage.Reset(Child(w, *sign, "coinImage"));
  land->rockImage.Reset(Child(w, *sign, "rockImage"));
  land->textObj.Reset(sign);

  if (plot.contains("farm")) {
    const json& f = plot["farm"];
    RanchPrefabs::CorralSpec spec{f.value("slimeType", 0), f.value("isFirstFarm", false), f.value("isSecondFarm", false)};
    if (Farm* farm = RanchPrefabs::BuildCorral(w, &o->transform, o->transform.position(), spec)) {
      farm->gameObject().name = "Farm " + id;
      land->farm.Reset(farm);
      land->onGroundObj.push_back(&farm->gameObject());
    }
  }
  if (plot.contains("shop")) {
    std::string kind = plot.value("building", "Market") == "FishShop" ? "FishShop" : "Market";
    land->onGroundObj.push_back(BuildMarket(w, *o, kind + " " + id, plot["shop"].value("slimeInfos", json::array())));
  }
  std::string building = plot.value("building", "");
  if (building == "ToolShop") {
    auto* t = Child(w, *o, "ToolShop " + id);
    const game::NamedLook look = game::BuildingLook("ToolShop");
    AddLook(*t, look.kind, eng::Renderable::Shape::Box, look.color, {5, 4, 4}, {0, 2, 3}, look.style);
    auto* door = t->AddComponent<eng::BoxCollider>(eng::Vec3{4, 3, 3});
    door->isTrigger = true;
    door->center = {0, 1.5f, 0};
    t->AddComponent<ToolShop>();
    land->onGroundObj.push_back(t);
  } else if (!building.empty() && building != "FishShop") {
    auto* b = Child(w, *o, building + " " + id);
    const game::NamedLook look = game::BuildingLook(building);
    AddLook(*b, look.kind, eng::Renderable::Shape::Box, look.color, {5, 4, 5}, {0, 2, 0}, look.style);
    land->onGroundObj.push_back(b);
  }
  if (plot.contains("barn")) land->onGroundObj.push_back(BarnPrefabs::BuildBarn(w, *o, "Barn " + id, plot["barn"]));
  for (auto& extra : plot.value("onGround", json::array())) {
    auto* e = Child(w, *o, extra.get<std::string>() + " " + id, {-6, 0, -6});
    const game::NamedLook look = game::BuildingLook(extra.get<std::string>());
    AddLook(*e, look.kind, eng::Renderable::Shape::Box, look.color, {2, 1, 2}, {0, 0.5f, 0}, look.style);
    land->onGroundObj.push_back(e);
  }
  if (plot.contains("miniGameSlime")) {
    std::string kind = plot["miniGameSlime"].get<std::string>();
    eng::GameObject* s = BuildMinigameSlime(w, *o, kind, id, gc);
    if (!s) {
      s = Child(w, *o, kind + " " + id);
      const game::NamedLook look = game::MinigameSlimeLook(kind);
      AddLook(*s, look.kind, eng::Renderable::Shape::Blob, look.color, {2.5f, 2, 2.5f}, {0, 1, 0}, "glossy " + look.style);
      s->SetActive(false);
    }
    land->miniGameSlime.Reset(s);
  }
  gc.lands.emplace_back(land);
  return land;
}

eng::GameObject* BuildPlayer(eng::World& w, eng::GameObject& island, eng::Vec3 at) {
  auto* o = w.CreateObject("Player", &island.transform);
  o->layer = Layer(LayerIngame::Player);
  o->transform.localPosition = at;
  o->AddComponent<eng::Rigidbody>();
  o->AddComponent<eng::SphereCollider>(0.5f);
  // Slimes meet a column as tall as the biggest of them instead of the round body: against the
  // sphere a grown slime was lifted and rode on the player's head, drawn through its body. It
  // reaches well below the feet, so a slime appearing inside it (an egg hatched where the player
  // stands) always leaves through a side: through the bottom it went under the player, who then
  // stood on it.
  RanchPrefabs::MakeSlimeOnlyLayer();
  eng::Physics::IgnoreLayerCollision(Layer(LayerIngame::Player), Layer(LayerIngame::Slime));
  auto* room = w.CreateObject("SlimeRoom", &o->transform);
  room->layer = RanchPrefabs::kSlimeOnlyLayer;
  room->AddComponent<eng::BoxCollider>(eng::Vec3(0.9f, 5.2f, 0.9f))->center = {0, 0.1f, 0};
  o->AddComponent<PlayerCollision>();
  auto* pc = o->AddComponent<PlayerController>();
  pc->platformLayerMask = LayerMask(LayerIngame::Walkable);
  // The probes keep world axes while the player turns, so they ride on a follower.
  auto* probes = w.CreateObject("PlayerProbes", &island.transform);
  probes->transform.localPosition = at;
  probes->AddComponent<FollowPlayer>()->player.Reset(o);
  constexpr float kProbe = 0.8f;
  pc->checkLeft.Reset(Child(w, *probes, "checkLeft", {-kProbe, 0, 0}));
  pc->checkRight.Reset(Child(w, *probes, "checkRight", {kProbe, 0, 0}));
  pc->checkForward.Reset(Child(w, *probes, "checkForward", {0, 0, kProbe}));
  pc->checkBackward.Reset(Child(w, *probes, "checkBackward", {0, 0, -kProbe}));
  return o;
}

CameraController* BuildCameras(eng::World& w, eng::GameObject& island, eng::GameObject& player, eng::GameObject& followEgg) {
  auto* main = w.CreateObject("Main Camera", &island.transform);
  w.cameras().SetOutputObject(main);
  auto* cams = w.CreateObject("Cameras", &island.transform);
  auto* cc = cams->AddComponent<CameraController>();
  struct Shot {
    const char* name;
    eng::Handle<eng::GameObject>* slot;
    eng::GameObject* target;
    eng::Vec3 offset;
  };
  // The walking shot frames a point led ahead of the player (and toward a plot being paid for).
  auto* leadPoint = w.CreateObject("CameraLead", &island.transform);
  leadPoint->transform.SetPosition(player.transform.position());
  auto* lead = leadPoint->AddComponent<CameraLead>();
  lead->player.Reset(player.GetComponent<PlayerController>());
  lead->collision.Reset(player.GetComponent<PlayerCollision>());
  // The bunny shot looks at its face from in front and high enough to hold its cloud in frame.
  auto* bunnyView = w.CreateObject("BunnyView", &followEgg.transform);
  bunnyView->transform.localPosition = {0, 2.6f, 0};
  Shot shots[] = {
      {"vcam1", &cc->vcam1, leadPoint, cc->baseOffset},   {"vcam2", &cc->vcam2, &followEgg, {0, 7, -8}},
      {"vcam3", &cc->vcam3, &player, {0, 8, -9}},       {"vcam4", &cc->vcam4, &player, {0, 22, -16}},
      {"vcam5_1", &cc->vcam5_1, &player, {-6, 6, -6}},  {"vcam5_2", &cc->vcam5_2, &player, {-8, -1, 0}},
      {"vcam6", &cc->vcam6, &followEgg, {0, 3, -7}},    {"vcam7", &cc->vcam7, &followEgg, {0, 8, -12}},
      {"vcam8", &cc->vcam8, &followEgg, {0, 10, -12}},  {"vcam9", &cc->vcam9, bunnyView, {0, 3.4f, 12}},
      {"vcam10", &cc->vcam10, &followEgg, {0, 9, -13}},
  };
  for (auto& s : shots) {
    auto* o = w.CreateObject(s.name, &cams->transform);
    auto* v = o->AddComponent<eng::VirtualCamera>();
    v->follow.Reset(s.target);
    v->lookAt.Reset(s.target);
    v->followOffset = s.offset;
    s.slot->Reset(o);
    if (std::string(s.name) != "vcam1") o->SetActive(false);
  }
  for (const char* fx : {"waterFilter", "underWater"}) {
    auto* o = w.CreateObject(fx, &cams->transform);
    o->SetActive(false);
    (std::string(fx) == "waterFilter" ? cc->waterFilter : cc->underWater).Reset(o);
  }
  // The firefly gun rides under the main camera and shows only while the firefly minigame shoots.
  auto* gun = w.CreateObject("fireflyGun", &main->transform);
  gun->transform.localPosition = {0.6f, -0.5f, 1.2f};
  AddLook(*gun, LookKind::Plain, eng::Renderable::Shape::Box, 0xff8a1c, {0.3f, 0.3f, 0.9f});
  auto* muzzle = w.CreateObject("gunSpawner", &gun->transform);
  muzzle->transform.localPosition = {0, 0, 0.6f};
  gun->SetActive(false);
  cc->gun.Reset(gun);
  cc->gunSpawner.Reset(muzzle);
  auto* zoom = cams->AddComponent<ZoomCamera>();
  zoom->freecamTransposer.Reset(cc);
  return cc;
}

}  // namespace

// Uses the stored island layout. The overload below takes the layout as an argument, so a caller
// can build the same scene from another one.
void BuildPlayScene(eng::World& w) { BuildPlayScene(w, game::LoadContentAsset("IslandLayout")); }

void BuildPlayScene(eng::World& w, const json& layout) {
  const json tuning = game::LoadContentAsset("Tuning");
  const json world = layout.value("world", json::object());

  // Everything is built inactive and woken at once, so every component sees its scene values
  // (and every other object) when it wakes.
  // The player steps over the corral fences, which only keep slimes and plorts in.
  eng::Physics::IgnoreLayerCollision(Layer(LayerIngame::Player), Layer(LayerIngame::FarmWall));
  // Carrots leave the gun beside the body and are not knocked off their path by it.
  eng::Physics::IgnoreLayerCollision(Layer(LayerIngame::Player), Layer(LayerIngame::Carrot));
  // Broad-phase cells of 8 units: the pens crowd small things (carrots, plorts, slimes) among
  // plates and fences, and coarser cells find the same pairs with fewer lookups (the busy
  // ranch's frame 8 % fewer instructions than at the engine's 2).
  w.physics().SetCellSize(8);
  auto* island = w.CreateObject("Island");
  island->SetActive(false);

  auto* gcObj = w.CreateObject("GameController", &island->transform);
  auto* gc = gcObj->AddComponent<GameController>();
  gcObj->AddComponent<Hatchery>();
  if (tuning.is_object()) gc->ApplyTuning(tuning);
  RanchPrefabs::AttachTemplates(*gc);
  AttachMinigameTemplates(*gc);

  auto* followEgg = w.CreateObject("FollowEgg", &island->transform);
  auto* basePos = w.CreateObject("basePlayerPos", &island->transform);
  basePos->transform.localPosition = Vec(world.value("basePlayerPos", json()), {0, 0.5f, 0});
  auto* eventPos = w.CreateObject("eventIslandPlayerPos", &island->transform);
  eventPos->transform.localPosition =
      Vec(world.value("eventIsland", json::object()).value("playerPos", json()), {0, 0.5f, -150});

  for (auto& plot : layout.value("plots", json::array())) BuildPlot(w, *island, plot, *gc);

  auto* player = BuildPlayer(w, *island, basePos->transform.localPosition);
  CameraController* cams = BuildCameras(w, *island, *player, *followEgg);

  auto* hudObj = w.CreateObject("PlayCanvas", &island->transform);
  PlayCanvas* hud = BuildPlayCanvas(w, *hudObj);
  if (tuning.is_object() && tuning.contains("ToolShopUI")) {
    const json& t = tuning["ToolShopUI"];
    hud->toolShopUI->baseCoinToUpLevel = t.value("baseCoinToUpLevel", 3000.f);
    hud->toolShopUI->luckPerLevel = t.value("luckPerLevel", 5.f);
  }
  auto* pc = player->GetComponent<PlayerController>();
  pc->joystick = dynamic_cast<eng::ui::Joystick*>(hud->joystickWidget.get());
  auto* collision = player->GetComponent<PlayerCollision>();

  gc->playCanvas.Reset(hud);
  gc->playerController.Reset(pc);
  gc->playerCollision.Reset(collision);
  gc->cameraController.Reset(cams);
  gc->player.Reset(player);
  gc->basePlayerPos.Reset(basePos);
  gc->eventIslandPlayerPos.Reset(eventPos);
  gc->followEgg.Reset(followEgg);
  BarnPrefabs::InstallBarns(w, *island, *gc, *hudObj);
  BuildFairy(w, *island, *gc, *player);
  BuildMinimap(w, *island, *gc, *player, *hudObj);
  BuildRewardPanels(w, *hud, *gc, *island);
  BuildMinigamePanels(w, *hud, *gc);
  BuildTutorialGuide(w, *island, *gc, *player);
  BuildRetention(w, *island, *gc, *hud, tuning);
  BuildSettingsPanels(*hud, game::LoadContentAsset("SettingsData"));
  BuildFishingSpot(w, *island, *gc, *hud, world.value("bridge", json::object()));
  BuildEventParts(w, *island, *gc, *hud, layout);
  // The event island's market buys the event kinds' plorts, away from the ranch's markets so a
  // walk to sell never takes the plorts kept for bricks.
  if (const json m = world.value("eventIsland", json::object()).value("market", json()); m.is_object() && gc->eventIslandAndPortal) {
    auto* market = BuildMarket(w, *gc->eventIslandAndPortal, "Market EventIsland", m.value("slimeInfos", json::array()));
    market->transform.localPosition = Vec(m.value("position", json()), {12, 0, 0});
  }
  // The HUD icons that flying plorts, rock and coins aim at.
  for (size_t i = 0; i < size_t(kSlimeKinds); ++i)
    if (hud->plortImage[i]) gc->plortImages[i] = hud->plortImage[i]->ScreenRect().Center();
  if (hud->rockImage) gc->rockImage = hud->rockImage->ScreenRect().Center();
  if (hud->coinText) gc->coinImage = hud->coinText->ScreenRect().Center();

  island->SetActive(true);
  // The ranch's own music again, after the boss fight's.
  if (auto* audio = AudioManager::Existing()) audio->PlayMusic(audio->music);
  // The designers' generation mode stays in force: it is what keeps the save loop off.
  if (auto* gm = GameManager::Instance(); gm && gm->gameState != GameState::GenerateData)
    gm->gameState = GameState::ReadyPlay;
}
