#include "game/fishing/Flock.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/random/Random.h"
#include "engine/tween/Tween.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameController.h"
#include "game/fishing/FishingPanel.h"
#include "game/fishing/FlockUnit.h"
#include "game/fishing/Hook.h"
#include "game/seams/Fishing.h"
#include "game/core/PaidPickup.h"

void Flock::Start() {
  // The school alone hears the catch and tells its fish first, so the fish on the hook is caught
  // before the school counts what is left (and pays it if that was the last).
  Events::RegisterListener(EventID::OnFishCaught, this, [this](const std::any&) { OnFishCaught(); });
  listening_ = true;
  plortsPaid.assign(size_t(kSlimeKinds), 0);
  for (auto& u : allUnits)
    if (u) u->gameObject().SetActive(false);
}

void Flock::OnDestroy() {
  if (listening_) Events::RemoveListener(EventID::OnFishCaught, this);
  listening_ = false;
}

void Flock::GatherObstacles() {
  obstacles.clear();
  uint32_t mask = 0;
  for (auto& u : allUnits)
    if (u) mask |= u->obstacleMask;
  // A fish may swim a little past its home; its probe reaches obstacleDistance beyond that.
  const float reach = HomeReach() + obstacleDistance();
  for (eng::Collider* c : eng::Physics::OverlapSphere(transform().position(), reach, mask)) obstacles.emplace_back(c);
}

bool Flock::Probe(eng::Vec3 origin, eng::Vec3 direction, float distance, eng::RaycastHit& hit) const {
  bool found = false;
  for (const auto& h : obstacles) {
    eng::Collider* c = h.get();
    eng::RaycastHit one;
    if (!c || !c->isActiveAndEnabled() || !c->Raycast(origin, direction, one, found ? hit.distance : distance)) continue;
    if (!found || one.distance < hit.distance) hit = one;
    found = true;
  }
  return found;
}

void Flock::ActiveFlock() {
  isActive = true;
  GatherObstacles();
  GenerateUnits();
  if (fishCooldown) fishCooldown->SetActive(false);
  if (!schoolOfFish) return;
  eng::Handle<Flock> self(this);
  eng::DOLocalMove(schoolOfFish->transform, {0, -1.5f, 0}, 1).OnComplete([self] {
    Flock* f = self.get();
    if (!f || !f->isActive) return;
    f->SetActiveSchoolOfFish(false);
  });
}

void Flock::SetActiveSchoolOfFish(bool shown) {
  for (auto* o : {schoolOfFish.get(), bubbleSurface.get(), fishCooldown.get()})
    if (o) o->SetActive(shown);
}

void Flock::GenerateUnits() {
  const eng::Vec3 centre = transform().position();
  for (auto& h : allUnits) {
    FlockUnit* u = h.get();
    if (!u) continue;
    u->gameObject().SetActive(true);
    eng::Vec3 r = rng.InsideUnitSphere();
    u->transform().SetPosition(centre + eng::Vec3{r.x * spawnBounds.x, r.y * spawnBounds.y, r.z * spawnBounds.z});
    u->transform().SetRotation(eng::Quat::Euler(0, float(rng.Range(0, 360)), 0));
    u->currentVelocity = {};
    u->AssignFlock(*this);
    u->InitializeSpeed(rng.Range(minSpeed(), maxSpeed()));
  }
}

void Flock::Update() {
  if (isActive) Step(gameObject().world().time.deltaTime);
}

void Flock::Step(float dt) {
  stepUnits_.clear();
  for (auto& h : allUnits)
    if (FlockUnit* u = h.get()) {
      u->Sense();
      stepUnits_.push_back(u);
    }
  for (FlockUnit* u : stepUnits_) {
    switch (u->state) {
      case FishState::Idle: u->MoveUnit(dt); break;
      case FishState::Follow: u->FollowHook(dt); break;
      case FishState::Bitten: u->StickHook(); break;
      case FishState::Caught: break;
    }
  }
}

bool Flock::FishInFlockIsNotEmpty() const {
  for (auto& h : allUnits)
    if (h && h->state == FishState::Idle) return true;
  return false;
}

int Flock::CaughtCount() const {
  int n = 0;
  for (auto& h : allUnits)
    if (h && h->state == FishState::Caught) ++n;
  return n;
}

// Fish 0 to 2 share seven casts in ten, 3 and 4 two, 5 one; a fish that is not idle is drawn
// again. Asked only while some fish is idle.
int Flock::ChoosenFish() {
  if (allUnits.size() < size_t(kUnits) || !FishInFlockIsNotEmpty()) return -1;
  for (;;) {
    const float r = rng.Value();
    int index = r < 0.7f ? rng.Range(0, 3) : r < 0.9f ? rng.Range(3, 5) : 5;
    FlockUnit* u = allUnits[size_t(index)].get();
    if (u && u->state == FishState::Idle) return index;
  }
}

void Flock::OnHookGoIn() {
  if (!isActive) return;
  const int index = ChoosenFish();
  if (index < 0) return;
  baitedFish = index;
  FlockUnit* u = allUnits[size_t(index)].get();
  u->hook = hook;
  u->state = FishState::Follow;
}

void Flock::OnFishCaught() {
  for (auto& h : allUnits)
    if (h) h->OnFishCaught();
  hook.Reset();
  if (isActive && !FishInFlockIsNotEmpty())
    if (FishingPanel* p = fishingPanel.get()) p->CloseFishingPanel();
}

void Flock::DeactiveFlock() {
  if (!isActive) return;
  isActive = false;
  ++visits;
  StartSequence(ShowDecorationLater());
  PayOut();
  for (auto& h : allUnits) {
    FlockUnit* u = h.get();
    if (!u) continue;
    u->gameObject().SetActive(false);
    u->state = FishState::Idle;
    u->hook.Reset();
  }
  baitedFish = -1;
}

eng::Sequence Flock::ShowDecorationLater() {
  co_await eng::WaitRealtime(1);
  SetActiveSchoolOfFish(true);
  if (schoolOfFish) eng::DOLocalMove(schoolOfFish->transform, {0, -0.2f, 0}, 1);
}

// Credited here, at the grant: the plorts and gems that then pop out above the player only show
// what is already counted, so a game ended while they fly keeps all of it.
void Flock::PayOut() {
  GameController* gc = GameController::Existing();
  FishingAngler& angler = eng::Service<FishingAngler>();
  const eng::Vec3 at = angler.Position() + eng::Vec3{0, 1, 0};
  for (auto& h : allUnits) {
    FlockUnit* u = h.get();
    if (!u || u->state != FishState::Caught) continue;
    const int kind = u->slimeInfo.sId;
    if (kind < 0 || kind >= kSlimeKinds) continue;
    if (gc) gc->PlusSlimeCount(kind);
    ++plortsPaid[size_t(kind)];
    SpawnCredited(gc ? gc->groundPlort[size_t(kind)] : nullptr, at);
  }
  rockPaid += DropCreditedRock(rockPlort, at);
}
