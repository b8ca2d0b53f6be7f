/*
 * Switches shots by activating and deactivating camera objects, and moves the points and offsets
 * that cameras work from. Timed changes, such as the two-step fishing shot, run as sequences
 * beside the immediate switches. ZoomCamera changes the follow offset through the controller,
 * writing both its copy and the one on the virtual camera. CameraLead eases an offset from the
 * player and places its own object there, and the minimap component pans a separate camera object.
 */
#include "game/player/CameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraRig.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerCollision.h"
#include "game/player/PlayerController.h"
#include "game/ranch/Land.h"
#include "engine/math/FloatMath.h"

// The same object is registered twice, so it can be found as the concrete class or through the
// CameraShots seam. The follow offset also starts out equal in the controller and on the virtual
// camera.
void CameraController::Awake() {
  gameObject().world().services().Provide<CameraController>(*this);
  gameObject().world().services().Provide<CameraShots>(*this);
  freecamOffset = baseOffset;
  if (vcam1)
    if (auto* v = vcam1->GetComponent<eng::VirtualCamera>()) v->followOffset = baseOffset;
}

// An empty handle is skipped, so the shot methods need no checks of their own.
void CameraController::Show(eng::Handle<eng::GameObject>& cam) {
  if (cam) cam->SetActive(true);
}
void CameraController::Hide(eng::Handle<eng::GameObject>& cam) {
  if (cam) cam->SetActive(false);
}

std::string CameraController::CurrentShot() const { return gameObject().world().cameras().ActiveCameraName(); }

void CameraController::NormalCamera() {
  // Shown before the others are hidden, so that the change does not pass through a moment with no
  // shot active.
  Show(vcam1);
  for (auto* c : {&vcam2, &vcam3, &vcam4, &vcam5_1, &vcam5_2, &vcam6, &vcam7, &vcam9, &vcam10}) Hide(*c);
}
void CameraController::HatchCamera() {
  Hide(vcam1);
  Show(vcam2);
}
void CameraController::BarnCamera() {
  Hide(vcam1);
  Show(vcam3);
}
void CameraController::RainCamera() {
  Hide(vcam1);
  Show(vcam4);
}
void CameraController::FishingCamera() {
  Hide(vcam1);
  Show(vcam5_1);
  StartSequence(FishingSequence());
}
void CameraController::NormalCameraFromFishing() {
  NormalCamera();
  // NormalCamera does not touch the water objects, so this sequence hides them, a short wait after
  // the shot has changed.
  StartSequence(WaterOff());
}
void CameraController::FireflyCamera() {
  Hide(vcam1);
  Show(vcam6);
}
void CameraController::BunnyCamera() {
  Hide(vcam1);
  Show(vcam9);
}
void CameraController::SlimeKingCamera() {
  // This shot takes over from the barn shot, so vcam3 is the one to hide; BarnCamera has already
  // hidden vcam1.
  Hide(vcam3);
  Show(vcam7);
}
void CameraController::ChristmasTreeCamera() {
  Hide(vcam3);
  Show(vcam10);
}
void CameraController::FocusPotalCamera() { StartSequence(FocusPortalSequence()); }

eng::Sequence CameraController::FishingSequence() {
  co_await eng::Wait(oneSecond);
  Hide(vcam5_1);
  Show(vcam5_2);
  co_await eng::Wait(waterFiterTimeIn);
  Show(waterFilter);
  Show(underWater);
}

eng::Sequence CameraController::WaterOff() {
  co_await eng::Wait(waterFiterTimeOut);
  Hide(waterFilter);
  Hide(underWater);
}

eng::Sequence CameraController::FocusPortalSequence() {
  Hide(vcam1);
  Show(vcam8);
  co_await eng::Wait(oneSecond);
  co_await eng::Wait(oneSecond);
  NormalCamera();
}

void FollowPlayer::Update() {
  if (player) transform().SetPosition(player->transform.position());
}

void MinimapController::OnEnable() {
  cameraShown = true;
  if (!minimapCameraTransform) return;
  minimapCameraTransform->SetActive(true);
  if (playerTransform) {
    eng::Vec3 p = playerTransform->transform.position();
    eng::Vec3 c = minimapCameraTransform->transform.position();
    // Opening the map centres it on the player again, dropping earlier panning, but keeps the
    // camera's own height.
    minimapCameraTransform->transform.SetPosition({p.x, c.y, p.z});
  }
}

