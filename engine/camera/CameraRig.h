#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/tween/Ease.h"

namespace eng {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};

// The view of the world: blends the output pose to the winning live virtual camera. Runs after
// every LateUpdate so the shots frame where their targets ended the frame.
class CameraRig {
 public:
  CameraRig() = default;
  CameraRig(const CameraRig&) = delete;
  CameraRig& operator=(const CameraRig&) = delete;

  float defaultBlendTime = 0.5f;
  EaseType blendEase = EaseType::InOutSine;

  void LateUpdate(float dt);

  const CameraPose& Output() const { return output_; }
  // The shot being shown or blended into; empty when no shot is live.
  std::string ActiveCameraName() const;
  VirtualCamera* ActiveCamera() const { return active_.get(); }
  VirtualCamera* Find(std::string_view name) const;
  bool IsBlending() const { return blending_; }
  // Ends a running blend at once.
  void Cut();
  // Sets the view directly (used when no shot is live, and by tests).
  void SetOutput(const CameraPose& pose) { output_ = pose; hasOutput_ = true; }
  // An object (the main camera) whose transform is given the output pose every frame.
  void SetOutputObject(GameObject* object);

  // --- screen conversion through the output pose; pixels from the top-left of the screen ---
  // x, y in pixels and the depth along the view direction (negative: behind the camera).
  Vec3 WorldToScreen(Vec3 world) const;
  Ray ScreenToWorldRay(Vec2 pixel) const;
  // Where the ray under a pixel meets the horizontal plane at groundY; none if it never does.
  std::optional<Vec3> ScreenToGroundPoint(Vec2 pixel, float groundY = 0) const;
  static Vec3 WorldToScreen(const CameraPose& pose, Vec2 screenSize, Vec3 world);
  static Ray ScreenToWorldRay(const CameraPose& pose, Vec2 screenSize, Vec2 pixel);

  // Called by the virtual cameras as they go live and off.
  void Register(VirtualCamera* camera);
  void Unregister(VirtualCamera* camera);
  const std::vector<Handle<VirtualCamera>>& LiveCameras() const { return live_; }

 private:
  Vec2 ScreenSize() const;

  std::vector<Handle<VirtualCamera>> live_;
  uint64_t nextActivation_ = 1;
  Handle<VirtualCamera> active_;
  Handle<GameObject> outputObject_;
  CameraPose output_;
  bool hasOutput_ = false;
  bool blending_ = false;
  CameraPose blendFrom_;
  float blendElapsed_ = 0;
  float blendDuration_ = 0;
};

}  // namespace eng
