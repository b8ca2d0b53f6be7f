#include "game/ranch/FlyingCoin3D.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraRig.h"
#include "engine/format/Format.h"
#include "engine/random/Random.h"
#include "game/core/PoolManager.h"
#include "game/ranch/FlyingCoin.h"
#include "game/seams/HudCounters.h"
#include "engine/ui/Widget.h"
#include "engine/math/FloatMath.h"

namespace {
constexpr float kPushShare = 0.2f;
}

void FlyingCoin3D::OnEnable() {
  auto& world = gameObject().world();
  followTime = world.time.time + 1.5;
  // Pooled coins outlive a scene; each flies to the HUD that is up now (looked up at each use).
  valued_ = false;
  auto& rng = eng::GlobalRandom();
  // The push (x·25, y·5, z·5) as a light coin takes it: a fountain round the spawn that stays in
  // view, above the ground, for the 1.5 s before the coin flies in.
  velocity = {rng.Range(-1.f, 1.f) * 25 * kPushShare, 7 + rng.Range(0.f, 1.f) * 5 * kPushShare,
              rng.Range(-1.f, 1.f) * 5 * kPushShare};
}

void FlyingCoin3D::OnDisable() {
  coin = 0;
  isLastCoin = false;
  credited = false;
  valued_ = false;
}

// Spawning wakes the piece before its owner has said whose shower it is (or that it is the last
// piece with a value of its own), so it takes its value on its first step.
void FlyingCoin3D::TakeValue() {
  valued_ = true;
  if (isLastCoin || coin != 0 || coinCount <= 0) return;
  auto* payer = dynamic_cast<CoinShowerOwner*>(owner.get());
  float total = payer ? payer->ShowerTotal() : eng::Service<HudCounters>().GiftCoins();
  coin = eng::fmt::RoundHalfEvenF(total / float(coinCount));
}

eng::Vec3 FlyingCoin3D::Target() const {
  auto& world = gameObject().world();
  eng::Vec2 screen{world.input.screenSize.x * 0.1f, world.input.screenSize.y * 0.05f};
  if (auto at = eng::Service<HudCounters>().CoinCounterAt()) screen = *at;
  eng::Ray ray = world.cameras().ScreenToWorldRay(screen);
  return ray.origin + ray.direction * 10.f;
}

void FlyingCoin3D::FixedUpdate() {
  if (!valued_) TakeValue();
  auto& world = gameObject().world();
  float dt = world.time.fixedDeltaTime;
  eng::Vec3 pos = transform().position();
  if (world.time.time > followTime) {
    eng::Vec3 target = Target();
    eng::Vec3 want = (target - pos).Normalized();
    eng::Vec3 dir = velocity.Normalized();
    float cosAngle = std::clamp(Dot(dir, want), -1.f, 1.f);
    float angle = eng::Acos(cosAngle) * 57.29578f;
    if (angle > rotateSpeed && dir.SqrLength() > 0) {
      float t = rotateSpeed / angle;
      dir = (dir + (want - dir) * t).Normalized();
    } else {
      dir = want;
    }
    velocity = dir * flySpeed;
    if ((target - pos).Length() < 0.5f) {
      if (auto* hud = eng::FindService<HudCounters>()) {
        hud->OnFlyCoinTouchCoinContainer(coin, credited);
        if (isLastCoin) eng::Service<HudActions>().CheckShowEventAndMission();
      }
      PoolManager::Instance()->Recycle(&gameObject());
      return;
    }
  } else {
    velocity.y -= 9.81f * dt;
  }
  transform().SetPosition(pos + velocity * dt);
  // Turns about the vertical as it flies, so the coin glints.
  transform().localRotation = transform().localRotation * eng::Quat::AngleAxis(spinSpeed * dt, eng::Vec3::Up());
}
