/*
 * Registers itself as the Pet service and each frame moves towards the player, at a speed that
 * carries over from frame to frame, then turns to face them and matches the model's visibility.
 * Without a player present, the whole update is skipped.
 */
#include "game/specials/FairyFollwer.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Renderable.h"
#include "game/seams/PlayerView.h"

void FairyFollwer::Awake() {
  gameObject().world().services().Provide<Pet>(*this);
  speed = slowSpeed;
}

void FairyFollwer::ShowPink() {
  if (fairyPink) fairyPink->SetActive(true);
}

const eng::Renderable* FairyFollwer::Look() const {
  return fairyPink ? fairyPink->GetComponent<eng::Renderable>() : nullptr;
}

void FairyFollwer::Update() {
  const PlayerView& player = eng::Service<PlayerView>();
  if (!player.Present()) return;
  float dt = gameObject().world().time.deltaTime;
  eng::Transform& t = transform();
  eng::Vec3 target = player.Position();
  // Far behind (a portal, a teleport): jump to the player at once.
  if (eng::Distance(t.position(), target) > 30) t.SetPosition(target);
  float d = eng::Distance(t.position(), target);
  if (d > minRange) {
    // Beyond maxRange speed climbs, by default from 4 to 9 in about 1.7 seconds; between the
    // ranges it falls back towards slowSpeed.
    if (d > maxRange) speed = speed < fastSpeed ? speed + celeration * dt : fastSpeed;
    else speed = speed > slowSpeed ? speed - deceleration * dt : slowSpeed;
    // Capped at the remaining distance, so a long frame cannot overshoot the player.
    float step = std::min(speed * dt, d);
    t.SetPosition(t.position() + (target - t.position()).Normalized() * step);
  } else {
    speed = slowSpeed;
  }
  eng::Vec3 look = target - t.position();
  // Right after a jump the offset is zero and has no direction, so the old rotation is kept.
  if (look.SqrLength() > 1e-6f) t.SetRotation(eng::Quat::LookRotation(look.Normalized()));
  if (fairyModel) {
    bool shown = player.ModelShown();
    if (fairyModel->activeSelf() && !shown) fairyModel->SetActive(false);
    else if (!fairyModel->activeSelf() && shown) fairyModel->SetActive(true);
  }
}
