/*
 * Moves plorts in a corral and passes them on when collected. Entering a farm volume ties the
 * plort to that corral, a vacuum volume sets harvestPoint, FixedUpdate steers toward it, and a
 * harvest volume hands the plort back through MinusPlort. SteerTowards does the homing and serves
 * other flying plorts too.
 */
#include "game/ranch/Plort.h"

#include <cmath>

#include "engine/physics/Physics.h"
#include "game/core/GameController.h"
#include "game/ranch/Farm.h"
#include "game/seams/GameAudio.h"
#include "game/seams/PlayerView.h"
#include "game/ranch/Slime.h"
#include "engine/math/FloatMath.h"

void SteerTowards(eng::Transform& t, eng::Rigidbody* rigid, eng::Vec3 target, float speed, float maxDegrees) {
  eng::Vec3 dir = (target - t.position()).Normalized();
  if (dir.SqrLength() > 0) {
    eng::Quat cur = t.rotation();
    eng::Quat want = eng::Quat::LookRotation(dir);
    // Rounding can push the dot product of unit vectors just past 1, where the arc cosine is
    // undefined.
    float d = eng::Clamp(eng::Dot(t.forward(), dir), -1.f, 1.f);
    float angle = eng::Acos(d) * eng::kRad2Deg;
    // Share of the turn allowed in this call: at 60 degrees off with a limit of 15, f is 0.25.
    float f = angle <= maxDegrees || angle < 1e-4f ? 1.f : maxDegrees / angle;
    t.SetRotation(eng::Quat::Slerp(cur, want, f).Normalized());
  }
  if (rigid) {
    rigid->velocity = t.forward() * speed;
    rigid->WakeUp();
  }
}

void Plort::Awake() {
  rigid = gameObject().GetComponent<eng::Rigidbody>();
  RefreshController(gameController);
}

void Plort::OnEnable() {
  RefreshController(gameController);
  harvestPoint.Reset();
  farm.Reset();
  if (rigid) rigid->velocity = {};
  AppearancePush(rigid, expSpeed);
}

void Plort::FixedUpdate() {
  if (harvestPoint) {
    if (harvestPoint->activeInHierarchy())
      SteerTowards(transform(), rigid, harvestPoint->transform.position(), vacuumSpeed, rotateSpeed);
    else
      harvestPoint.Reset();
  }
  eng::Vec3 p = transform().localPosition;
  // Below the floor too: a plort pulled down through it would fall for ever, and the corral,
  // waiting for its last plort, would never take an egg again. One on its way to a vacuum at the
  // fence is let out to it.
  bool out = p.x > 2.2f || p.z > 2.2f || p.x < -2.2f || p.z < -2.2f;
  // Needs a parent, as the bounds are in the parent's space. A plort at x 2.5 is put back unless a
  // vacuum pulls it; below -1 in y it is put back regardless.
  if (transform().parent() && ((out && !harvestPoint) || p.y < -1.f)) {
    transform().localPosition = {0, 1, 0};
    if (rigid) rigid->velocity = {};
  }
}

void Plort::OnTriggerEnter(eng::Collider& other) {
  eng::GameObject& o = other.gameObject();
  int layer = o.layer;
  if (layer == farmLayer) {
    if (Farm* f = o.GetComponentInParent<Farm>()) {
      farm.Reset(f);
      f->AddPlort();
    }
  }
  // The player's vacuum works inside the corral the player is in; a worker's has no such test.
  if (layer == tornadoLayer && farm && eng::Service<PlayerView>().Corral() == farm.get()) harvestPoint.Reset(&o);
  if (layer == tornadoWorkerLayer) harvestPoint.Reset(&o);
  if (layer == harvestLayer && farm) {
    Sounds().PlaySfx("collectPop");
    farm->MinusPlort(*this, true);
  }
  if (layer == harvestWorkerLayer && farm) {
    Sounds().PlaySfxNear("collectPop", transform().position());
    farm->MinusPlort(*this, false);
  }
}
