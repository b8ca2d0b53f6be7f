/*
 * Drives a barn hand as a state machine stepped by FixedUpdate. From None it finds a corral and
 * walks there, and the corral's state then decides between placing an egg, feeding and vacuuming.
 * Shot, Vacuum and Walk can also be called from outside to switch the work as the corral changes.
 * A full backpack or a feeding timeout sends it to the barn, or makes it stand still if the barn
 * is full, and OnBarnFree puts it back to None. The backpack count lives in the barn's record, not
 * in the worker.
 */
#include "game/ranch/Worker.h"

#include <cmath>

#include "engine/core/Pace.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/core/PoolManager.h"
#include "game/player/CharacterBoy.h"
#include "game/ranch/Barn.h"
#include "game/ranch/Farm.h"
#include "game/seams/PlayerView.h"
#include "game/seams/GameAudio.h"
#include "engine/math/FloatMath.h"

const char* WorkerStateName(WorkerState s) {
  switch (s) {
    case WorkerState::None: return "None";
    case WorkerState::MoveToFarm: return "MoveToFarm";
    case WorkerState::PlaceEgg: return "PlaceEgg";
    case WorkerState::FeedCarrot: return "FeedCarrot";
    case WorkerState::Vacuum: return "Vacuum";
    case WorkerState::MoveToBarn: return "MoveToBarn";
    case WorkerState::Full: return "Full";
  }
  // Reached only by a number cast to the enum that matches none of its values.
  return "?";
}

namespace {
// Height is ignored, so a corral point above or below the worker's pivot can still be reached.
float FlatDistance(eng::Vec3 a, eng::Vec3 b) { return eng::Hypot(a.x - b.x, a.z - b.z); }
}  // namespace

void Worker::Awake() {
  rigid = gameObject().GetComponent<eng::Rigidbody>();
  // An agent bound beforehand is kept.
  if (!agent) agent.Reset(gameObject().GetComponent<eng::NavMeshAgent>());
}

// Gives 0 when the barn, its record or this worker's slot is absent; LoadSpeed treats that as
// level 1.
int Worker::level() const {
  Barn* b = barn.get();
  if (!b || !b->barnInfo || workerNumber < 0 || size_t(workerNumber) >= b->barnInfo->levelWorker.size()) return 0;
  return b->barnInfo->levelWorker[size_t(workerNumber)];
}

int Worker::Backpack() const {
  Barn* b = barn.get();
  if (!b || !b->barnInfo || workerNumber < 0 || size_t(workerNumber) >= b->barnInfo->plortInWorker.size()) return 0;
  return b->barnInfo->plortInWorker[size_t(workerNumber)];
}

// Without a slot the write is dropped. The value is not clamped to the capacity.
void Worker::SetBackpack(int n) {
  Barn* b = barn.get();
  if (!b || !b->barnInfo || workerNumber < 0 || size_t(workerNumber) >= b->barnInfo->plortInWorker.size()) return;
  b->barnInfo->plortInWorker[size_t(workerNumber)] = n;
}

eng::Vec3 Worker::FarmPoint() const {
  Farm* f = farm.get();
  return f ? f->transform().position() + farmPosOffset : transform().position();
}

void Worker::LoadSpeed(float percent) {
  int lv = std::max(level(), 1);
  // Each level above the first adds a tenth of the base speed: level 3 at percent 1 gives 5 + 5 *
  // 0.1 * 2 = 6.
  if (agent) agent->speed = (baseSpeed + baseSpeed * 0.1f * static_cast<float>(lv - 1)) * percent;
}

// False means the walk did not start, so callers can keep their state and try again later.
bool Worker::SendTo(eng::Vec3 point) {
  eng::NavMeshAgent* a = agent.get();
  if (!a || !a->isActiveAndEnabled() || !a->isOnNavMesh()) return false;
  return a->SetDestination(point);
}

Farm* Worker::NearestFarm() const {
  if (!slimeInfo || !GameController::HasInstance()) return nullptr;
  GameController* gc = GameController::Instance();
  if (!gc) return nullptr;
  Farm* best = nullptr;
  // Also the search limit: a corral 10000 units away or more is never chosen. On equal distances
  // the earlier one in the list wins.
  float bound = 10000;
  eng::Vec3 me = transform().position();
  for (auto& h : gc->farms) {
    Farm* f = h.get();
    if (!f || !f->gameObject().activeInHierarchy() || !f->slimeInfo) continue;
    if (f->slimeInfo->sId != slimeInfo->sId || f->state() == FarmState::ReadyHatch) continue;
    float d = eng::Distance(me, f->transform().position());
    if (d < bound) {
      bound = d;
      best = f;
    }
  }
  return best;
}

