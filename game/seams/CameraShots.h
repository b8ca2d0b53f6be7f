#pragma once

// The play scene's camera shots, by situation. The camera controller serves it; without one the
// camera stays where it is.
class CameraShots {
 public:
  virtual ~CameraShots() = default;
  virtual void NormalCamera() {}
  virtual void HatchCamera() {}
  virtual void BarnCamera() {}
  virtual void RainCamera() {}
  virtual void FishingCamera() {}
  virtual void NormalCameraFromFishing() {}
  virtual void FireflyCamera() {}
  virtual void BunnyCamera() {}
  virtual void SlimeKingCamera() {}
  virtual void ChristmasTreeCamera() {}
  virtual void FocusPotalCamera() {}
};
