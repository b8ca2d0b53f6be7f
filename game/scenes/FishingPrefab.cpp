/*
 * Assembles the fishing spot from the layout's JSON and wires its parts together. Positions are
 * read first, then the bridge, the school, the hook, the line and the panel are made in that
 * order, because each later part is handed references to earlier ones. The bridge ends up holding
 * the flock, hook, line and panel; the hook holds the flock and the panel, and the flock holds the
 * panel. Most gameplay numbers pass through Tune with the component's own default as the fallback,
 * so an untuned field keeps its value.
 */
#include "game/scenes/FishingPrefab.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "game/core/GameController.h"
#include "game/core/GameEnums.h"
#include "game/fishing/Bridge.h"
#include "game/fishing/FishShop.h"
#include "game/fishing/FishingLine.h"
#include "game/fishing/FishingPanel.h"
#include "game/fishing/Flock.h"
#include "game/fishing/FlockUnit.h"
#include "game/fishing/Hook.h"
#include "game/player/CameraController.h"
#include "game/ranch/Land.h"
#include "game/scenes/RanchPrefabs.h"
#include "game/scenes/SceneParts.h"
#include "game/ui/PlayCanvas.h"
#include "game/ui/panels/FishingPanelLayout.h"

using eng::GameObject;
using eng::Renderable;
using eng::Vec3;
using nlohmann::json;
using scene::AddLook;
using scene::Child;
using scene::LookKind;

