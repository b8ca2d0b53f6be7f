/*
 * Sends a pooled pickup to its HUD icon by itself. OnEnable resets it and either arms a delay or
 * waits for OnEmptyRock; isFollow and followTime then hold FixedUpdate back until the flight may
 * begin. From there it steers on every physics step toward the point under the icon, and on
 * arrival it credits and recycles itself. The derived class supplies the icon position, the wait
 * choice and the credit.
 */
#include "game/ranch/GroundPlort.h"

#include "engine/camera/CameraRig.h"
#include "engine/physics/Physics.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameController.h"
#include "game/core/PoolManager.h"
#include "game/ranch/Plort.h"
#include "game/seams/GameAudio.h"
#include "game/ranch/Slime.h"

void HudFlyingPlort::Awake() {
  rigid = gameObject().GetComponent<eng::Rigidbody>();
  RefreshController(gameController);
}

void HudFlyingPlort::OnEnable() {
  RefreshController(gameController);
  auto now = gameObject().world().time.time;
  isFollow = false;
  if (rigid) {
    // A pooled object still carries the last flight's settings: FixedUpdate turned both of these
    // off.
    rigid->useGravity = true;
    rigid->detectCollisions = true;
    rigid->velocity = {};
  }
  if (WaitsForEvent()) {
    Events::RegisterListener(EventID::OnEmptyRock, this, [this](const std::any&) { OnEmptyRock(); });
    listening_ = true;
  } else {
    isFollow = true;
    followTime = now + 1.5;
  }
  AppearancePush(rigid, 20);
}

void HudFlyingPlort::OnDisable() {
  // Cleared here, so a mark set after enabling lasts for that flight and does not leak into the
  // next use.
  credited = false;
  if (listening_) Events::RemoveListener(EventID::OnEmptyRock, this);
  listening_ = false;
}

void HudFlyingPlort::OnEmptyRock() {
  isFollow = true;
  followTime = gameObject().world().time.time + 1.0;
  if (listening_) Events::RemoveListener(EventID::OnEmptyRock, this);
  listening_ = false;
}

void HudFlyingPlort::FixedUpdate() {
  auto& world = gameObject().world();
  if (!isFollow || world.time.time <= followTime) return;
  // The world point under the icon, 10 units in front of the camera.
  eng::Ray ray = world.cameras().ScreenToWorldRay(IconScreenPosition());
  eng::Vec3 target = ray.origin + ray.direction * 10.f;
  if (rigid) {
    // In flight nothing should knock it off course.
    rigid->useGravity = false;
    rigid->detectCollisions = false;
  }
  SteerTowards(transform(), rigid, target, flySpeed, rotateSpeed);
  if (eng::Distance(transform().position(), target) < 0.5f) {
    Sounds().PlaySfx("collectPop");
    Credit();
    PoolManager::Instance()->Recycle(&gameObject());
  }
}

eng::Vec2 GroundPlort::IconScreenPosition() const {
  // A kind outside the table gives (0, 0) rather than an out-of-range read.
  if (!gameController || slimeType < 0 || slimeType >= kSlimeKinds) return {};
  return gameController->plortImages[static_cast<size_t>(slimeType)];
}

void GroundPlort::Credit() {
  if (!credited && gameController) gameController->PlusSlimeCount(slimeType);
}
