/*
 * Picks the winning live camera at each LateUpdate and turns its state into output_, the pose on
 * screen, which is then copied to the output object. A change of winner starts a timed blend from
 * the output_ of that moment. The instance projection methods read output_, so they answer for the
 * view as last updated or cut.
 */
#include "engine/camera/CameraRig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/math/FloatMath.h"

namespace eng {
namespace {

CameraPose Blend(const CameraPose& a, const CameraPose& b, float t) {
  return {Lerp(a.position, b.position, t), Quat::Slerp(a.rotation, b.rotation, t).Normalized(),
          LerpF(a.fieldOfView, b.fieldOfView, t)};
}

}  // namespace

void CameraRig::SetOutputObject(GameObject* object) { outputObject_.Reset(object); }

void CameraRig::Register(VirtualCamera* camera) {
  // Removing it first keeps one entry per camera and makes a repeated registration the newest,
  // which wins ties.
  Unregister(camera);
  camera->activation_ = nextActivation_++;
  live_.emplace_back(camera);
}

void CameraRig::Unregister(VirtualCamera* camera) {
  live_.erase(std::remove_if(live_.begin(), live_.end(),
                             [camera](const Handle<VirtualCamera>& h) { return !h || h.get() == camera; }),
              live_.end());
}

void CameraRig::LateUpdate(float dt) {
  // Dead handles go first because the loop below uses the pointers unchecked.
  live_.erase(std::remove_if(live_.begin(), live_.end(), [](const Handle<VirtualCamera>& h) { return !h; }),
              live_.end());
  VirtualCamera* best = nullptr;
  for (auto& h : live_) {
    VirtualCamera* c = h.get();
    // Losing cameras are updated too, so their state is current when one of them takes over.
    c->UpdateState(dt);
    // Higher priority wins, then later activation: of two cameras at priority 10 with activations
    // 3 and 5, the second is chosen.
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->activation_ > best->activation_))
      best = c;
  }
  if (!best) {
    // No shot: the view holds where it was.
    active_.Reset();
    blending_ = false;
  } else {
    if (best != active_.get()) {
      // A negative blendTime asks for the rig's default; zero means a cut.
      float duration = best->blendTime >= 0 ? best->blendTime : defaultBlendTime;
      // From whatever is on screen now, so a switch in mid-blend does not jump.
      if (hasOutput_ && duration > 0) {
        blendFrom_ = output_;
        blendElapsed_ = 0;
        blendDuration_ = duration;
        blending_ = true;
      } else {
        blending_ = false;
      }
      active_.Reset(best);
    }
    if (blending_) {
      // The frame of the switch already counts: with a duration of 0.5 and dt of 0.02, the first
      // blended frame is at 0.04 before easing.
      blendElapsed_ += dt;
      if (blendElapsed_ >= blendDuration_) {
        blending_ = false;
        output_ = best->State();
      } else {
        // The target is the camera's state now, so the blend follows a moving camera.
        output_ = Blend(blendFrom_, best->State(), Ease(blendEase, blendElapsed_ / blendDuration_));
      }
    } else {
      output_ = best->State();
    }
    hasOutput_ = true;
  }
  if (GameObject* o = outputObject_.get()) {
    o->transform.SetPosition(output_.position);
    o->transform.SetRotation(output_.rotation);
  }
}

void CameraRig::Cut() {
  if (!blending_) return;
  blending_ = false;
  // Changes output_ alone; the output object follows at the next LateUpdate.
  if (VirtualCamera* c = active_.get()) output_ = c->State();
}

std::string CameraRig::ActiveCameraName() const {
  VirtualCamera* c = active_.get();
  return c ? c->Name() : std::string();
}

VirtualCamera* CameraRig::Find(std::string_view name) const {
  for (auto& h : live_)
    if (VirtualCamera* c = h.get(); c && c->Name() == name) return c;
  return nullptr;
}

Vec2 CameraRig::ScreenSize() const { return World::HasCurrent() ? World::Current().input.screenSize : Vec2{1080, 1920}; }

Vec3 CameraRig::WorldToScreen(Vec3 world) const { return WorldToScreen(output_, ScreenSize(), world); }
Ray CameraRig::ScreenToWorldRay(Vec2 pixel) const { return ScreenToWorldRay(output_, ScreenSize(), pixel); }

std::optional<Vec3> CameraRig::ScreenToGroundPoint(Vec2 pixel, float groundY) const {
  Ray r = ScreenToWorldRay(pixel);
  // A nearly level ray would divide by about zero, and a negative t lies behind the camera. From
  // height 10 with direction y -0.5 to ground 0, t is 20.
  if (std::fabs(r.direction.y) < 1e-6f) return std::nullopt;
  float t = (groundY - r.origin.y) / r.direction.y;
  if (t < 0) return std::nullopt;
  return r.origin + r.direction * t;
}

Vec3 CameraRig::WorldToScreen(const CameraPose& pose, Vec2 screen, Vec3 world) {
  Vec3 local = pose.rotation.Inverse() * (world - pose.position);
  float tanHalf = Tan(pose.fieldOfView * kDeg2Rad * 0.5f);
  float aspect = screen.y > 0 ? screen.x / screen.y : 1;
  float depth = local.z;
  // Avoids dividing by zero in the camera's own plane. The returned z stays the true depth,
  // negative for points behind the camera.
  float d = std::fabs(depth) < 1e-6f ? 1e-6f : depth;
  float ndcX = local.x / (d * tanHalf * aspect);
  float ndcY = local.y / (d * tanHalf);
  // Pixel y grows downwards, hence 1 - ndcY. A point straight ahead lands on 540, 960 of a 1080 by
  // 1920 screen.
  return {(ndcX + 1) * 0.5f * screen.x, (1 - ndcY) * 0.5f * screen.y, depth};
}

Ray CameraRig::ScreenToWorldRay(const CameraPose& pose, Vec2 screen, Vec2 pixel) {
  float tanHalf = Tan(pose.fieldOfView * kDeg2Rad * 0.5f);
  float aspect = screen.y > 0 ? screen.x / screen.y : 1;
  float ndcX = screen.x > 0 ? pixel.x / screen.x * 2 - 1 : 0;
  float ndcY = screen.y > 0 ? 1 - pixel.y / screen.y * 2 : 0;
  // The inverse of WorldToScreen at depth 1, where tanHalf is half the view's height. A screen of
  // zero size gives the ray through the centre.
  Vec3 local{ndcX * tanHalf * aspect, ndcY * tanHalf, 1};
  return {pose.position, (pose.rotation * local).Normalized()};
}

}  // namespace eng
