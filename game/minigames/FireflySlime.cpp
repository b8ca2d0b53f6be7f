/*
 * Runs the firefly slime's feeding, with a separate flying part as the target for carrots.
 * ReadyHarvest stops the slime and sends the fly to its focus point, where it hovers by a chain of
 * tweens. A carrot hitting the fly reaches the slime's Eat, which makes the fly grow and, at the
 * full count, pays out and calls Explose at once. The controller then offers another play or
 * closes, and EndFirefly stops the fly, brings it home and lets the slime walk again.
 */
#include "game/minigames/FireflySlime.h"

#include "engine/core/Sequence.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/random/Random.h"
#include "engine/tween/Tween.h"
#include "game/core/PoolManager.h"
#include "game/seams/GameAudio.h"

// ---------------------------------------------------------------- the flying part

void HungryFirefly::FlyToFocusPoint() { isEating = isFlyToFocusPoint = true; }

void HungryFirefly::StopHovering() {
  // The flags go first, because Hover checks isEating before it starts another tween; the running
  // one is then killed.
  isEating = isFlyToFocusPoint = false;
  eng::DOKill(&transform());
}

void HungryFirefly::FixedUpdate() {
  if (!isEating || !isFlyToFocusPoint || !focusPoint) return;
  const eng::Vec3 target = focusPoint->transform.position();
  eng::Vec3 to = target - transform().position();
  const float step = speed * gameObject().world().time.fixedDeltaTime;
  // The last step lands on the target itself, so the fly cannot shoot past it and turn back.
  if (to.Length() <= step) transform().SetPosition(target);
  else transform().SetPosition(transform().position() + to.Normalized() * step);
  if (eng::Distance(transform().position(), target) < 0.1f) {
    // From here the hover tween moves the fly, so this method must stop writing its position.
    isFlyToFocusPoint = false;
    Hover();
  }
}

void HungryFirefly::Hover() {
  // The chain goes on after a burst and ends when StopHovering clears isEating, so an extra play
  // finds the fly still in place.
  if (!isEating || !focusPoint) return;
  auto& r = eng::GlobalRandom();
  const eng::Vec3 to = focusPoint->transform.position() + eng::Vec3{r.Range(-randomX, randomX), r.Range(-randomY, randomY), 0};
  eng::Handle<HungryFirefly> self(this);
  eng::DOMove(transform(), to, 1.f).SetEase(eng::EaseType::InOutSine).SetLink(&gameObject()).OnComplete([self] {
    if (HungryFirefly* f = self.get()) f->Hover();
  });
}

void HungryFirefly::OnTriggerEnter(eng::Collider& other) {
  if (other.gameObject().layer != carrotBulletLayer) return;
  if (FireflySlime* s = fireflySlime.get()) s->Eat();
  if (impact)
    if (eng::GameObject* o = PoolManager::Instance()->Spawn(impact, transform().position() + eng::Vec3{0, 0.5f, 0})) o->SetActive(true);
  PoolManager::Instance()->Recycle(&other.gameObject());
}

// ---------------------------------------------------------------- the slime

void FireflySlime::Start() {
  isHungry = isEating = false;
  StartClock();
}

void FireflySlime::FixedUpdate() {
  if (isHungry) ShowSign(PlayerCloserThan(7) && !isEating && !RainFalling());
  else if (Now() > timeCheck) {
    carrotCount = 0;
    isHungry = true;
  }
  Wander(isEating);
}

void FireflySlime::OnNearPlayer() {
  if (isHungry && !isEating) ReadyHarvest();
  else RunFromPlayer(isEating);
}

void FireflySlime::ReadyHarvest() {
  isEating = true;
  if (agent) agent->SetEnabled(false);
  ShowSign(false);
  HungryFirefly* fly = hungryFirefly.get();
  if (gameController && fly && fly->crossHair && fly->focusPoint)
    gameController->OnFeedFireflySlime(*this, *fly->crossHair, *fly->focusPoint);
  eng::DORotate(transform(), {0, 0, 0}, 1.f).SetLink(&gameObject());
  if (!fly) return;
  eng::DORotate(fly->transform(), {0, 180, 0}, 1.f).SetLink(&fly->gameObject());
  eng::DOScale(fly->transform(), 1.f, 1.f).SetLink(&fly->gameObject());
  fly->FlyToFocusPoint();
}

void FireflySlime::Eat() {
  // Carrots still in the air after the burst feed nothing.
  if (!isHungry || !isEating) return;
  carrotCount += 1;
  HungryFirefly* fly = hungryFirefly.get();
  if (fly) {
    // The size comes from the slime's scale and the count, not from the fly's last size, so growth
    // does not compound: 5 carrots give 1.5 times the slime's scale, 10 give twice.
    fly->transform().localScale = transform().localScale * (1 + 0.1f * float(carrotCount));
  }
  if (carrotCount != kCarrotsToBurst) return;
  const eng::Vec3 at = (fly ? fly->transform().position() : transform().position()) + eng::Vec3{0, 0.5f, 0};
  DropPlorts(kFireflyPlort, eng::GlobalRandom().Range(minplort, maxPlort), at);
  DropRock(rockPlort, at);
  Explose();
}

void FireflySlime::Explose() {
  carrotCount = 0;
  isHungry = isEating = false;
  HungryFirefly* fly = hungryFirefly.get();
  Spawn(fireflyExplosion, (fly ? fly->transform().position() : transform().position()) + eng::Vec3{0, 0.5f, 0});
  Sounds().PlaySfxRandom("slimeExplode");
  if (fly) {
    if (fly->crossHair) {
      fly->crossHair->SetActive(false);
      eng::Vec3 focus = fly->focusPoint ? fly->focusPoint->transform.localPosition : eng::Vec3{};
      // A focus point at (0.5, 2, 3) puts the hidden cross hair at (0, 2, 2), centred in x and one
      // unit less in z.
      fly->crossHair->transform.localPosition = {0, focus.y, focus.z - 1};
    }
    fly->transform().localScale = {1, 1, 1};
  }
  timeCheck = RefillAt();
  ShowSign(false);
  if (!gameController) return;
  if (feedTime > 0) gameController->CloseFeedFirefly();
  else gameController->ShowFeedFireflyAgain();
}

void FireflySlime::RefillFirefly() {
  // Cuts short the wait that Explose set: the next fixed step with a later clock makes the slime
  // hungry. isEating is already true by then, so the sign stays hidden.
  timeCheck = Now();
  isEating = true;
  feedTime += 1;
}

void FireflySlime::EndFirefly() {
  if (HungryFirefly* fly = hungryFirefly.get()) fly->StopHovering();
  isEating = false;
  feedTime = 0;
  StartSequence(SettleFirefly());
}

eng::Sequence FireflySlime::SettleFirefly() {
  co_await eng::Wait(1.0);
  if (HungryFirefly* fly = hungryFirefly.get()) {
    eng::DOLocalMove(fly->transform(), {0, 1, 0}, 1.f).SetLink(&fly->gameObject());
    eng::DOScale(fly->transform(), 1.5f, 1.f).SetLink(&fly->gameObject());
    eng::DOLocalRotate(fly->transform(), {0, 0, 0}, 1.f).SetLink(&fly->gameObject());
  }
  co_await eng::Wait(1.0);
  // Two seconds after the end, when the one-second tweens have had time to bring the fly home.
  if (agent) agent->SetEnabled(true);
}
