/*
 * Builds the boss fight as one object tree under an arena that stays switched off until its parts
 * are linked. The helpers make the boss, the herd and the templates for bullets, eggs and bursts;
 * BuildBossFightScene then hands them to the EventGameController, the gun and the canvas. The
 * templates are function-local statics, so a later build of the scene reuses the same addresses,
 * while the pools are asked for on each build. The canvas takes references to controller, gun and
 * boss, so it comes after them.
 */
#include "game/scenes/BossFightScene.h"

#include <string>
#include <vector>

#include "engine/camera/CameraRig.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Prefab.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/event/bossfight/ArenaEffect.h"
#include "game/event/bossfight/BulletProjectile.h"
#include "game/event/bossfight/CamControlBossEvent.h"
#include "game/event/bossfight/EventGameController.h"
#include "game/event/bossfight/FriendlySlimeEvent.h"
#include "game/event/bossfight/GunBossEvent.h"
#include "game/event/bossfight/SlimeBossEvent.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/GameManager.h"
#include "game/core/PoolManager.h"
#include "game/scenes/RanchPrefabs.h"
#include "game/scenes/SceneParts.h"
#include "game/ui/panels/BossFightLayout.h"

using scene::AddLook;
using scene::Child;
using scene::LookKind;
using Shape = eng::Renderable::Shape;

