#pragma once
namespace eng {
class CameraRig {
 public:
  void LateUpdate(float dt) {}
};
}  // namespace eng
