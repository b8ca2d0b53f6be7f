/*
 * Plays an egg's hatching along a timeline that moves while animatorSpeed is non-zero. Update
 * fires three crack sounds and then the break as their times pass; the break puts the slime in the
 * corral, posts the event that tells how the egg was hatched and recycles the egg.
 */
#include "game/ranch/HatchableEgg.h"

#include "game/core/EventDispatcher.h"
#include "game/core/PoolManager.h"
#include "game/ranch/Farm.h"
#include "game/seams/GameAudio.h"

void HatchableEgg::OnEnable() {
  // Every spawn starts paused at the beginning, with its music.
  timeline.Reset();
  broken_ = false;
  animatorSpeed = 0;
  Sounds().PlaySfx("eggBgStart");
  Sounds().PlayLoop("eggBgLoop");
}

void HatchableEgg::Update() {
  timeline.time += gameObject().world().time.deltaTime * animatorSpeed;
  const float at[4] = {timeline.crack1, timeline.crack2, timeline.crack3, timeline.broke};
  // A slow frame can pass several marks at once: with reached at 1 and time beyond crack2 and
  // crack3, both fire in this frame, in order.
  while (timeline.reached < 4 && timeline.time >= at[timeline.reached]) {
    int e = timeline.reached++;
    if (e == 0) Crack1();
    else if (e == 1) Crack2();
    else if (e == 2) Crack3();
    else EggBroke();
  }
}

void HatchableEgg::Crack1() { Sounds().PlaySfx("eggCrack1"); }
void HatchableEgg::Crack2() { Sounds().PlaySfx("eggCrack2"); }
void HatchableEgg::Crack3() { Sounds().PlaySfx("eggCrack3"); }

void HatchableEgg::EggBroke() {
  // A second call would spawn another slime and post the event again.
  if (broken_) return;
  broken_ = true;
  eng::Vec3 at = transform().position();
  auto* pool = PoolManager::Instance();
  Farm* f = farm.get();
  if (f) {
    const eng::Prefab* slime = SlimeTemplates(f->farmInfo ? f->farmInfo->slimeType : 0).slime1;
    if (eng::GameObject* o = f->SpawnInCorral(slime)) o->transform.SetPosition(at);
  }
  if (explosion) pool->Spawn(explosion, at);
  Sounds().StopLoop();
  Sounds().PlaySfx("eggResult");
  if (isRerollEgg) {
    bool success = f && f->isSuccess;
    Events::PostEvent(EventID::OnEggHatchedFromReroll, success);
    if (success && confetti) pool->Spawn(confetti, at + eng::Vec3(0, 3, 0));
  } else {
    Events::PostEvent(isEventEgg ? EventID::OnEventEggHatched : EventID::OnEggHatched);
  }
  pool->Recycle(&gameObject());
}
