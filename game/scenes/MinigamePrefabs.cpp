/*
 * Builds the special slimes of the minigames and the carrot templates used with them.
 * BuildMinigameSlime makes an object under a plot and picks a builder by kind; each builder adds
 * its own slime component and calls Common for the parts they share. AttachMinigameTemplates puts
 * the two carrot templates in the game controller and has to run before a bunny is built, because
 * the bunny's cloud takes its carrot from the controller at that moment.
 */
#include "game/scenes/MinigamePrefabs.h"

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameController.h"
#include "game/core/PoolManager.h"
#include "game/minigames/BunnySlime.h"
#include "game/minigames/FireflySlime.h"
#include "game/minigames/MinigameCarrot.h"
#include "game/minigames/RockSlime.h"
#include "game/scenes/RanchPrefabs.h"
#include "game/scenes/SceneParts.h"

using eng::GameObject;
using eng::Renderable;
using eng::Vec3;
using RanchPrefabs::Tune;
using scene::AddLook;
using scene::Child;
using scene::LookKind;

namespace {

// The sign over a slime, hidden until the slime wants the player.
GameObject* Sign(eng::World& w, GameObject& o, const std::string& text, float height) {
  auto* sign = Child(w, o, "showInfo", {0, height, 0});
  AddLook(*sign, LookKind::Bubble, Renderable::Shape::Label, 0x7e57c2, {2.6f, 0.9f, 0}, {}, "bubble")->text = text;
  sign->SetActive(false);
  return sign;
}

// What every special slime has: the walking agent, the animator, the sign, the noticing volume
// and its designer values.
template <class Check>
void Common(eng::World& w, GameObject& o, SpecialSlime& s, const char* cls, const std::string& signText,
            bool blockedByGuide) {
  // Shared by the three builders, which must add their slime component first and pass it in. The
  // agent, animator and sign handles are set here, so a builder can add animation states through
  // s.animator only after this call.
  auto* agent = o.AddComponent<eng::NavMeshAgent>();
  agent->speed = 2.5f;
  agent->acceleration = 10;
  s.agent.Reset(agent);
  s.animator.Reset(o.AddComponent<eng::Animator>());
  s.showInfo.Reset(Sign(w, o, signText, 3.2f));
  // The class name is the tuning key, so each kind of slime can have its own times while sharing
  // these fallbacks.
  s.firstfillTime = Tune(cls, "firstfillTime", 0);
  s.refillTime = Tune(cls, "refillTime", 300);
  s.delayMoveTime = Tune(cls, "delayMoveTime", 4);
  auto* near = Child(w, o, "CheckPlayerNear");
  // The noticing volume is a child with its own trigger of radius 3, apart from the slime's body.
  // Check is the component type that reacts for this particular minigame.
  near->AddComponent<eng::SphereCollider>(3.f)->isTrigger = true;
  auto* check = near->AddComponent<Check>();
  check->slime.Reset(&s);
  check->blockedByGuide = blockedByGuide;
}

GameObject* BuildRockSlime(eng::World& w, GameObject& o, GameController& gc) {
  AddLook(o, LookKind::RockSlime, Renderable::Shape::Blob, 0x9b8ba6, {2.5f, 2, 2.5f}, {0, 1, 0}, "glossy");
  auto* rock = o.AddComponent<RockSlime>();
  rock->christmasRefillTime = Tune("RockSlime", "christmasRefillTime", 120);
  rock->rockPlort = gc.rockPlort;
  rock->impact = &RanchPrefabs::Heart();
  rock->rockExplosion = &RanchPrefabs::Explosion();
  Common<CheckPlayerNearRockSlime>(w, o, *rock, "RockSlime", "Tap me!", true);
  // Relies on the animator that Common has just made. IsHit plays Hit for 0.25 and then returns to
  // Idle by itself.
  rock->animator->AddState("Idle").AddState("Hit", 0.25f, "Idle").AddTrigger("IsHit", "Hit");
  return &o;
}

// A carrot of the minigames on LayerIngame::CarrotBullet: shot ahead, or falling.
const eng::Prefab* MakeCarrot(const char* name, float speed, bool falls) {
  // Keeps the templates alive for the rest of the program. Each is held by pointer, so its address
  // stays valid when the vector grows, and callers can store the raw pointer.
  static std::vector<std::unique_ptr<eng::Prefab>> owned;
  owned.push_back(std::make_unique<eng::Prefab>());
  eng::Prefab* p = owned.back().get();
  p->name = name;
  p->build = [speed, falls](GameObject& o) {
    // The object is switched off while its parts and their values are set, then returned to the
    // state it came in with, so one that arrived inactive stays inactive.
    const bool wasActive = o.activeSelf();
    o.SetActive(false);
    o.layer = Layer(LayerIngame::CarrotBullet);
    auto* body = o.AddComponent<eng::Rigidbody>();
    body->useGravity = falls;
    body->mass = 0.2f;
    o.AddComponent<eng::SphereCollider>(0.2f);
    AddLook(o, LookKind::Carrot, Renderable::Shape::Capsule, 0xff8a1c, {0.18f, 0.5f, 0.18f});
    auto* c = o.AddComponent<MinigameCarrot>();
    c->speed = speed;
    // A falling carrot gets the longer life, 4 against 2.5 for one shot ahead.
    c->liveTime = falls ? 4.f : 2.5f;
    o.SetActive(wasActive);
  };
  return p;
}

GameObject* BuildFireflySlime(eng::World& w, GameObject& o, GameController& gc) {
  AddLook(o, LookKind::FireflySlime, Renderable::Shape::Blob, 0xc6ff4a, {2.2f, 1.8f, 2.2f}, {0, 0.9f, 0}, "glossy");
  auto* slime = o.AddComponent<FireflySlime>();
  slime->christmasRefillTime = Tune("FireflySlime", "christmasRefillTime", 180);
  slime->rockPlort = gc.rockPlortOpenLand;
  slime->fireflyExplosion = &RanchPrefabs::Explosion();
  Common<CheckFileflyNearPlayer>(w, o, *slime, "FireflySlime", "I'm hungry", false);
  // The point it hovers about stands between the firefly camera and the slime; the cross-hair
  // one unit nearer the camera.
  auto* focus = Child(w, o, "focusPoint", {0, 2.6f, -2.5f});
  auto* hair = Child(w, o, "crossHair", {0, 2.6f, -3.5f});
  AddLook(*hair, LookKind::CrossHair, Renderable::Shape::Sphere, 0xff5252, {0.35f, 0.35f, 0.05f}, {}, "glow");
  hair->SetActive(false);
  auto* flyObj = Child(w, o, "hungryFirefly", {0, 1, 0});
  flyObj->transform.localScale = {1.5f, 1.5f, 1.5f};
  AddLook(*flyObj, LookKind::HungryFirefly, Renderable::Shape::Sphere, 0xfff176, {0.5f, 0.5f, 0.5f}, {}, "glow");
  auto* flyBody = flyObj->AddComponent<eng::Rigidbody>();
  // Kinematic and without gravity, the firefly is moved by code and not by forces; its collider is
  // a trigger, so it detects overlaps without pushing anything.
  flyBody->isKinematic = true;
  flyBody->useGravity = false;
  flyObj->AddComponent<eng::SphereCollider>(0.45f)->isTrigger = true;
  auto* fly = flyObj->AddComponent<HungryFirefly>();
  fly->fireflySlime.Reset(slime);
  fly->focusPoint.Reset(focus);
  fly->crossHair.Reset(hair);
  fly->speed = Tune("HungryFirefly", "speed", 6);
  fly->randomX = Tune("HungryFirefly", "randomX", 0.8f);
  fly->randomY = Tune("HungryFirefly", "randomY", 0.5f);
  fly->impact = &RanchPrefabs::Heart();
  // The slime and its firefly refer to each other, so both handles have to be set.
  slime->hungryFirefly.Reset(fly);
  slime->animator->AddState("Idle");
  return &o;
}

GameObject* BuildBunnySlime(eng::World& w, GameObject& o, GameController& gc) {
  auto* bunny = o.AddComponent<BunnySlime>();
  bunny->christmasRefillTime = Tune("BunnySlime", "christmasRefillTime", 180);
  bunny->rockPlort = gc.rockPlort;
  bunny->heartVfx = &RanchPrefabs::Heart();
  bunny->exploseVfx = &RanchPrefabs::Explosion();
  // A mask has one bit per layer, so the layer number must be shifted: layer 3 would give 8.
  bunny->platformLayerMask = 1u << Layer(LayerIngame::Walkable);
  // The body slides under the cloud; its animations call the turn and the burst.
  auto* mesh = Child(w, o, "bunnyMesh");
  AddLook(*mesh, LookKind::BunnySlime, Renderable::Shape::Blob, 0xf5f5f5, {2, 1.8f, 2}, {0, 0.9f, 0}, "glossy");
  auto* meshBody = mesh->AddComponent<eng::Rigidbody>();
  meshBody->isKinematic = true;
  meshBody->useGravity = false;
  mesh->AddComponent<eng::SphereCollider>(0.9f)->isTrigger = true;
  mesh->GetComponent<eng::SphereCollider>()->center = {0, 1, 0};
  mesh->AddComponent<BunnyColider>()->bunny.Reset(bunny);
  auto* model = mesh->AddComponent<BunnyModel>();
  model->bunny.Reset(bunny);
  bunny->bunnyMesh.Reset(mesh);
  auto* anim = mesh->AddComponent<eng::Animator>();
  // Hidden lasts until another trigger, while HitCarrot falls back to Hidden after 0.2 and Jump to
  // Idle after 1.0. Both events below must lie within Jump's length: the turn comes at 0.35 and
  // the burst at 0.7.
  anim->AddState("Idle").AddState("Hidden").AddState("HitCarrot", 0.2f, "Hidden").AddState("Jump", 1.0f, "Idle");
  anim->AddTrigger("hiding", "Hidden").AddTrigger("hitCarrot", "HitCarrot").AddTrigger("jumping", "Jump");
  // The callbacks capture a handle and test it, so an event that fires after the model is gone
  // does nothing.
  eng::Handle<BunnyModel> m(model);
  anim->AddEvent("Jump", 0.35f, [m] { if (m) m->ChangeRotateWhenUnderLand(); });
  anim->AddEvent("Jump", 0.7f, [m] { if (m) m->BunnyExplose(); });
  auto* cloudObj = Child(w, o, "cloud", {0, 6, 0});
  AddLook(*cloudObj, LookKind::Cloud, Renderable::Shape::Blob, 0xffffff, {4.5f, 1.4f, 2.5f});
  auto* cloud = cloudObj->AddComponent<BunnyCloud>();
  cloud->carrot = gc.bunnyCarrot;
  cloud->spawnRange = Tune("BunnySlime", "cloudSpawnRange", 2);
  cloud->delayTime = Tune("BunnySlime", "cloudDelayTime", 0.4f);
  cloudObj->SetActive(false);
  bunny->cloud.Reset(cloudObj);
  Common<CheckPlayerNearBunny>(w, o, *bunny, "BunnySlime", BunnySlime::kHungry, false);
  // The animator of the body, not of the slime.
  o.RemoveComponent(bunny->animator.get());
  bunny->animator.Reset(anim);
  return &o;
}

}  // namespace