void Worker::FixedUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->gameState == GameState::None || gm->gameState == GameState::GenerateData ||
      gm->gameState == GameState::ReadyPlay)
    return;
  // 1 means walking at base speed; a faster worker goes above it, such as 1.2 at a speed of 6.
  if (animator && agent) animator->speedParam = agent->desiredVelocity().Length() / baseSpeed;
  float dt = gameObject().world().time.fixedDeltaTime;
  double now = gameObject().world().time.time;
  auto spin = [&] {
    transform().SetRotation(eng::Quat::AngleAxis(rotateSpeed * dt, eng::Vec3::Up()) * transform().rotation());
  };
  switch (workerState) {
    case WorkerState::None:
      // A corral kept from the last trip is used again without a new search.
      if (!farm) farm.Reset(NearestFarm());
      // Without ground under it the walk cannot start; it tries again on the next step.
      if (farm && SendTo(FarmPoint())) workerState = WorkerState::MoveToFarm;
      break;
    case WorkerState::MoveToFarm: {
      Farm* f = farm.get();
      if (!f) {
        workerState = WorkerState::None;
        break;
      }
      if (FlatDistance(transform().position(), FarmPoint()) >= 0.1f) break;
      // Checked before the corral's state, so a full worker does not start work whose plorts it
      // cannot carry.
      if (BackpackFull()) {
        FullOrBack();
        break;
      }
      switch (f->state()) {
        case FarmState::NoEgg: PlaceEgg(); break;
        case FarmState::Egg:
        case FarmState::OneSlime:
        case FarmState::FourSlimes: Shot(); break;
        case FarmState::Plort: Vacuum(); break;
        default: break;
      }
      break;
    }
    case WorkerState::FeedCarrot:
      spin();
      // Feeding that outlasts maxTossTime is given up, so the worker does not stay at the corral
      // for ever.
      if (now > timeToStopToss) BackToBarn();
      break;
    case WorkerState::Vacuum:
      spin();
      if (BackpackFull()) FullOrBack();
      break;
    case WorkerState::MoveToBarn:
      // A walk that could not start (no ground yet) is started again.
      if (agent && !agent->hasPath() && barn) SendTo(barn->transform().position());
      break;
    // PlaceEgg and Full do nothing per step; they wait for a call such as Shot, Walk or
    // OnBarnFree.
    default: break;
  }
  // Runs after the switch in every state, as a corral may change its kind at any moment. Dropping
  // the handle first keeps this from firing again on the next step.
  if (Farm* f = farm.get(); f && slimeInfo && f->farmInfo && f->farmInfo->slimeType != slimeInfo->sId) {
    farm.Reset();
    BackToBarn();
  }
}

void Worker::FullOrBack() {
  Barn* b = barn.get();
  if (b && b->PlortIsFull(workerNumber)) StandAndShowFull();
  else BackToBarn();
}

// Hiding the gun also breaks CarrotStream's loop condition. Stopping the sequences ends a running
// toss as well.
void Worker::StopActing() {
  if (gun) {
    gun->gameObject().SetActive(false);
    if (gun->tornado) gun->tornado->SetActive(false);
  }
  if (animator) animator->isAction = false;
  tossLayerWeight = 0;
  StopAllSequences();
}

void Worker::PlaceEgg() {
  // A repeated call while already placing must not add a second egg.
  if (workerState == WorkerState::PlaceEgg) return;
  workerState = WorkerState::PlaceEgg;
  if (Farm* f = farm.get()) f->AddEgg();
}

void Worker::Shot() {
  // Once on its way home the worker ignores the corral's calls, here and in Vacuum.
  if (workerState == WorkerState::MoveToBarn) return;
  // Ends any earlier stream, so that two do not fire at once.
  StopAllSequences();
  workerState = WorkerState::FeedCarrot;
  timeToStopToss = gameObject().world().time.time + maxTossTime;
  if (gun) {
    gun->ShotColor();
    // The gun must be active before CarrotStream starts, since the stream runs only while it is.
    gun->gameObject().SetActive(true);
    if (gun->tornado) gun->tornado->SetActive(false);
  }
  if (animator) animator->isAction = true;
  StartSequence(CarrotStream());
}

