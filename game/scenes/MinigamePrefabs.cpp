#include "game/scenes/MinigamePrefabs.h"

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameController.h"
#include "game/core/PoolManager.h"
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
void Common(eng::World& w, GameObject& o, SpecialSlime& s, const char* cls, const std::string& signText,
            bool blockedByGuide) {
  auto* agent = o.AddComponent<eng::NavMeshAgent>();
  agent->speed = 2.5f;
  agent->acceleration = 10;
  s.agent.Reset(agent);
  s.animator.Reset(o.AddComponent<eng::Animator>());
  s.showInfo.Reset(Sign(w, o, signText, 3.2f));
  s.firstfillTime = Tune(cls, "firstfillTime", 0);
  s.refillTime = Tune(cls, "refillTime", 300);
  s.delayMoveTime = Tune(cls, "delayMoveTime", 4);
  s.explosion = &RanchPrefabs::Confetti();
  auto* near = Child(w, o, "CheckPlayerNear");
  near->AddComponent<eng::SphereCollider>(3.f)->isTrigger = true;
  auto* check = near->AddComponent<CheckPlayerNearSpecialSlime>();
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
  Common(w, o, *rock, "RockSlime", "Tap me!", true);
  rock->animator->AddState("Idle").AddState("Hit", 0.25f, "Idle").AddTrigger("IsHit", "Hit");
  return &o;
}

}  // namespace

GameObject* BuildMinigameSlime(eng::World& w, GameObject& plot, const std::string& kind, const std::string& id,
                               GameController& gc) {
  auto* o = Child(w, plot, kind + " " + id);
  GameObject* built = nullptr;
  if (kind == "RockSlime") built = BuildRockSlime(w, *o, gc);
  if (!built) {
    w.Destroy(o);
    return nullptr;
  }
  o->SetActive(false);
  return o;
}

void AttachMinigameTemplates(GameController& gc) { (void)gc; }
