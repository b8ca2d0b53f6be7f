/*
 * Runs the boss from its placing in the arena to the drop of its eggs. While the controller is
 * playing, each fixed step keeps or picks a target and steers the nav agent toward it; touching a
 * slime kills it and starts an eating pause. Bullets call TakeDamage, which at zero hit points
 * leads through Die to the egg draw and the controller's Win. The dead flag stops hunting, eating
 * and further damage.
 */
#include "game/event/bossfight/SlimeBossEvent.h"

#include <string>

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Preferences.h"
#include "engine/random/Random.h"
#include "game/event/bossfight/EggDraw.h"
#include "game/event/bossfight/EventGameController.h"
#include "game/event/bossfight/FriendlySlimeEvent.h"
#include "game/core/GameManager.h"
#include "game/seams/GameAudio.h"

namespace {
EventGameController* Controller() { return EventGameController::Existing(); }
// Effects and eggs belong to the arena and go with it, unlike pooled objects, which outlive it.
void SpawnInArena(const eng::Prefab* prefab, eng::Component& near, eng::Vec3 at) {
  if (!prefab) return;
  eng::GameObject* o = prefab->Instantiate(near.gameObject().world(), near.transform().parent());
  o->transform.SetPosition(at);
}
bool Playing() {
  EventGameController* c = Controller();
  return c && c->playing;
}
}  // namespace

void SlimeBossEvent::Awake() {
  // The starting hit points become the full bar, so hp must have its value before this runs.
  maxHp = hp;
  if (!agent) agent.Reset(gameObject().GetComponent<eng::NavMeshAgent>());
}

void SlimeBossEvent::PlaceAt(eng::Vec3 p) {
  if (eng::NavMeshAgent* a = agent.get(); a && a->enabled()) a->Warp(p);
  else transform().SetPosition(p);
}

void SlimeBossEvent::Appear() {
  if (body) body->SetActive(true);
  SpawnInArena(effect, *this, transform().position());
  Sounds().PlaySfx("bossExplosion");
  if (healthBar) healthBar->SetActive(true);
}

void SlimeBossEvent::FixedUpdate() {
  eng::NavMeshAgent* a = agent.get();
  if (!Playing() || dead) {
    if (a) a->isStopped = true;
    return;
  }
  // A living target is kept even when another slime comes nearer; a new one is sought only once
  // the handle is empty.
  if (!currentTarget) {
    const eng::Vec3 here = transform().position();
    // Also the limit of the search: a slime 1000 units away or farther is not chosen.
    float best = 1000;
    FriendlySlimeEvent* nearest = nullptr;
    if (EventGameController* c = Controller())
      for (auto& s : c->slimes) {
        FriendlySlimeEvent* f = s.get();
        if (!f || f->dead) continue;
        const float d = (f->transform().position() - here).Length();
        if (d < best) best = d, nearest = f;
      }
    currentTarget.Reset(nearest);
  }
  if (!a) return;
  if (FriendlySlimeEvent* target = currentTarget.get()) {
    // During the eating pause a new target may already be picked, but the agent is not sent after
    // it yet.
    if (a->enabled() && !eating) {
      a->isStopped = false;
      a->speed = speed;
      a->SetDestination(target->transform().position());
    }
  } else if (a->enabled()) {
    a->SetEnabled(false);  // nothing left to hunt
  }
}

void SlimeBossEvent::OnTriggerEnter(eng::Collider& other) {
  if (dead || other.gameObject().layer != slimeLayer) return;
  FriendlySlimeEvent* prey = other.gameObject().GetComponent<FriendlySlimeEvent>();
  if (!prey || prey->dead) return;
  prey->Die();
  if (currentTarget.get() == prey) currentTarget.Reset();
  // A slime caught during the pause restarts it in full, and the older sequence cannot end it
  // early.
  StopAllSequences();
  StartSequence(Eat());
}

eng::Sequence SlimeBossEvent::Eat() {
  eating = true;
  if (eng::NavMeshAgent* a = agent.get()) {
    a->speed = 0;
    a->isStopped = true;
  }
  co_await eng::Wait(eatTime);
  eating = false;
  if (eng::NavMeshAgent* a = agent.get()) a->speed = speed;
}

void SlimeBossEvent::TakeDamage(float amount) {
  if (dead) return;
  hp -= amount;
  hits += 1;
  if (hp <= 0) {
    hp = 0;
    Die();
  }
}

void SlimeBossEvent::Die() {
  if (dead) return;
  // Set first, so that a bullet landing during the steps below has no effect.
  dead = true;
  SpawnInArena(effect, *this, transform().position());
  Sounds().PlaySfx("bossExplosion");
  // The eggs must be drawn and stored before Win, since the results panel reads them back by the
  // same keys.
  DropEggs();
  if (EventGameController* c = Controller()) c->Win();
  if (body) body->SetActive(false);
  if (healthBar) healthBar->SetActive(false);
  if (eng::NavMeshAgent* a = agent.get()) a->SetEnabled(false);
}

void SlimeBossEvent::DropEggs() {
  EventGameController* c = Controller();
  if (!c) return;
  const auto& table = c->EggTable().eggInfos;
  std::vector<float> weights;
  for (auto& e : table) weights.push_back(e.dropRateFromBossKill);
  const float sum = WeightSum(weights);
  GameManager* gm = GameManager::Instance();
  for (size_t i = 0; i < c->eggDropKeys.size(); ++i) {
    // Weights summing to 100 are rolled from 1 to 100, and weights summing to 0.6 from 0 to 0.6.
    const float r = eng::GlobalRandom().Range(RollLow(sum), sum);
    const int j = DrawEggIndex(weights, static_cast<int>(slimeInfos.size()), r);
    if (j < 0 || size_t(j) >= slimeInfos.size()) continue;
    const int kind = slimeInfos[size_t(j)].sId;
    if (gm) gm->eggs.Add(kind);
    // The index is saved, not the kind, because the results panel looks its sprite up in the egg
    // table.
    eng::Preferences::SetInt(c->eggDropKeys[i], j);
    // The three models land side by side, at x offsets of -1, 0 and 1 and one unit above the boss.
    if (size_t(j) < eggModels.size())
      SpawnInArena(eggModels[size_t(j)], *this, transform().position() + eng::Vec3{float(i) - 1, 1, 0});
  }
}
