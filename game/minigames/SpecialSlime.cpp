/*
 * Holds the behaviour the special slimes share, which their subclasses call from their own updates
 * with a flag telling whether a minigame is on. Two world times steer it: timeCheck for the next
 * fill and timeToMove for the next wander step. Payouts are credited through the controller,
 * looked up by handle and checked before use. The trigger volume at the end filters contacts and
 * passes the player's approach to OnNearPlayer.
 */
#include "game/minigames/SpecialSlime.h"

#include "engine/anim/Animator.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/random/Random.h"
#include "game/core/GameManager.h"
#include "game/core/PoolManager.h"
#include "game/core/PaidPickup.h"
#include "game/seams/PlayerView.h"
#include "game/seams/TutorialGuide.h"

void SpecialSlime::Awake() { RefreshController(gameController); }

void SpecialSlime::OnEnable() {
  RefreshController(gameController);
  if (eng::NavMeshAgent* a = agent.get()) a->Warp(transform().position());
}

double SpecialSlime::Now() const { return gameObject().world().time.time; }

// timeCheck and timeToMove are moments of world time to compare with Now(), not remaining waits.
void SpecialSlime::StartClock() {
  timeCheck = firstfillTime != 0 ? firstfillTime : eng::GlobalRandom().Range(20.f, 180.f);
  timeToMove = delayMoveTime;
}

bool SpecialSlime::RainFalling() const {
  const GameController* gc = gameController.get();
  return gc && gc->carrotRain && gc->carrotRain->activeInHierarchy();
}

bool SpecialSlime::GuidePresent() const {
  const GameController* gc = gameController.get();
  return gc && gc->indicator;
}

bool SpecialSlime::PlayerCloserThan(float range) const { return PlayerWithin(transform().position(), range); }

// The rotation is set only during a call with `shown` true, so a caller must repeat the call for
// the sign to follow the camera. The sign takes the camera's own orientation, which keeps it
// parallel to the screen instead of turned towards the camera's position.
void SpecialSlime::ShowSign(bool shown) {
  eng::GameObject* sign = showInfo.get();
  if (!sign) return;
  if (sign->activeSelf() != shown) sign->SetActive(shown);
  if (!shown) return;
  eng::Quat cam = gameObject().world().cameras().Output().rotation;
  sign->transform.SetRotation(eng::Quat::LookRotation(cam * eng::Vec3::Forward(), cam * eng::Vec3::Up()));
}

bool SpecialSlime::CanWalk(bool inMinigame) const {
  const eng::NavMeshAgent* a = agent.get();
  return a && a->enabled() && a->isOnNavMesh() && !inMinigame;
}

void SpecialSlime::Wander(bool inMinigame) {
  // A plot that opened after the slime woke takes it onto the walkable area now.
  if (eng::NavMeshAgent* a = agent.get(); a && a->enabled() && !a->isOnNavMesh() && !inMinigame)
    a->Warp(transform().position());
  if (!CanWalk(inMinigame) || Now() <= timeToMove) return;
  auto& r = eng::GlobalRandom();
  // Each axis is drawn on its own, so a diagonal step can reach about 1.4 units.
  agent->SetDestination(transform().position() + eng::Vec3{r.Range(-1.f, 1.f), 0, r.Range(-1.f, 1.f)});
  timeToMove = Now() + delayMoveTime;
}

void SpecialSlime::RunFromPlayer(bool inMinigame) {
  if (!CanWalk(inMinigame)) return;
  eng::Vec3 away = transform().position() - eng::Service<PlayerView>().Position();
  // Height is dropped before normalising, so the whole length goes into the ground plane: a slime
  // at x = 2 fleeing a player at x = 0 heads for x = 7.
  away.y = 0;
  away = away.Normalized();
  agent->SetDestination(transform().position() + away * 5.f);
  // Pushes the next wander step back; otherwise Wander could replace the escape target on the next
  // update.
  timeToMove = Now() + delayMoveTime;
}

// With the default waits, a burst at 1000 s refills at 1300 s, or at 1120 s once the tree is
// built.
double SpecialSlime::RefillAt() const {
  const GameManager* gm = GameManager::Instance();
  return Now() + (gm && gm->christmasTreeBuilded ? christmasRefillTime : refillTime);
}


void SpecialSlime::DropPlorts(int kind, int count, eng::Vec3 at) {
  GameController* gc = gameController.get();
  // `kind` indexes groundPlort, so the range is checked first; a bad kind or a missing controller
  // neither credits nor drops.
  if (!gc || kind < 0 || kind >= kSlimeKinds) return;
  const eng::Prefab* plort = gc->groundPlort[size_t(kind)];
  for (int i = 0; i < count; ++i) {
    gc->PlusSlimeCount(kind);
    SpawnCredited(plort, at);
  }
}

int SpecialSlime::DropRock(const eng::Prefab* rockTemplate, eng::Vec3 at) { return DropCreditedRock(rockTemplate, at); }

void SpecialSlime::Spawn(const eng::Prefab* effect, eng::Vec3 at) {
  if (!effect) return;
  if (auto* pool = PoolManager::Instance())
    if (eng::GameObject* o = pool->Spawn(effect, at)) o->SetActive(true);
}

void SpecialSlime::Trigger(const std::string& name) {
  if (eng::Animator* a = animator.get()) a->SetTrigger(name);
}

void CheckPlayerNearSpecialSlime::OnTriggerEnter(eng::Collider& other) {
  SpecialSlime* s = slime.get();
  if (!s || other.gameObject().layer != playerLayer) return;
  // Rain holds back each slime with this volume, the guide only those with blockedByGuide set.
  if (s->RainFalling() || (blockedByGuide && s->GuidePresent())) return;
  s->OnNearPlayer();
}
