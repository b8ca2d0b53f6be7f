#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vec.h"
#include "game/seams/CameraShots.h"

// Switches the camera shots of the play scene by situation. A shot is an object carrying a
// virtual camera; showing it activates the object and the rig blends to the newest active shot.
class CameraController : public eng::Component, public CameraShots {
 public:
  eng::Handle<eng::GameObject> vcam1, vcam2, vcam3, vcam4, vcam5_1, vcam5_2, vcam6, vcam7, vcam8, vcam9, vcam10;
  eng::Handle<eng::GameObject> waterFilter, underWater;
  eng::Vec3 freecamOffset{0, 14, -12};  // the free camera's follow offset (its transposer)
  eng::Vec3 baseOffset{0, 14, -12};
  float zoomSpeed = 0.01f;
  eng::Handle<eng::GameObject> gun, gunSpawner;
  float oneSecond = 1, waterFiterTimeIn = 0.7f, waterFiterTimeOut = 0.3f;

  void NormalCamera() override;
  void HatchCamera() override;
  void BarnCamera() override;
  void RainCamera() override;
  void FishingCamera() override;
  void NormalCameraFromFishing() override;
  void FireflyCamera() override;
  void BunnyCamera() override;
  void SlimeKingCamera() override;
  void ChristmasTreeCamera() override;
  void FocusPotalCamera() override;

  // The name of the newest active shot ("vcam1", ...), or empty.
  std::string CurrentShot() const;

  void Awake() override;

 private:
  void Show(eng::Handle<eng::GameObject>& cam);
  void Hide(eng::Handle<eng::GameObject>& cam);
  eng::Sequence FishingSequence();
  eng::Sequence FocusPortalSequence();
  eng::Sequence WaterOff();
  // Activation order of the shots, newest last.
  std::vector<std::string> order_;
};

// Keeps its object on the player's position.
class FollowPlayer : public eng::Component {
 public:
  eng::Handle<eng::GameObject> player;
  void Update() override;
};

// The overhead map camera that the player can pan and zoom.
class MinimapController : public eng::Component {
 public:
  eng::Handle<eng::GameObject> minimapCameraTransform;
  float orthographicSize = 30;  // the minimap camera's size
  bool cameraShown = false;
  float moveSpeed = 2;
  float zoomSpeed = 1;
  eng::Handle<eng::GameObject> playerTransform;

  void MoveUp();
  void MoveDown();
  void MoveLeft();
  void MoveRight();
  void ZoomIn();
  void ZoomOut();

  void OnEnable() override;
  void OnDisable() override;
};

// Desktop zoom of the free camera: G captures the offset, the horizontal keys zoom.
class ZoomCamera : public eng::Component {
 public:
  eng::Handle<CameraController> freecamTransposer;
  eng::Vec3 baseOffset{};
  float zoomSpeed = 0.01f;
  bool captured = false;
  void Update() override;
};

class PlayerController;
class PlayerCollision;

// What the walking shot frames: a point a little ahead of the player in the walking direction,
// so plots to the south and the sides come into view before the player reaches them; while a plot
// is being paid for, the point moves toward the plot so it and its price sign stay on screen.
class CameraLead : public eng::Component {
 public:
  eng::Handle<PlayerController> player;
  eng::Handle<PlayerCollision> collision;
  float leadSeconds = 0.7f;  // of walking
  float maxLead = 4;         // units
  float plotShare = 0.5f;    // of the way to the plot being paid for
  float maxPlotLead = 7;
  float easeRate = 2.5f;     // per second
  eng::Vec3 lead{};          // the offset from the player now

  // The offset the point is easing toward.
  eng::Vec3 Wanted() const;
  void Update() override;
};