// As the player's stream: a long frame fires every carrot its time owes.
eng::Sequence Worker::CarrotStream() {
  const eng::Time& time = gameObject().world().time;
  eng::Pace pace(carrotDelay, time.time, true);
  while (gun && gun->gameObject().activeSelf()) {
    eng::Transform& muzzle = gun->spawnPoint ? gun->spawnPoint->transform : gun->transform();
    // At 0.05 seconds a carrot, a frame of 0.2 seconds owes about four.
    for (int n = pace.Due(time.time); n > 0; --n) SpawnCarrot(muzzle);
    co_await eng::Wait(pace.UntilNext());
  }
}

void Worker::SpawnCarrot(eng::Transform& at) {
  // Counts the throw even when no carrot prefab is set.
  ++carrotsSpawned;
  if (carrot)
    if (eng::GameObject* c = PoolManager::Instance()->Spawn(carrot, at.position(), at.rotation())) c->SetActive(true);
}

void Worker::Vacuum() {
  if (workerState == WorkerState::MoveToBarn) return;
  StopAllSequences();
  workerState = WorkerState::Vacuum;
  if (gun) {
    gun->VacuumColor();
    gun->gameObject().SetActive(true);
    if (gun->tornado) gun->tornado->SetActive(true);
  }
  if (animator) animator->isAction = true;
  tossLayerWeight = 0;
}

// Stops the current action first, then goes on to the next egg, or leaves the corral if the
// backpack is full.
void Worker::Walk() {
  StopActing();
  if (!BackpackFull()) PlaceEgg();
  else FullOrBack();
}

void Worker::BackToBarn() {
  // The state changes even if the walk cannot start; FixedUpdate keeps retrying while there is no
  // path. The farm handle stays, so the next trip returns to the same corral.
  workerState = WorkerState::MoveToBarn;
  StopActing();
  if (barn) SendTo(barn->transform().position());
}

void Worker::StandAndShowFull() {
  workerState = WorkerState::Full;
  StopActing();
  PlayerView& player = eng::Service<PlayerView>();
  // The distance is checked only at this moment; a player who comes within 6 units later does not
  // bring up the sign.
  if (fullCanvas && player.Present() && eng::Distance(player.Position(), transform().position()) < 6)
    fullCanvas->SetActive(true);
}

void Worker::OnBarnFree() {
  workerState = WorkerState::None;
  if (fullCanvas) fullCanvas->SetActive(false);
}

void Worker::AddPlort() { SetBackpack(Backpack() + 1); }

void Worker::Toss() {
  timeToStopToss = gameObject().world().time.time + maxTossTime;
  // A CarrotStream still running ends at its next check of the gun.
  if (gun) gun->gameObject().SetActive(false);
  tossLayerWeight = 1;
  workerState = WorkerState::FeedCarrot;
}

void Worker::TossCarrot() {
  StartSequence(TossSequence());
  static const char* kPlant[] = {"plantCarrot1", "plantCarrot2", "plantCarrot3"};
  Sounds().PlaySfxNear(kPlant[eng::GlobalRandom().Range(0, 3)], transform().position());
}

eng::Sequence Worker::TossSequence() {
  const eng::Time& time = gameObject().world().time;
  eng::Pace pace(carrotDelay, time.time, true);
  // One carrot per spawn point; i advances in the inner loop, so a long frame can fill several
  // points. An unset point uses the worker's own position.
  for (size_t i = 0; i < carrotSpawnPos.size();) {
    for (int n = pace.Due(time.time); n > 0 && i < carrotSpawnPos.size(); --n, ++i)
      SpawnCarrot(carrotSpawnPos[i] ? carrotSpawnPos[i]->transform : transform());
    if (i < carrotSpawnPos.size()) co_await eng::Wait(pace.UntilNext());
  }
}

// Contacts do nothing; arrival at the corral is judged by distance in FixedUpdate.
void Worker::OnTriggerEnter(eng::Collider&) {}

// -1 stands for a worker with no kind.
int Worker::WorkerSlimeType() const { return slimeInfo ? slimeInfo->sId : -1; }
