/*
 * Moves one slime of the herd by giving its nav agent destinations. Each fixed step first tests
 * for a living boss nearby and flees if there is one; otherwise, when the timer has run out, it
 * picks a new wander point. Die takes the slime off the controller's list, which is what the loss
 * check counts.
 */
#include "game/event/bossfight/FriendlySlimeEvent.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/random/Random.h"
#include "game/event/bossfight/EventGameController.h"
#include "game/event/bossfight/SlimeBossEvent.h"

void FriendlySlimeEvent::Awake() {
  if (!agent) agent.Reset(gameObject().GetComponent<eng::NavMeshAgent>());
  // The random extra of up to a second, 3 to 4 s by default, keeps the herd from wandering in
  // step.
  delayMoveTime = eng::GlobalRandom().Range(delayMoveTime, delayMoveTime + 1);
  timeToMove = delayMoveTime;
  if (eng::NavMeshAgent* a = agent.get()) a->speed = speed;
}

void FriendlySlimeEvent::PlaceAt(eng::Vec3 p) {
  if (eng::NavMeshAgent* a = agent.get(); a && a->enabled()) a->Warp(p);
  else transform().SetPosition(p);
}

void FriendlySlimeEvent::FixedUpdate() {
  if (dead) return;
  const double now = gameObject().world().time.time;
  eng::NavMeshAgent* a = agent.get();
  EventGameController* c = EventGameController::Existing();
  SlimeBossEvent* boss = c ? c->boss.get() : nullptr;
  const eng::Vec3 here = transform().position();
  if (gameStarted && boss && !boss->dead) {
    eng::Vec3 away = here - boss->transform().position();
    // Height is ignored, so only the distance along the ground frightens the slime.
    away.y = 0;
    if (away.Length() < fearRadius) {
      if (a && a->enabled() && a->isOnNavMesh()) {
        // Standing exactly on the boss gives no direction to normalize, so +x is used.
        const eng::Vec3 dir = away.Length() > 1e-4f ? away.Normalized() : eng::Vec3{1, 0, 0};
        a->SetDestination(here + dir * 5);
        // Fleeing keeps pushing the wander timer on: with a delay of 3.4 s, a slime last chased at
        // 20 s wanders again after 23.4 s, and scared stays set until then.
        timeToMove = now + delayMoveTime;
      }
      scared = true;
      return;
    }
  }
  if (now > timeToMove) {
    auto& random = eng::GlobalRandom();
    if (a && a->enabled()) a->SetDestination(here + eng::Vec3{random.Range(-3.f, 3.f), 0, random.Range(-3.f, 3.f)});
    timeToMove = now + delayMoveTime;
    scared = false;
  }
}

void FriendlySlimeEvent::Die() {
  if (dead) return;
  dead = true;
  if (EventGameController* c = EventGameController::Existing()) c->RemoveSlime(this);
  if (deathEffect) {
    eng::GameObject* o = deathEffect->Instantiate(gameObject().world(), transform().parent());
    o->transform.SetPosition(transform().position());
  }
  gameObject().world().Destroy(&gameObject());
}