// Returns the new slime inactive, leaving it to the caller to show it, or null when the kind is
// not one of the three exact names.
GameObject* BuildMinigameSlime(eng::World& w, GameObject& plot, const std::string& kind, const std::string& id,
                               GameController& gc) {
  auto* o = Child(w, plot, kind + " " + id);
  GameObject* built = nullptr;
  if (kind == "RockSlime") built = BuildRockSlime(w, *o, gc);
  else if (kind == "FireflySlime") built = BuildFireflySlime(w, *o, gc);
  else if (kind == "BunnySlime") built = BuildBunnySlime(w, *o, gc);
  if (!built) {
    // The object was already made under the plot before the kind was checked, so an unknown kind
    // must not leave it behind.
    w.Destroy(o);
    return nullptr;
  }
  o->SetActive(false);
  return o;
}

void AttachMinigameTemplates(GameController& gc) {
  // The carrots fly past the player's body (it stands by the slime, its model hidden).
  eng::Physics::IgnoreLayerCollision(Layer(LayerIngame::Player), Layer(LayerIngame::CarrotBullet));
  // Static, so both templates are made on the first call only; later calls hand the same ones to
  // the controller they are given. The tuned speed is therefore read once.
  static const eng::Prefab* shot = MakeCarrot("FireflyCarrot", RanchPrefabs::Tune("FireflyCarrot", "speed", 18), false);
  static const eng::Prefab* falling = MakeCarrot("BunnyCarrot", 0, true);
  gc.fireflyCarrot = shot;
  gc.bunnyCarrot = falling;
  // Without a pool manager the templates are still stored in the controller, and only the pools
  // are skipped.
  if (auto* pool = PoolManager::Instance()) {
    pool->CreatePool(shot, 0);
    pool->CreatePool(falling, 0);
  }
}