namespace {

// Reads a point as all or nothing: a missing key, fewer than three entries or a non-number among
// the first three gives the whole fallback. So [-50, "0", 10] does not keep its -50. Entries after
// the third are ignored.
Vec3 At(const json& o, const char* key, Vec3 fallback) {
  const json& a = o.is_object() ? o.value(key, json()) : json();
  if (!a.is_array() || a.size() < 3 || !a[0].is_number() || !a[1].is_number() || !a[2].is_number()) return fallback;
  return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
}

float Tune(const char* cls, const char* field, float fallback) { return RanchPrefabs::Tune(cls, field, fallback); }

// Takes a world position, as the layout's coordinates are, and sets it after parenting so that the
// parent's own placement is accounted for. Child, by contrast, is given offsets local to the
// parent.
GameObject* PlaceAt(eng::World& w, GameObject& parent, const std::string& name, Vec3 world) {
  auto* o = w.CreateObject(name, &parent.transform);
  o->transform.SetPosition(world);
  return o;
}

// Deck and posts are ground the player walks on and rock the fish steer around.
void BuildDeck(eng::World& w, GameObject& bridge, float length) {
  // The bridge's origin is its foot and the deck runs towards negative x: a length of 14 is
  // centred at -7 and ends at -14. The planks and the thicker collider are both shifted down by
  // half their height, so their tops meet at y = 0 and the player stands on the visible surface.
  auto* deck = Child(w, bridge, "deck", {-length / 2, 0, 0});
  deck->layer = Layer(LayerIngame::Walkable);
  AddLook(*deck, LookKind::Bridge, Renderable::Shape::Box, 0x9a6b3f, {length, 0.4f, 3}, {0, -0.2f, 0}, "planks");
  deck->AddComponent<eng::BoxCollider>(Vec3{length, 1, 3})->center = {0, -0.5f, 0};
  // Posts stand in pairs every 4 units, starting 1.5 from the foot. A length of 14 gives x = 1.5,
  // 5.5, 9.5 and 13.5, so eight posts.
  for (float x = 1.5f; x < length; x += 4)
    for (float z : {-1.3f, 1.3f}) {
      auto* post = Child(w, bridge, "post", {-x, -2, z});
      post->layer = Layer(LayerIngame::Walkable);
      AddLook(*post, LookKind::Bridge, Renderable::Shape::Cylinder, 0x6b4a2b, {0.35f, 4.4f, 0.35f}, {}, "post");
      post->AddComponent<eng::BoxCollider>(Vec3{0.35f, 4, 0.35f});
    }
}

// Returns an inactive hook with its own visuals attached. Its flock and panel are still unset, and
// BuildFishingSpot fills them in.
Hook* BuildHook(eng::World& w, GameObject& island) {
  auto* o = w.CreateObject("Hook", &island.transform);
  o->layer = Layer(LayerIngame::Hook);
  auto* hook = o->AddComponent<Hook>();
  hook->maxLose = Tune("Hook", "maxLose", hook->maxLose);
  hook->percentGain = Tune("Hook", "percentGain", hook->percentGain);
  hook->delayGoDownTime = Tune("Hook", "delayGoDownTime", hook->delayGoDownTime);
  hook->waterHeight = Tune("Hook", "waterHeight", hook->waterHeight);
  hook->hookDeepest = Tune("Hook", "hookDeepest", hook->hookDeepest);
  hook->maxX = Tune("Hook", "maxX", hook->maxX);
  hook->maxZ = Tune("Hook", "maxZ", hook->maxZ);
  hook->moveTime = Tune("Hook", "moveTime", hook->moveTime);
  auto* visible = Child(w, *o, "mocCau");
  AddLook(*visible, LookKind::Hook, Renderable::Shape::Sphere, 0xe53935, {0.22f, 0.22f, 0.22f});
  hook->mocCau.Reset(visible);
  hook->fishBittenPos.Reset(Child(w, *o, "fishBittenPos", {0, -0.25f, 0}));
  auto* trail = Child(w, *o, "bubbleTrail", {0, 0.2f, 0});
  AddLook(*trail, LookKind::Bubbles, Renderable::Shape::Sphere, 0xdff6ff, {0.5f, 1.2f, 0.5f}, {0, 0.6f, 0}, "rising");
  // The bubbles and the splash are switched separately from the hook, so showing the hook does not
  // start either effect.
  trail->SetActive(false);
  hook->bubbleTrail.Reset(trail);
  auto* splash = Child(w, *o, "fishOut");
  AddLook(*splash, LookKind::Burst, Renderable::Shape::Ring, 0xffffff, {1.6f, 0.1f, 1.6f});
  splash->SetActive(false);
  hook->fishOut.Reset(splash);
  o->SetActive(false);
  return hook;
}

// Makes the school around a world position: the obstacles, the swimming fish and the surface
// decoration, all children of one flock object. The caller still has to set the panel and the
// plort.
Flock* BuildSchool(eng::World& w, GameObject& island, const json& bridge, Vec3 centre) {
  auto* o = PlaceAt(w, island, "Flock", centre);
  o->layer = Layer(LayerIngame::Water);
  auto* flock = o->AddComponent<Flock>();
  flock->_minSpeed = Tune("Flock", "minSpeed", flock->_minSpeed);
  flock->_maxSpeed = Tune("Flock", "maxSpeed", flock->_maxSpeed);
  flock->_cohesionDistance = Tune("Flock", "cohesionDistance", flock->_cohesionDistance);
  flock->_avoidanceDistance = Tune("Flock", "avoidanceDistance", flock->_avoidanceDistance);
  flock->_aligementDistance = Tune("Flock", "aligementDistance", flock->_aligementDistance);
  flock->_obstacleDistance = Tune("Flock", "obstacleDistance", flock->_obstacleDistance);
  flock->_boundsDistance = Tune("Flock", "boundsDistance", flock->_boundsDistance);
  flock->_cohesionWeight = Tune("Flock", "cohesionWeight", flock->_cohesionWeight);
  flock->_avoidanceWeight = Tune("Flock", "avoidanceWeight", flock->_avoidanceWeight);
  flock->_aligementWeight = Tune("Flock", "aligementWeight", flock->_aligementWeight);
  flock->_boundsWeight = Tune("Flock", "boundsWeight", flock->_boundsWeight);
  flock->_obstacleWeight = Tune("Flock", "obstacleWeight", flock->_obstacleWeight);
  flock->spawnBounds = {Tune("Flock", "spawnX", flock->spawnBounds.x), Tune("Flock", "spawnY", flock->spawnBounds.y),
                        Tune("Flock", "spawnZ", flock->spawnBounds.z)};

  // Two rocks on the bottom that the fish swim around.
  const uint32_t rock = LayerMask(LayerIngame::Walkable);
  // Each pair is a local position and a radius. The look is sized from the same radius as the
  // collider, so 0.7 gives a rock 1.4 wide. The layer must stay in step with the mask above, since
  // that mask is what the fish test for obstacles.
  for (auto [local, r] : {std::pair{Vec3{-1.4f, -0.7f, 1.1f}, 0.7f}, std::pair{Vec3{1.3f, -0.9f, -1.2f}, 0.55f}}) {
    auto* reef = Child(w, *o, "reef", local);
    reef->layer = Layer(LayerIngame::Walkable);
    AddLook(*reef, LookKind::Reef, Renderable::Shape::Crystal, 0x7d8a8f, {2 * r, 1.6f * r, 2 * r});
    reef->AddComponent<eng::SphereCollider>(r);
  }

  const float fov = Tune("FlockUnit", "FOVAngle", 70), smooth = Tune("FlockUnit", "smoothDamp", 0.5f);
  // Candidate directions for getting round an obstacle, the same list for each fish. They are not
  // unit vectors: {1, 0, 1} has a length of about 1.41.
  const std::vector<Vec3> escapes = {{1, 0, 1}, {-1, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 1}, {0, -1, 1}, {0, 0, -1}};
  // One kind per fish, in order; a kind may appear more than once, as 4 and 8 do in the default.
  json kinds = bridge.value("flockKinds", json::array({4, 9, 4, 8, 8, 10}));
  auto infos = scene::Kinds(kinds);
  for (int i = 0; i < Flock::kUnits; ++i) {
    auto* f = Child(w, *o, "Fish" + std::to_string(i));
    auto* unit = f->AddComponent<FlockUnit>();
    unit->FOVAngle = fov;
    unit->smoothDamp = smooth;
    unit->obstacleMask = rock;
    unit->directionsToCheckWhenAvoidingObstacles = escapes;
    // A list shorter than the school leaves the remaining fish with their default info, and
    // surplus entries are ignored. This has to come before the look, whose colour is taken from
    // the kind's id.
    if (size_t(i) < infos.size()) unit->slimeInfo = infos[size_t(i)];
    AddLook(*f, LookKind::Fish, Renderable::Shape::Capsule, RanchPrefabs::KindColor(unit->slimeInfo.sId), {0.26f, 0.3f, 0.7f});
    flock->allUnits.emplace_back(unit);
  }

  // Between visits: shadows of fish and bubbles just under the surface, and rings where they rise.
  const float surface = Tune("Flock", "surfaceY", -0.6f) - centre.y;
  auto* decor = Child(w, *o, "surface", {0, surface, 0});
  auto* school = Child(w, *decor, "schoolOfFish", {0, -0.2f, 0});
  for (int i = 0; i < 5; ++i) {
    // Lays the five shadows out in rows of three, each a little lower and turned 40 degrees
    // further than the last. For i = 4 the column is 1 and the row is 1, which gives x = 0, y =
    // -0.2, z = 0.7 and a turn of 160 degrees.
    auto* shadow = Child(w, *school, "shadow", {float(i % 3) * 0.9f - 0.9f, -0.05f * float(i), float(i / 3) * 1.1f - 0.4f});
    shadow->transform.localRotation = eng::Quat::Euler(0, 40.f * float(i), 0);
    AddLook(*shadow, LookKind::FishShadow, Renderable::Shape::Capsule, 0x1d4e63, {0.3f, 0.1f, 0.8f})->castShadow = false;
  }
  flock->schoolOfFish.Reset(school);
  auto* bubbles = Child(w, *decor, "bubbleSurface");
  AddLook(*bubbles, LookKind::Bubbles, Renderable::Shape::Sphere, 0xdff6ff, {2.2f, 0.3f, 2.2f}, {}, "surface");
  flock->bubbleSurface.Reset(bubbles);
  auto* rings = Child(w, *decor, "fishCooldown", {0, 0.05f, 0});
  AddLook(*rings, LookKind::Ring, Renderable::Shape::Ring, 0xe6fbff, {2.6f, 0.05f, 2.6f})->castShadow = false;
  flock->fishCooldown.Reset(rings);
  // Stays empty only until BuildFishingSpot copies the controller's open-land plort into it.
  flock->rockPlort = nullptr;
  return flock;
}

}  // namespace

