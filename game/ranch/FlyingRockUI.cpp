/*
 * Carries a rock icon across the screen to the HUD rock counter. The path is fixed on the first
 * Update after enabling, Update then eases both axes along it, and FixedUpdate detects the
 * landing, tells the HUD and recycles the piece.
 */
#include "game/ranch/FlyingRockUI.h"

#include <algorithm>

#include "engine/random/Random.h"
#include "game/core/PoolManager.h"
#include "game/seams/HudCounters.h"
#include "engine/ui/Widget.h"

// Woken by the spawn before its owner sets its start and end: it takes its path on its first frame.
void FlyingRockUI::OnEnable() { begun_ = false; }

void FlyingRockUI::Begin() {
  begun_ = true;
  // A zero endPos counts as unset and is replaced by the counter's position, if the HUD gives one.
  if (endPos == eng::Vec2{})
    if (auto at = eng::Service<HudCounters>().RockCounterAt()) endPos = *at;
  auto& rng = eng::GlobalRandom();
  auto pick = [&] {
    return easeTypes.empty() ? eng::kDefaultEase : easeTypes[size_t(rng.Range(0, int(easeTypes.size())))];
  };
  ax_ = {position.x, endPos.x, rng.Range(0.9f, 1.1f), 0, pick()};
  ay_ = {position.y, endPos.y, rng.Range(0.9f, 1.1f), 0, pick()};
}

void FlyingRockUI::Update() {
  if (!begun_) Begin();
  float dt = gameObject().world().time.deltaTime;
  auto step = [dt](Axis& a) {
    a.t = std::min(a.duration, a.t + dt);
    return a.from + (a.to - a.from) * eng::Ease(a.ease, a.duration > 0 ? a.t / a.duration : 1);
  };
  position = {step(ax_), step(ay_)};
}

void FlyingRockUI::FixedUpdate() {
  if (!begun_ || (position - endPos).Length() >= 0.1f) return;
  begun_ = false;
  // Must come before Recycle, since OnDisable clears credited.
  eng::Service<HudCounters>().OnFlyRockTouchRockContainer(credited);
  PoolManager::Instance()->Recycle(&gameObject());
}
