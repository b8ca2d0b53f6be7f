/*
 * Runs the bunny from hunger to burst. FixedUpdate makes it hungry once the clock passes
 * timeCheck, and OnNearPlayer can then start a feeding that turns it and shows the cloud. Carrots
 * from the pool reach Eat through the catching volume; the last one needed ends the feeding and
 * triggers the jump, whose animation calls Explose for the reward. The flags isHungry and isEating
 * must both be set for a carrot to count, and feedTime tells a first play from the extra one.
 */
#include "game/minigames/BunnySlime.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/random/Random.h"
#include "engine/render/Renderable.h"
#include "engine/tween/Tween.h"
#include "game/core/PoolManager.h"
#include "game/seams/GameAudio.h"
#include "game/seams/MinigamePanels.h"

// ---------------------------------------------------------------- cloud, volume, model

void BunnyCloud::FixedUpdate() {
  const double now = gameObject().world().time.time;
  if (now <= spawnTime || !carrot) return;
  auto& r = eng::GlobalRandom();
  const eng::Vec3 at = transform().position() + eng::Vec3{r.Range(-spawnRange, spawnRange), 0, 0};
  const eng::Quat turn = eng::Quat::Euler(r.Range(0.f, 360.f), r.Range(0.f, 360.f), r.Range(0.f, 360.f));
  if (eng::GameObject* o = PoolManager::Instance()->Spawn(carrot, at, turn)) o->SetActive(true);
  // Counted from now, so a cloud hidden for a while starts with one carrot and then the usual gap
  // instead of making up for lost time.
  spawnTime = now + delayTime;
}

void BunnyColider::OnTriggerEnter(eng::Collider& other) {
  if (other.gameObject().layer != carrotBulletLayer) return;
  if (BunnySlime* b = bunny.get()) b->Eat();
  // The carrot goes back to the pool even when Eat refuses it.
  PoolManager::Instance()->Recycle(&other.gameObject());
}

void BunnyModel::ChangeRotateWhenUnderLand() {
  if (BunnySlime* b = bunny.get()) b->transform().SetRotation(eng::Quat::Euler(0, 180, 0));
}

void BunnyModel::BunnyExplose() {
  if (BunnySlime* b = bunny.get()) b->Explose();
}

// ---------------------------------------------------------------- the bunny

void BunnySlime::Start() {
  isHungry = isEating = false;
  StartClock();
  SetShowText(kHungry);
}

void BunnySlime::FixedUpdate() {
  if (isHungry) ShowSign(PlayerCloserThan(7) && !isEating && !RainFalling());
  else if (Now() > timeCheck) {
    carrotCount = 0;
    isHungry = true;
  }
  Wander(isEating);
  if (animator && agent) animator->SetFloat("speed", agent->desiredVelocity().Length());
}

std::string BunnySlime::ShowText() const {
  auto* r = showInfo ? showInfo->GetComponent<eng::Renderable>() : nullptr;
  return r ? r->text : "";
}

void BunnySlime::SetShowText(const std::string& text) {
  if (auto* r = showInfo ? showInfo->GetComponent<eng::Renderable>() : nullptr) r->text = text;
}

bool BunnySlime::HasRoom() const {
  const eng::Vec3 at = transform().position();
  const eng::Vec3 down{0, -1, 0};
  // There must be platform within the ray's 10 units on both sides, 2 units out along x.
  return eng::Physics::Raycast(at + eng::Vec3{-2, 0, 0}, down, 10, platformLayerMask) &&
         eng::Physics::Raycast(at + eng::Vec3{2, 0, 0}, down, 10, platformLayerMask);
}

void BunnySlime::OnNearPlayer() {
  if (!HasRoom()) {
    RunFromPlayer(isEating);
    SetShowText(kNoRoom);
    // Each message gets its own number, so an older timer cannot cut a newer one short. With
    // messages at 0 s and 1.5 s, the timer ending at 2 s finds number 2 instead of 1 and does
    // nothing; the next restores the text at 3.5 s.
    const int serial = ++speech_;
    eng::Handle<BunnySlime> self(this);
    eng::DelayedCall(2.f, [self, serial] {
      if (BunnySlime* b = self.get(); b && b->speech_ == serial) b->SetShowText(kHungry);
    }, true).SetLink(&gameObject());
    return;
  }
  if (!GuidePresent() && isHungry && !isEating) ReadyHarvest();
  else RunFromPlayer(isEating);
}

void BunnySlime::HideUnderCloud() {
  eng::Handle<BunnySlime> self(this);
  eng::DORotate(transform(), {0, 0, 0}, 0.5f).SetLink(&gameObject()).OnComplete([self] {
    BunnySlime* b = self.get();
    // The turn takes half a second, and a feeding that ended meanwhile must not bring out the
    // cloud.
    if (!b || !b->isEating) return;
    b->Trigger("hiding");
    if (b->cloud) b->cloud->SetActive(true);
  });
}

void BunnySlime::ReadyHarvest() {
  isEating = true;
  if (agent) agent->SetEnabled(false);
  ShowSign(false);
  HideUnderCloud();
  if (gameController) gameController->OnHavestBunnySlime(*this);
}

void BunnySlime::Eat() {
  if (!isEating || !isHungry) return;
  carrotCount += 1;
  Trigger("hitCarrot");
  Spawn(heartVfx, bunnyMesh ? bunnyMesh->transform.position() : transform().position());
  Sounds().PlaySfxRandom("chew_carrot");
  eng::Service<MinigamePanels>().ChangeCarrotSlider(float(carrotCount) / kCarrotsToBurst);
  if (carrotCount != kCarrotsToBurst) return;
  BunnyEatCarrot();
  if (cloud) cloud->SetActive(false);
}

void BunnySlime::BunnyEatCarrot() {
  timeCheck = RefillAt();
  ShowSign(false);
  if (bunnyMesh) eng::DOLocalMove(bunnyMesh->transform, {0, 0, 0}, 0.5f).SetLink(bunnyMesh.get());
  isHungry = isEating = false;
  carrotCount = 0;
  Trigger("jumping");
}

void BunnySlime::Explose() {
  const eng::Vec3 at = (bunnyMesh ? bunnyMesh->transform.position() : transform().position()) + eng::Vec3{0, 0.5f, 0};
  DropPlorts(kBunnyPlort, eng::GlobalRandom().Range(minPlort, maxPlort), at);
  DropRock(rockPlort, at);
  Sounds().PlaySfxRandom("slimeExplode");
  Spawn(exploseVfx, transform().position() + eng::Vec3{0, 0.5f, 0});
  if (!gameController) return;
  // The first burst has feedTime 0 and offers another play; RefillBunny makes it 1, so the second
  // burst closes the feeding.
  if (feedTime > 0) gameController->CloseFeedBunny();
  else gameController->ShowBunnyAgainPanel();
}

void BunnySlime::RefillBunny() {
  // Ends the wait: the next fixed step with a later clock sets isHungry and clears the count, and
  // carrots feed again from then.
  timeCheck = Now();
  isEating = true;
  feedTime += 1;
  HideUnderCloud();
  ShowSign(false);
}

void BunnySlime::EndBunny() {
  if (agent) agent->SetEnabled(true);
  if (bunnyMesh) bunnyMesh->transform.localPosition = {};
  ShowSign(false);
  feedTime = 0;
}
