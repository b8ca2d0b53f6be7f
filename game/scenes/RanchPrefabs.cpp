#include "game/scenes/RanchPrefabs.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/format/Format.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderable.h"
#include "game/seams/LookKind.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/GameController.h"
#include "game/core/GameEnums.h"
#include "game/core/PoolManager.h"
#include "game/player/AutoRecycle.h"
#include "game/ranch/Carrot.h"
#include "game/ranch/CheckGiftNearPlayer.h"
#include "game/ranch/CloudCarrot.h"
#include "game/ranch/Egg.h"
#include "game/ranch/Farm.h"
#include "game/ranch/FlyPlort.h"
#include "game/ranch/FlyingCoin3D.h"
#include "game/ranch/GiftSlime.h"
#include "game/ranch/GroundPlort.h"
#include "game/ranch/HatchableEgg.h"
#include "game/ranch/LastFlyPlort.h"
#include "game/ranch/Plort.h"
#include "game/ranch/RockPlort.h"
#include "game/ranch/Slime.h"

using eng::GameObject;
using eng::Prefab;
using eng::Renderable;
using eng::Vec3;
using game::AddLook;
using game::LookKind;

namespace RanchPrefabs {

namespace {

// Loaded on the first call and kept for the process, so a change to the content shows only after a
// restart.
const nlohmann::json& Tuning() {
  static nlohmann::json t = game::LoadContentAsset("Tuning");
  return t;
}

// Points into the catalogue's own vector, so the result holds only while that vector is not
// resized. With 12 records, ids 0 to 11 give a pointer, while 12 and -1 give null.
const game::SlimeInfo* Kind(int id) {
  auto& infos = game::SlimeData::Instance().slimeInfos;
  return id >= 0 && id < static_cast<int>(infos.size()) ? &infos[static_cast<size_t>(id)] : nullptr;
}

eng::Rigidbody* Body(GameObject& o, float mass = 1) {
  auto* b = o.AddComponent<eng::Rigidbody>();
  b->mass = mass;
  b->drag = 0.5f;
  return b;
}

// Templates live for the process; pools key on their addresses.
struct Store {
  // Held through unique_ptr so that growing the vector moves the pointers and not the templates;
  // their addresses stay put.
  std::vector<std::unique_ptr<Prefab>> owned;
  // Makes a new template on each call, even for a name used before, so callers must cache the
  // result. The returned pointer is borrowed; the store keeps ownership.
  Prefab* Make(std::string name, std::function<void(GameObject&)> build) {
    owned.push_back(std::make_unique<Prefab>());
    owned.back()->name = std::move(name);
    // Built inactive, so the components wake up with their template's values already set.
    owned.back()->build = [build = std::move(build)](GameObject& o) {
      // The earlier state is put back after the build, so an object that arrived inactive stays
      // inactive.
      bool wasActive = o.activeSelf();
      o.SetActive(false);
      build(o);
      o.SetActive(wasActive);
    };
    return owned.back().get();
  }
};
// A function static is constructed on first use, so a template may be requested during static
// initialisation elsewhere.
Store& store() {
  static Store s;
  return s;
}

// Serves one family of templates, with one slot per kind filled on demand. An id outside
// 0..kSlimeKinds-1 shares slot 0, so the reference is valid for -1 too. For "Slime1" and id 3 the
// template is named "Slime1_3".
template <class F>
const Prefab& PerKind(std::vector<Prefab*>& cache, int id, const char* what, F build) {
  // Each accessor passes its own static vector, which is empty until its first call; the nulls
  // mark kinds not made yet.
  if (cache.empty()) cache.assign(kSlimeKinds, nullptr);
  size_t i = id >= 0 && id < kSlimeKinds ? static_cast<size_t>(id) : 0;
  if (!cache[i]) {
    int kind = static_cast<int>(i);
    // Both captures are copies because the lambda outlives this call. It gets the corrected kind,
    // not the raw id, so colour and record match the slot.
    cache[i] = store().Make(std::string(what) + "_" + std::to_string(kind), [build, kind](GameObject& o) { build(o, kind); });
  }
  return *cache[i];
}

// Shared by both stages: Slime1 is the big one with radius 0.45, and the other stage uses 0.28.
// Shape and collider are raised by the radius, so the object's origin lies at the slime's
// underside; a big one spans 0 to 0.9 in height.
void BuildSlime(GameObject& o, int kind, SlimeState stage) {
  bool big = stage == SlimeState::Slime1;
  o.layer = Layer(LayerIngame::Slime);
  float r = big ? 0.45f : 0.28f;
  Body(o);
  o.AddComponent<eng::SphereCollider>(r)->center = {0, r, 0};
  AddLook(o, LookKind::Slime, Renderable::Shape::Blob, KindColor(kind), {2 * r, 2 * r, 2 * r}, {0, r, 0})->style = "glossy";
  // A pull round the slime: a carrot passing near is drawn into it, so one aimed at a slime hits
  // it from right beside it (over its head) to across the pen, and a small one on the gun's side.
  GameObject* magnet = o.world().CreateObject("CarrotMagnet", &o.transform);
  magnet->layer = Layer(LayerIngame::CarrotMagnet);
  // Concentric with the body, the trigger reaches 0.65 past a big slime's surface (1.1 - 0.45) and
  // 0.72 past a small one's (1.0 - 0.28).
  auto* pull = magnet->AddComponent<eng::SphereCollider>(big ? 1.1f : 1.0f);
  pull->isTrigger = true;
  pull->center = {0, r, 0};
  // The last argument means "ignore", so it is false for Carrot alone. The setting belongs to the
  // layer pair and not to this object; each slime built sets the same values again.
  for (int other = 0; other < 32; ++other)
    eng::Physics::IgnoreLayerCollision(Layer(LayerIngame::CarrotMagnet), other, other != Layer(LayerIngame::Carrot));
  // How far it is from bursting, in carrots.
  GameObject* progress = o.world().CreateObject("FeedProgress", &o.transform);
  auto* label = AddLook(*progress, LookKind::Label, Renderable::Shape::Label, 0xffffff, {0.9f, 0.4f, 0});
  label->style = "feed";
  label->castShadow = false;
  auto* s = o.AddComponent<Slime>();
  // The height of the slime's top: 0.9 for a big one, 0.56 for a small one.
  s->feedLabelTop = 2 * r;
  s->slimeState = stage;
  // Null when the catalogue has no record for the kind, although the slime is still built, in
  // white.
  s->slimeInfo = Kind(kind);
  s->expSpeed = Tune("Slime", "expSpeed", 150);
  // Only the addresses of the shared effect templates are stored; asking for them here creates
  // them if nothing has yet.
  s->heart = &Heart();
  s->explosion = &Explosion();
}

// Effects get a look and a lifetime but no body or collider, so they take no part in physics.
void BuildEffect(GameObject& o, LookKind kind, uint32_t color, Renderable::Shape shape, float size, float life) {
  AddLook(o, kind, shape, color, {size, size, size})->castShadow = false;
  o.AddComponent<AutoRecycle>()->liveTime = life;
}

// Lets code holding only the world's services reach the three templates of a kind by id. It keeps
// no state, since the accessors do the caching.
struct PrefabTemplates final : SlimeTemplateSource {
  SlimeKindTemplates Templates(int id) const override { return {&Slime1(id), &Slime4(id), &Plort(id)}; }
};

}  // namespace

float Tune(const char* cls, const char* field, float fallback) {
  const auto& t = Tuning();
  const auto c = t.is_object() ? t.find(cls) : t.end();
  if (c == t.end() || !c->is_object() || !c->contains(field)) {
    // A key the file lacks is a typo or a missing entry: said, not taken silently.
    eng::Log::Error(std::string("Tuning.json has no ") + cls + "." + field + "; using " + eng::fmt::FormatGeneral(fallback));
    return fallback;
  }
  return c->value(field, fallback);
}

// Accepts only the seven-character form: "#ff8a1f" skips the '#' and parses to 0xff8a1f. A missing
// '#', another length or an unknown id gives white.
uint32_t KindColor(int id) {
  const game::SlimeInfo* k = Kind(id);
  if (!k || k->color.size() != 7 || k->color[0] != '#') return 0xffffff;
  return static_cast<uint32_t>(std::strtoul(k->color.c_str() + 1, nullptr, 16));
}

const Prefab& Slime1(int id) {
  static std::vector<Prefab*> cache;
  return PerKind(cache, id, "Slime1", [](GameObject& o, int k) { BuildSlime(o, k, SlimeState::Slime1); });
}

const Prefab& Slime4(int id) {
  static std::vector<Prefab*> cache;
  return PerKind(cache, id, "Slime4", [](GameObject& o, int k) { BuildSlime(o, k, SlimeState::Slime4); });
}

const Prefab& Plort(int id) {
  static std::vector<Prefab*> cache;
  // A plort lying in its pen is kept in by the pen itself (it goes back to the middle from near a
  // fence); the rails would only stop one on its way to a vacuum outside them.
  eng::Physics::IgnoreLayerCollision(Layer(LayerIngame::Plort), Layer(LayerIngame::FarmWall));
  return PerKind(cache, id, "Plort", [](GameObject& o, int k) {
    o.layer = Layer(LayerIngame::Plort);
    Body(o, 0.5f);
    o.AddComponent<eng::SphereCollider>(0.18f);
    AddLook(o, LookKind::Plort, Renderable::Shape::Crystal, KindColor(k), {0.36f, 0.36f, 0.36f})->style = "glossy";
    auto* p = o.AddComponent<::Plort>();
    p->expSpeed = Tune("Plort", "expSpeed", 100);
    p->vacuumSpeed = Tune("Plort", "vacuumSpeed", 12);
    p->rotateSpeed = Tune("Plort", "rotateSpeed", 12);
  });
}

// Has the body and look of Plort but its own layer and component, and carries its kind as a number
// instead of reading a catalogue record.
const Prefab& GroundPlort(int id) {
  static std::vector<Prefab*> cache;
  return PerKind(cache, id, "GroundPlort", [](GameObject& o, int k) {
    o.layer = Layer(LayerIngame::GroundPlort);
    Body(o, 0.5f);
    o.AddComponent<eng::SphereCollider>(0.18f);
    AddLook(o, LookKind::Plort, Renderable::Shape::Crystal, KindColor(k), {0.36f, 0.36f, 0.36f})->style = "glossy";
    auto* p = o.AddComponent<::GroundPlort>();
    p->slimeType = k;
    p->isWaitEvent = true;  // drops of the minigames wait for their panel to close
    p->flySpeed = Tune("GroundPlort", "flySpeed", 25);
    p->rotateSpeed = Tune("GroundPlort", "rotateSpeed", 15);
  });
}

namespace {
// Kinematic and without gravity, so forces do not move it, and its trigger collider pushes nothing
// aside. The two variants differ only in the component class.
void BuildSalePlort(GameObject& o, int k, bool bundle) {
  o.layer = Layer(LayerIngame::Plort);
  auto* b = Body(o, 0.5f);
  b->isKinematic = true;
  b->useGravity = false;
  o.AddComponent<eng::SphereCollider>(0.2f)->isTrigger = true;
  AddLook(o, LookKind::Plort, Renderable::Shape::Crystal, KindColor(k), {0.36f, 0.36f, 0.36f})->style = "glossy";
  ::FlyPlort* sale = bundle ? o.AddComponent<::LastFlyPlort>() : o.AddComponent<::FlyPlort>();
  // Set through the base pointer, which serves both classes because LastFlyPlort derives from
  // FlyPlort.
  sale->slimeInfo = Kind(k);
}
}  // namespace

const Prefab& FlyPlort(int id) {
  static std::vector<Prefab*> cache;
  return PerKind(cache, id, "FlyPlort", [](GameObject& o, int k) { BuildSalePlort(o, k, false); });
}

const Prefab& LastFlyPlort(int id) {
  static std::vector<Prefab*> cache;
  return PerKind(cache, id, "LastFlyPlort", [](GameObject& o, int k) { BuildSalePlort(o, k, true); });
}

namespace {
// Does no caching itself: each of the two accessors below calls it once, from a static
// initialiser.
const Prefab* MakeRock(bool openLand) {
  return store().Make(openLand ? "RockPlortOpenLand" : "RockPlort", [openLand](GameObject& o) {
    o.layer = Layer(LayerIngame::GroundPlort);
    Body(o, 0.5f);
    o.AddComponent<eng::SphereCollider>(0.2f);
    AddLook(o, LookKind::Gem, Renderable::Shape::Crystal, 0x4fc3f7, {0.4f, 0.4f, 0.4f})->style = "gem";
    auto* r = o.AddComponent<::RockPlort>();
    r->isFromOpenLand = openLand;
    r->flySpeed = Tune("RockPlort", "flySpeed", 25);
    r->rotateSpeed = Tune("RockPlort", "rotateSpeed", 15);
  });
}
}  // namespace

const Prefab& RockPlort() {
  static const Prefab* p = MakeRock(false);
  return *p;
}
const Prefab& RockPlortOpenLand() {
  static const Prefab* p = MakeRock(true);
  return *p;
}

// The look is raised by 0.45, half its height of 0.9, so the egg stands on its origin. Neither
// body nor collider is added here.
const Prefab& Egg() {
  static const Prefab* p = store().Make("Egg", [](GameObject& o) {
    AddLook(o, LookKind::Egg, Renderable::Shape::Sphere, 0xfff3d6, {0.7f, 0.9f, 0.7f}, {0, 0.45f, 0})->style = "egg";
    o.AddComponent<::Egg>()->explosion = &Explosion();
  });
  return *p;
}

namespace {
// The flag picks the name, the tint and isEventEgg; the rest is common to both eggs. The offset of
// 0.65 is again half the height of 1.3.
const Prefab* MakeHatchable(bool eventEgg) {
  return store().Make(eventEgg ? "EventHatchableEgg" : "HatchableEgg", [eventEgg](GameObject& o) {
    AddLook(o, LookKind::BigEgg, Renderable::Shape::Sphere, eventEgg ? 0xb3e5fc : 0xffe0b2, {1.0f, 1.3f, 1.0f}, {0, 0.65f, 0})->style =
        "speckled";
    auto* e = o.AddComponent<::HatchableEgg>();
    e->isEventEgg = eventEgg;
    e->explosion = &Explosion();
    e->confetti = &Confetti();
  });
}
}  // namespace

const Prefab& HatchableEgg() {
  static const Prefab* p = MakeHatchable(false);
  return *p;
}
const Prefab& EventHatchableEgg() {
  static const Prefab* p = MakeHatchable(true);
  return *p;
}

namespace {
// Used for both the body and the push, so it cancels out of the launch speed: 0.05 * 7 is an
// impulse of 0.35, and 0.35 / 0.05 gives 7 again. Changing the mass alters how hard a carrot hits,
// not how fast it leaves.
constexpr float kCarrotMass = 0.05f;
const Prefab* MakeCarrot(bool rain) {
  return store().Make(rain ? "CarrotInRain" : "Carrot", [rain](GameObject& o) {
    o.layer = Layer(LayerIngame::Carrot);
    // Light, so a slime it hits is not knocked across the pen; the push is an impulse, so the
    // speed below is per unit of this mass.
    Body(o, kCarrotMass);
    o.AddComponent<eng::SphereCollider>(0.15f);
    AddLook(o, LookKind::Carrot, Renderable::Shape::Cone, 0xff8a1f, {0.2f, 0.45f, 0.2f})->style = "carrot";
    auto* c = o.AddComponent<::Carrot>();
    // The gun's carrots leave level at hip height and land about three units past the muzzle,
    // inside the pen the player stands at; rain carrots just fall.
    c->forceOnStart = !rain;
    c->speed = kCarrotMass * Tune("Carrot", "speed", 7);
  });
}
}  // namespace

const Prefab& Carrot() {
  static const Prefab* p = MakeCarrot(false);
  return *p;
}
const Prefab& CarrotInRain() {
  static const Prefab* p = MakeCarrot(true);
  return *p;
}

// Carries two spheres: a solid one of radius 0.45 for the body, and a wider trigger on a child for
// noticing who is near.
const Prefab& GiftSlime() {
  static const Prefab* p = store().Make("GiftSlime", [](GameObject& o) {
    o.layer = Layer(LayerIngame::GiftSlime);
    Body(o);
    o.AddComponent<eng::SphereCollider>(0.45f)->center = {0, 0.45f, 0};
    AddLook(o, LookKind::GiftSlime, Renderable::Shape::Blob, 0xffd700, {0.9f, 0.9f, 0.9f}, {0, 0.45f, 0})->style = "gold";
    // What it is and how long it stays, over its head; carrots pass through it to the slimes.
    GameObject* tag = o.world().CreateObject("GiftLabel", &o.transform);
    tag->transform.localPosition = {0, 1.3f, 0};
    auto* label = AddLook(*tag, LookKind::Label, Renderable::Shape::Label, 0xffe066, {1.6f, 0.42f, 0});
    label->style = "gift";
    label->castShadow = false;
    // Applies to the two layers as a whole, so one call covers all gift slimes and carrots.
    eng::Physics::IgnoreLayerCollision(Layer(LayerIngame::GiftSlime), Layer(LayerIngame::Carrot));
    auto* g = o.AddComponent<::GiftSlime>();
    g->rotateSpeed = Tune("GiftSlime", "rotateSpeed", 90);
    GameObject* detect = o.world().CreateObject("Detect", &o.transform);
    detect->layer = Layer(LayerIngame::GiftSlime);
    // Centred on the gift's origin at ground level, unlike the body sphere, which sits 0.45
    // higher.
    detect->AddComponent<eng::SphereCollider>(1.2f)->isTrigger = true;
    auto* check = detect->AddComponent<CheckGiftNearPlayer>();
    // The detector sits on a child object, so it is handed the gift it reports for.
    check->gift.Reset(g);
  });
  return *p;
}

const Prefab& FlyCoin3D() {
  static const Prefab* p = store().Make("FlyCoin3D", [](GameObject& o) {
    // Flies on its own path to the coin counter: no body, nothing to collide with.
    auto* look = AddLook(o, LookKind::Coin, Renderable::Shape::Cylinder, 0xffc83d, {0.45f, 0.08f, 0.45f}, {}, "coin");
    look->castShadow = false;
    auto* c = o.AddComponent<::FlyingCoin3D>();
    // Tune returns a float, and the cast drops the fraction: 25.9 in the content gives 25 coins.
    c->coinCount = static_cast<int>(Tune("FlyingCoin3D", "coinCount", 25));
    c->flySpeed = Tune("FlyingCoin3D", "flySpeed", 25);
    c->rotateSpeed = Tune("FlyingCoin3D", "rotateSpeed", 15);
  });
  return *p;
}

const Prefab& Explosion() {
  static const Prefab* p =
      store().Make("Explosion", [](GameObject& o) {
        BuildEffect(o, LookKind::Burst, 0xffffff, Renderable::Shape::Ring, 1.5f, 0.6f);
      });
  return *p;
}
const Prefab& Heart() {
  static const Prefab* p =
      store().Make("Heart", [](GameObject& o) {
        BuildEffect(o, LookKind::Heart, 0xff4f81, Renderable::Shape::Sphere, 0.3f, 0.6f);
      });
  return *p;
}
// Twice as wide as an explosion (3 against 1.5), with a longer liveTime (2 against 0.6).
const Prefab& Confetti() {
  static const Prefab* p =
      store().Make("Confetti", [](GameObject& o) {
        BuildEffect(o, LookKind::Confetti, 0xffeb3b, Renderable::Shape::Ring, 3.f, 2.f);
      });
  return *p;
}

namespace {
// Every ranch template gets a pool, so a recycled object leaves its container at once (the
// corrals count their children) instead of waiting for the end of the frame to be destroyed.
void EnsurePools() {
  // Without a pool manager the templates are still made on demand by their accessors; they just
  // get no pool here.
  auto* pool = PoolManager::Instance();
  if (!pool) return;
  // Calling the accessors creates the templates as a side effect: six for each kind here and
  // twelve single ones below. A new template must join one of these lists to be pooled. Later
  // calls pass the same addresses again.
  for (int k = 0; k < kSlimeKinds; ++k)
    for (const Prefab* p : {&Slime1(k), &Slime4(k), &Plort(k), &GroundPlort(k), &FlyPlort(k), &LastFlyPlort(k)})
      pool->CreatePool(p, 0);
  for (const Prefab* p : {&RockPlort(), &RockPlortOpenLand(), &Egg(), &HatchableEgg(), &EventHatchableEgg(), &Carrot(),
                          &CarrotInRain(), &GiftSlime(), &FlyCoin3D(), &Explosion(), &Heart(), &Confetti()})
    pool->CreatePool(p, 0);
}
}  // namespace

// A source already provided is kept, so a world may bring its own before the ranch is built.
void ServeTemplates(eng::World& world) {
  if (!world.services().Has<SlimeTemplateSource>()) world.services().Provide<SlimeTemplateSource>(std::make_shared<PrefabTemplates>());
}

void AttachTemplates(GameController& gc) {
  ServeTemplates(gc.gameObject().world());
  EnsurePools();
  gc.carrot = &Carrot();
  gc.carrotInRain = &CarrotInRain();
  gc.rockPlort = &RockPlort();
  gc.rockPlortOpenLand = &RockPlortOpenLand();
  gc.giftSlime = &GiftSlime();
  for (int k = 0; k < kSlimeKinds; ++k) {
    gc.flyPlortModels[static_cast<size_t>(k)] = &FlyPlort(k);
    gc.lastFlyPlortModels[static_cast<size_t>(k)] = &LastFlyPlort(k);
    gc.groundPlort[static_cast<size_t>(k)] = &GroundPlort(k);
  }
}

// Runs through all 32 layers and leaves only the Slime pair colliding; the layer ignores itself as
// well. Repeating the call sets the same values.
void MakeSlimeOnlyLayer() {
  for (int other = 0; other < 32; ++other)
    eng::Physics::IgnoreLayerCollision(kSlimeOnlyLayer, other, other != Layer(LayerIngame::Slime));
}

Farm* BuildCorral(eng::World& world, eng::Transform* parent, Vec3 position, const CorralSpec& spec) {
  ServeTemplates(world);
  EnsurePools();
  const float h = kCorralHalfSize;
  GameObject* root = world.CreateObject("Farm", parent);
  root->transform.SetPosition(position);
  root->layer = Layer(LayerIngame::Farm);
  // The volume reaches past the pen so the player standing at the fence counts as inside.
  auto* volume = root->AddComponent<eng::BoxCollider>(Vec3(2 * h + 3, 3, 2 * h + 3));
  volume->isTrigger = true;
  volume->center = {0, 1.5f, 0};

  auto child = [&](const char* name, Vec3 local) {
    GameObject* c = world.CreateObject(name, &root->transform);
    c->transform.localPosition = local;
    return c;
  };
  GameObject* floor = child("Floor", {0, -0.25f, 0});
  floor->layer = Layer(LayerIngame::Walkable);
  floor->AddComponent<eng::BoxCollider>(Vec3(2 * h, 0.5f, 2 * h));
  AddLook(*floor, LookKind::CorralFloor, Renderable::Shape::Box, 0xc8a165, {2 * h, 0.5f, 2 * h})->style = "dirt";
  // Low fences: carrots and the vacuum pass over them, and carrots that fall short of the far
  // fence bounce back in. A small slime's hop on appearing clears them, so each carries a tall
  // see-through part that only slimes meet. That part is thicker than the rails: a slime growing
  // by a carrot or pressed by the others sinks a little into what holds it, and must not be seen
  // sunk into the rails.
  MakeSlimeOnlyLayer();
  const float wallH = 0.7f, t = 0.2f, holdH = 4.f, holdT = t + 0.36f;
  struct WallSpec {
    const char* name;
    Vec3 at, size;
  };
  WallSpec walls[4] = {{"WallN", {0, wallH / 2, h}, {2 * h + t, wallH, t}},
                       {"WallS", {0, wallH / 2, -h}, {2 * h + t, wallH, t}},
                       {"WallE", {h, wallH / 2, 0}, {t, wallH, 2 * h + t}},
                       {"WallW", {-h, wallH / 2, 0}, {t, wallH, 2 * h + t}}};
  for (auto& w : walls) {
    GameObject* o = child(w.name, w.at);
    o->layer = Layer(LayerIngame::FarmWall);
    o->AddComponent<eng::BoxCollider>(w.size);
    AddLook(*o, LookKind::Fence, Renderable::Shape::Box, 0x8d6e63, w.size)->style = "wood";
    GameObject* hold = world.CreateObject("SlimeFence", &o->transform);
    hold->layer = kSlimeOnlyLayer;
    Vec3 holdSize{w.size.x == t ? holdT : w.size.x, holdH, w.size.z == t ? holdT : w.size.z};
    hold->AddComponent<eng::BoxCollider>(holdSize)->center = {0, (holdH - wallH) / 2, 0};
  }
  GameObject* slimes = child("SlimeContainer", {});
  GameObject* plorts = child("PlortContainer", {});
  GameObject* sign = child("Sign", {0, 1.4f, -h - 0.4f});
  auto* board = AddLook(*sign, LookKind::Board, Renderable::Shape::Label, 0xfff8e1, {1.6f, 0.8f, 0.1f});
  board->style = "board_nothing";
  GameObject* fog = child("Fog", {0, 1, 0});
  auto* fogLook = AddLook(*fog, LookKind::Fog, Renderable::Shape::Box, 0xe0e0e0, {2 * h + 0.5f, 2, 2 * h + 0.5f});
  fogLook->opacity = 0.6f;
  fogLook->style = "fog";
  fogLook->castShadow = false;
  GameObject* cloud = child("Cloud", {0, 6, 0});
  auto* cloudLook = AddLook(*cloud, LookKind::Cloud, Renderable::Shape::Blob, 0xffffff, {4, 1.2f, 4});
  cloudLook->style = "cloud";
  auto* cc = cloud->AddComponent<CloudCarrot>();
  cc->carrot = &CarrotInRain();
  cc->spawnRange = Tune("CloudCarrot", "spawnRange", 2);
  cc->delayTime = Tune("CloudCarrot", "delayTime", 0.25f);
  cc->meshRenderer.Reset(cloudLook);
  cloud->SetActive(false);

  auto* farm = root->AddComponent<Farm>();
  farm->slimeType = spec.slimeType;
  farm->isFirstFarm = spec.isFirstFarm;
  farm->isSecondFarm = spec.isSecondFarm;
  farm->rainRange = Tune("Farm", "rainRange", 45);
  farm->farmFog.Reset(fog);
  farm->farmBoardImage.Reset(board);
  farm->cloud.Reset(cloud);
  farm->slimeContainer.Reset(slimes);
  farm->plortContainer.Reset(plorts);
  farm->eggPrefab = &Egg();
  bool eventKind = spec.slimeType >= 11 && spec.slimeType <= 14;
  farm->hatchableEggPrefab = eventKind ? &EventHatchableEgg() : &HatchableEgg();
  farm->explosion = &Explosion();
  farm->penHalfSize = h;
  return farm;
}

}  // namespace RanchPrefabs
