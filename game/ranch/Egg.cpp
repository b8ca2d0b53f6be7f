/*
 * Plays an egg's timeline of three cracks and a break, then swaps the egg for a big slime in its
 * corral. The clock restarts on each enable because eggs are pooled, and the break ends by
 * recycling the egg.
 */
#include "game/ranch/Egg.h"

#include "game/core/PoolManager.h"
#include "game/ranch/Farm.h"
#include "game/seams/GameAudio.h"

namespace {
// Advances the timeline and fires each event it passes, in order.
template <class Egg>
void RunTimeline(Egg& egg, EggTimeline& tl, float dt) {
  tl.time += dt;
  const float at[4] = {tl.crack1, tl.crack2, tl.crack3, tl.broke};
  // A long frame can pass several marks: with the default times, a first step of 1.3 seconds fires
  // the first two cracks in order.
  while (tl.reached < 4 && tl.time >= at[tl.reached]) {
    int e = tl.reached++;
    if (e == 0) egg.Crack1();
    else if (e == 1) egg.Crack2();
    else if (e == 2) egg.Crack3();
    else egg.EggBroke();
  }
}
}  // namespace

void Egg::OnEnable() {
  timeline.Reset();
  broken_ = false;
}

void Egg::Update() { RunTimeline(*this, timeline, gameObject().world().time.deltaTime); }

void Egg::Crack1() { Sounds().PlaySfxNear("eggCrack1", transform().position()); }
void Egg::Crack2() { Sounds().PlaySfxNear("eggCrack2", transform().position()); }
void Egg::Crack3() { Sounds().PlaySfxNear("eggCrack3", transform().position()); }

void Egg::EggBroke() {
  // A second call before the next enable would hatch another slime and recycle the egg twice.
  if (broken_) return;
  broken_ = true;
  eng::Vec3 at = transform().position();
  auto* pool = PoolManager::Instance();
  // Without a corral no slime appears, but the egg still bursts and is recycled.
  if (Farm* f = farm.get()) {
    const eng::Prefab* slime = SlimeTemplates(f->farmInfo ? f->farmInfo->slimeType : 0).slime1;
    if (eng::GameObject* o = f->SpawnInCorral(slime)) o->transform.SetPosition(at);
  }
  if (explosion) pool->Spawn(explosion, at);
  Sounds().PlaySfxNear("eggResult", at);
  pool->Recycle(&gameObject());
}