namespace {

constexpr float kArenaSize = 40;
constexpr int kHerdSize = 8;
// Bullets have a layer of their own so they pass through the herd and only the boss stops them.
constexpr int kBulletLayer = 29;

eng::Rigidbody* MovedByHand(eng::GameObject& o) {
  auto* body = o.AddComponent<eng::Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
  return body;
}

const eng::Prefab& Effect(const std::string& name, uint32_t color) {
  // The name is the key: a second request for it returns the template made first. The unique_ptr
  // keeps each template at a fixed address, so references handed out earlier survive the vector's
  // growth.
  static std::vector<std::unique_ptr<eng::Prefab>> made;
  for (auto& p : made)
    if (p->name == name) return *p;
  made.push_back(std::make_unique<eng::Prefab>(eng::Prefab{name, [color](eng::GameObject& o) {
                                                             AddLook(o, LookKind::Burst, Shape::Sphere, color, {1.6f, 1.6f, 1.6f}, {}, "glow");
                                                             o.AddComponent<ArenaEffect>();
                                                           }}));
  return *made.back();
}

// A bullet of one look and damage; the fire bullet of the charged skill hits twice as hard.
eng::Prefab MakeBullet(const std::string& name, uint32_t color, float damage, const char* element) {
  // The lambda keeps `element` as a bare pointer and runs long after this call returns, so callers
  // must pass text that outlives the template; the string literals below do.
  return {name, [color, damage, element](eng::GameObject& o) {
            o.layer = kBulletLayer;
            AddLook(o, LookKind::Bullet, Shape::Sphere, color, {0.45f, 0.45f, 0.45f}, {}, std::string("glow ") + element);
            auto* body = o.AddComponent<eng::Rigidbody>();
            body->useGravity = false;
            o.AddComponent<eng::SphereCollider>(0.25f)->isTrigger = true;
            auto* b = o.AddComponent<BulletProjectile>();
            b->damage = damage;
            // Names the same two layers that BuildBossFightScene switches off for bullets in
            // physics; a change to one place needs the other as well.
            b->ignoreLayers = (1u << kBulletLayer) | LayerMask(LayerIngame::Slime);
            b->hitEffect = &Effect("bulletHit", color);
          }};
}
const eng::Prefab& FireBullet() {
  static const eng::Prefab p = MakeBullet("fireBullet", 0xff6d00, 20, "fire");
  return p;
}
const eng::Prefab& WaterBullet() {
  static const eng::Prefab p = MakeBullet("waterBullet", 0x29b6f6, 10, "water");
  return p;
}
const eng::Prefab& SnowBullet() {
  static const eng::Prefab p = MakeBullet("snowBullet", 0xf5f5ff, 10, "snow");
  return p;
}

// The egg of one event kind, dropped by the boss and left on the arena.
const eng::Prefab& EggModel(int kind) {
  // One slot per slime kind, filled on first use. A kind below 0, or at kSlimeKinds and above,
  // makes `at` throw instead of reading outside the vector.
  static std::vector<std::unique_ptr<eng::Prefab>> made(kSlimeKinds);
  auto& slot = made.at(size_t(kind));
  if (!slot)
    slot = std::make_unique<eng::Prefab>(eng::Prefab{"eventEgg" + std::to_string(kind), [kind](eng::GameObject& o) {
                                                        AddLook(o, LookKind::BigEgg, Shape::Sphere, RanchPrefabs::KindColor(kind), {0.9f, 1.2f, 0.9f}, {}, "glossy");
                                                      }});
  return *slot;
}

SlimeBossEvent* BuildBoss(eng::World& w, eng::GameObject& arena, const nlohmann::json& tuning) {
  auto* o = Child(w, arena, "SlimeBoss");
  // Kept off the herd's Slime layer, which bullets ignore, so that they can still meet the boss.
  o->layer = 0;
  MovedByHand(*o);
  auto* volume = o->AddComponent<eng::SphereCollider>(2.2f);
  // A trigger reports what touches the boss without pushing it away.
  volume->isTrigger = true;
  volume->center = {0, 1.6f, 0};
  auto* agent = o->AddComponent<eng::NavMeshAgent>();
  agent->speed = 3;
  auto* body = Child(w, *o, "body");
  AddLook(*body, LookKind::SlimeBoss, Shape::Blob, 0x9c6bff, {4, 3.4f, 4}, {0, 1.7f, 0}, "glossy slime_king");
  // Only the look starts hidden: the volume, the agent and the SlimeBossEvent sit on the parent
  // and are not affected.
  body->SetActive(false);
  auto* center = Child(w, *o, "center", {0, 1.6f, 0});
  auto* boss = o->AddComponent<SlimeBossEvent>();
  boss->agent.Reset(agent);
  boss->body.Reset(body);
  boss->center.Reset(center);
  boss->effect = &Effect("bossBurst", 0xd1b3ff);
  const auto& cfg = tuning.value("SlimeBossEvent", nlohmann::json::object());
  boss->slimeInfos = scene::Kinds(cfg.value("slimeInfos", nlohmann::json::array({11, 12, 13, 14})));
  // Eggs follow the order of `slimeInfos`, so one index picks a kind and its egg in both lists.
  for (auto& s : boss->slimeInfos) boss->eggModels.push_back(&EggModel(s.sId));
  boss->hp = boss->maxHp = cfg.value("hp", 100.f);
  return boss;
}

FriendlySlimeEvent* BuildFriendly(eng::World& w, eng::GameObject& arena, int i) {
  auto* o = Child(w, arena, "FriendlySlime" + std::to_string(i));
  o->layer = Layer(LayerIngame::Slime);
  MovedByHand(*o);
  o->AddComponent<eng::SphereCollider>(0.5f)->center = {0, 0.5f, 0};
  auto* agent = o->AddComponent<eng::NavMeshAgent>();
  // Cycles through kinds 11 to 14: slime 3 gets 14 and slime 4 starts again at 11, so a herd of
  // eight has two of each.
  const int kind = 11 + i % 4;
  AddLook(*o, LookKind::Slime, Shape::Blob, RanchPrefabs::KindColor(kind), {1, 0.9f, 1}, {0, 0.45f, 0}, "glossy");
  auto* f = o->AddComponent<FriendlySlimeEvent>();
  f->agent.Reset(agent);
  f->deathEffect = &Effect("slimePuff", RanchPrefabs::KindColor(kind));
  return f;
}

}  // namespace