// The controller's lands, camera controller and open-land plort are read during this call, so they
// must be in place beforehand; a land added later gets no shop component from here.
void BuildFishingSpot(eng::World& w, GameObject& island, GameController& gc, PlayCanvas& hud, const json& spec) {
  const Vec3 at = At(spec, "position", {-50, 0, 10});
  // The defaults are chained: a bridge at {-50, 0, 10} puts the hook target at {-71, -2.6, 10} and
  // the school at {-71, -3.2, 10}. Changing only the position therefore moves all three, while a
  // given hookTarget still carries the default school centre with it.
  const Vec3 target = At(spec, "hookTarget", at + Vec3{-21, -2.6f, 0});
  const Vec3 centre = At(spec, "schoolCentre", target + Vec3{0, -0.6f, 0});
  const float length = spec.is_object() ? spec.value("length", 14.f) : 14.f;

  auto* o = PlaceAt(w, island, "Bridge", at);
  auto* bridge = o->AddComponent<Bridge>();
  bridge->minDelay = Tune("Bridge", "minDelay", bridge->minDelay);
  bridge->maxDelay = Tune("Bridge", "maxDelay", bridge->maxDelay);
  bridge->christmasRefillTime = Tune("Bridge", "christmasRefillTime", bridge->christmasRefillTime);
  bridge->fishingDirection = At(spec, "fishingDirection", {0, 270, 0});
  BuildDeck(w, *o, length);
  auto* volume = o->AddComponent<eng::BoxCollider>(Vec3{length, 3, 3.4f});
  // This box stands on top of the deck, from y = 0 to 3, and must be a trigger: as a solid
  // collider it would block the way onto the bridge.
  volume->isTrigger = true;
  volume->center = {-length / 2, 1.5f, 0};
  // By default the player fishes 1.5 units short of the far end: with the default position and
  // length that is x = -50 - 14 + 1.5 = -62.5.
  bridge->fishingPosition.Reset(PlaceAt(w, *o, "fishingPosition", At(spec, "fishingPosition", at + Vec3{-length + 1.5f, 0.5f, 0})));
  bridge->hookTarget.Reset(PlaceAt(w, *o, "hookTarget", target));

  // The sign at the bridge's foot, over the player's head as it steps on.
  auto* sign = Child(w, *o, "cooldownImage", {-2.5f, 3.2f, 0});
  auto* text = Child(w, *sign, "cooldownText");
  AddLook(*text, LookKind::Bubble, Renderable::Shape::Label, 0xffffff, {3.2f, 1.1f, 0}, {}, "bubble fishing_sign")->text = "Find Fish Shop";
  bridge->cooldownImage.Reset(sign);
  bridge->cooldownText.Reset(text);

  // Uses the same tuned water height as the school's decoration, so both move together when it is
  // changed. Only x and z come from the hook target, which itself lies under water.
  auto* bubble = PlaceAt(w, *o, "bubble", {target.x, Tune("Flock", "surfaceY", -0.6f), target.z});
  AddLook(*bubble, LookKind::Bubbles, Renderable::Shape::Sphere, 0xffffff, {1.6f, 0.25f, 1.6f}, {}, "surface");
  bubble->SetActive(false);
  bridge->bubble.Reset(bubble);

  // Back from the water to the rod: entry 0 is the hook's place at the catch.
  bridge->movePathPoints.emplace_back(PlaceAt(w, *o, "movePath0", target));
  for (const json& p : spec.value("movePath", json::array({json::array({-66.5, 1.8, 10}), json::array({-63.8, 3.2, 10})}))) {
    // The wrapper object lets At check a bare array. A malformed entry becomes a point at the
    // bridge's position instead of being dropped, so the later points keep their indices.
    json holder{{"p", p}};
    bridge->movePathPoints.emplace_back(PlaceAt(w, *o, "movePath" + std::to_string(bridge->movePathPoints.size()), At(holder, "p", at)));
  }

  Flock* flock = BuildSchool(w, island, spec, centre);
  flock->rockPlort = gc.rockPlortOpenLand;
  bridge->flock.Reset(flock);
  Hook* hook = BuildHook(w, island);
  hook->flock.Reset(flock);
  bridge->hook.Reset(hook);

  auto* lineObj = w.CreateObject("FishingLine", &island.transform);
  auto* stroke = lineObj->AddComponent<eng::LineRenderer>();
  stroke->width = 0.035f;
  stroke->color = 0xf5f5f5;
  // Colour and width are taken from the stroke, so they need changing in one place only.
  AddLook(*lineObj, LookKind::FishingLine, Renderable::Shape::Line, stroke->color, {stroke->width, stroke->width, 1})->castShadow = false;
  auto* line = lineObj->AddComponent<FishingLine>();
  line->hookPoint.Reset(&hook->gameObject());
  lineObj->SetActive(false);
  bridge->fishingLine.Reset(line);

  FishingPanel* panel = BuildFishingPanel(hud);
  // One panel is shared by the bridge, the hook and the flock.
  bridge->fishingPanel.Reset(panel);
  hook->panel.Reset(panel);
  flock->fishingPanel.Reset(panel);

  // The underwater shot looks at the school from beside it, the hook coming down through the
  // surface; while its effect stands the shell draws the sea from below.
  if (CameraController* cams = gc.cameraController.get()) {
    // The camera parts are optional: if the virtual camera or the underwater object is absent,
    // that step is skipped and the rest of the spot is still built.
    if (cams->vcam5_2)
      if (auto* v = cams->vcam5_2->GetComponent<eng::VirtualCamera>()) {
        v->Follow(&flock->gameObject());
        v->LookAt(&flock->gameObject());
        v->followOffset = {Tune("FishingCamera", "underX", 5.5f), Tune("FishingCamera", "underY", 0.9f), Tune("FishingCamera", "underZ", -5.5f)};
      }
    if (cams->underWater) AddLook(*cams->underWater, LookKind::UnderWater, Renderable::Shape::Box, 0x1b6e8c, {0, 0, 0})->castShadow = false;
  }

  for (auto& land : gc.lands) {
    if (!land) continue;
    for (auto& g : land->onGroundObj)
      if (g && g->name.rfind("FishShop", 0) == 0) g->AddComponent<FishShop>();
  }
}