void MinimapController::OnDisable() {
  cameraShown = false;
  if (minimapCameraTransform) minimapCameraTransform->SetActive(false);
}

namespace {
void Nudge(eng::Handle<eng::GameObject>& cam, eng::Vec3 by) {
  if (cam) cam->transform.SetPosition(cam->transform.position() + by);
}
}  // namespace

// Up on the map is +z and right is +x. Each call is one step of moveSpeed world units, with no
// frame time in it.
void MinimapController::MoveUp() { Nudge(minimapCameraTransform, {0, 0, moveSpeed}); }
void MinimapController::MoveDown() { Nudge(minimapCameraTransform, {0, 0, -moveSpeed}); }
void MinimapController::MoveLeft() { Nudge(minimapCameraTransform, {-moveSpeed, 0, 0}); }
void MinimapController::MoveRight() { Nudge(minimapCameraTransform, {moveSpeed, 0, 0}); }
void MinimapController::ZoomIn() {
  // The limit is tested before the step, so with the default step of 1 the size going down from 30
  // stops at exactly 20.
  if (orthographicSize > 20) orthographicSize -= zoomSpeed;
}
void MinimapController::ZoomOut() {
  if (orthographicSize < 40) orthographicSize += zoomSpeed;
}

namespace {
constexpr int kKeyG = 'G';
constexpr int kKeyLeft = 37, kKeyRight = 39;
}  // namespace

void ZoomCamera::Update() {
  auto& input = gameObject().world().input;
  if (input.GetKey(kKeyG) && freecamTransposer) {
    captured = true;
    baseOffset = freecamTransposer->freecamOffset;
  }
  // The arrow keys do nothing until G has captured an offset once.
  if (!captured || !freecamTransposer) return;
  float axis = (input.GetKey(kKeyRight) ? 1.f : 0.f) - (input.GetKey(kKeyLeft) ? 1.f : 0.f);
  float amount = axis * zoomSpeed;
  if (amount == 0) return;
  // Steps follow the captured offset: from {0, 14, -12} at speed 0.01, a frame with Right held
  // adds {0, 0.14, -0.12} and moves the camera away, while Left takes the same amount off.
  eng::Vec3 off = freecamTransposer->freecamOffset + baseOffset * amount;
  off.x = 0;
  freecamTransposer->freecamOffset = off;
  if (freecamTransposer->vcam1)
    if (auto* v = freecamTransposer->vcam1->GetComponent<eng::VirtualCamera>()) v->followOffset = off;
}

eng::Vec3 CameraLead::Wanted() const {
  PlayerController* p = player.get();
  if (!p) return {};
  eng::Vec3 at = p->transform().position();
  // Paying for a plot takes precedence over the walking lead.
  if (PlayerCollision* c = collision.get(); c && c->isBuyingLandByCoin && c->land) {
    eng::Vec3 to = c->land->transform().position() - at;
    to.y = 0;
    to = to * plotShare;
    float len = to.Length();
    // A plot 10 units away gives a lead of 5; one 20 units away would give 10 and is cut to 7,
    // keeping its direction.
    return len > maxPlotLead ? to * (maxPlotLead / len) : to;
  }
  // Without a rigidbody the velocity counts as zero, so the lead eases back to the player.
  eng::Vec3 v = p->rigid ? p->rigid->velocity : eng::Vec3{};
  v.y = 0;
  eng::Vec3 ahead = v * leadSeconds;
  float len = ahead.Length();
  return len > maxLead ? ahead * (maxLead / len) : ahead;
}

void CameraLead::Update() {
  PlayerController* p = player.get();
  if (!p) return;
  float dt = gameObject().world().time.deltaTime;
  // The exponential makes the easing independent of frame rate: at 2.5 per second, 0.1 seconds
  // closes about 22% of the gap however it is split into frames, and a zero deltaTime closes none.
  float k = 1 - eng::Exp(-easeRate * dt);
  lead = lead + (Wanted() - lead) * k;
  // Only the lead is eased; the player's position is added as it is, so the point does not trail
  // behind the player.
  transform().SetPosition(p->transform().position() + lead);
}