void BuildBossFightScene(eng::World& w) {
  const nlohmann::json tuning = game::LoadContentAsset("Tuning");
  // The herd and the boss never push each other: the boss eats what it touches.
  eng::Physics::IgnoreLayerCollision(kBulletLayer, Layer(LayerIngame::Slime));
  eng::Physics::IgnoreLayerCollision(kBulletLayer, kBulletLayer);
  auto* arena = w.CreateObject("Arena");
  // Switched off while it is filled, so its children are not active in the scene before their
  // links are set.
  arena->SetActive(false);
  // A walkable square of 36 on a ground of 40, which leaves a margin of 2 on each side between the
  // agents and the edge.
  arena->AddComponent<eng::NavArea>()->AddRectCentered({0, 0, 0}, kArenaSize - 4, kArenaSize - 4);
  auto* ground = Child(w, *arena, "ground");
  ground->layer = Layer(LayerIngame::Walkable);
  AddLook(*ground, LookKind::Arena, Shape::Box, 0xa98be0, {kArenaSize, 1, kArenaSize}, {0, -0.5f, 0}, "arena");
  ground->AddComponent<eng::BoxCollider>(eng::Vec3{kArenaSize, 1, kArenaSize})->center = {0, -0.5f, 0};

  auto* gcObj = Child(w, *arena, "EventGameController");
  auto* gc = gcObj->AddComponent<EventGameController>();
  SlimeBossEvent* boss = BuildBoss(w, *arena, tuning);
  gc->boss.Reset(boss);
  for (int i = 0; i < kHerdSize; ++i) gc->slimes.emplace_back(BuildFriendly(w, *arena, i));

  // The player stands at the arena's edge; the aiming camera over the shoulder carries the gun.
  auto* main = Child(w, *arena, "Main Camera");
  w.cameras().SetOutputObject(main);
  // With an arena of 40 this puts the camera at z -22, one unit behind the player at -21; both are
  // outside the walkable square, which ends at -18.
  auto* cam = Child(w, *arena, "bossCam", {0, 4, -kArenaSize / 2 - 2});
  cam->transform.LookAt({0, 1, 0});
  cam->AddComponent<eng::VirtualCamera>();
  cam->AddComponent<CamControlBossEvent>();
  auto* player = Child(w, *arena, "Player", {0, 0, -kArenaSize / 2 - 1});
  AddLook(*player, LookKind::Player, Shape::Capsule, 0x42a5f5, {0.8f, 1.8f, 0.8f}, {0, 0.9f, 0});
  auto* gunObj = Child(w, *cam, "gun", {0.7f, -0.8f, 1.6f});
  AddLook(*gunObj, LookKind::Gun, Shape::Box, 0xff8a1c, {0.35f, 0.35f, 1.1f});
  auto* muzzle = Child(w, *gunObj, "shootingPoint", {0, 0, 0.7f});
  auto* skillFx = Child(w, *gunObj, "skillEffect", {0, 0, 0.7f});
  AddLook(*skillFx, LookKind::Ring, Shape::Ring, 0xff6d00, {0.8f, 0.8f, 0.2f}, {}, "glow");
  // Hangs on the camera's own axis, 30 units ahead, so it stays in the middle of the view however
  // the camera turns, while the gun sits off to the side.
  auto* aim = Child(w, *cam, "aimTarget", {0, 0, 30});
  auto* gun = gunObj->AddComponent<GunBossEvent>();
  gun->shootingPoint.Reset(muzzle);
  gun->target.Reset(aim);
  gun->skillEffect.Reset(skillFx);
  gun->fireBullet = &FireBullet();
  gun->waterBullet = &WaterBullet();
  gun->snowBullet = &SnowBullet();
  gc->gun.Reset(gun);
  // The controller lists the templates even when there is no pool manager; with one, each also
  // gets its pool here.
  for (const eng::Prefab* p : {&FireBullet(), &WaterBullet(), &SnowBullet()}) {
    gc->pooledTemplates.push_back(p);
    if (auto* pool = PoolManager::Instance()) pool->CreatePool(p, 0);
  }

  auto* canvasObj = Child(w, *arena, "BossCanvas");
  BuildBossFightCanvas(w, *canvasObj, *gc, *gun, *boss);
  arena->SetActive(true);
}
