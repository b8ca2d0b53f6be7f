#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vec.h"
#include "engine/nav/NavArea.h"

namespace eng {

// Walks its object over NavArea::Current() to a destination, along the path's corners, turning
// toward where it goes. Disabling the agent drops its path; a disabled agent is not on the area.
// It keeps its path after arriving, so a push away brings it back (remainingDistance then tells).
class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;
  float acceleration = 8;    // units/s^2; 0 starts and stops at once
  float angularSpeed = 120;  // degrees/s
  float stoppingDistance = 0;
  float baseOffset = 0;      // height of the object above the ground
  bool autoBraking = true;   // slow down before the end rather than stop dead
  bool updatePosition = true;
  bool updateRotation = true;
  bool isStopped = false;    // holds still, keeping the path

  // False when the agent is disabled, off the area, or no path reaches near the point.
  bool SetDestination(Vec3 target);
  Vec3 destination() const { return destination_; }
  // Puts the agent at a point (moved onto the area if one is within 2 units); drops the path.
  bool Warp(Vec3 position);
  void ResetPath();

  bool isOnNavMesh() const;
  bool hasPath() const { return hasPath_; }
  bool pathPending() const { return false; }  // paths are found at once
  NavPathStatus pathStatus() const { return status_; }
  float remainingDistance() const { return remaining_; }
  Vec3 desiredVelocity() const { return desired_; }
  Vec3 velocity() const { return velocity_; }
  const std::vector<Vec3>& corners() const { return corners_; }

  void Update() override;
  void OnDisable() override;

 private:
  bool Plan(NavArea& area, Vec3 from, Vec3 target);
  float PathLeft(Vec3 from) const;

  Vec3 destination_{};
  Vec3 requested_{};
  std::vector<Vec3> corners_;
  size_t next_ = 0;  // the corner being walked to
  bool hasPath_ = false;
  NavPathStatus status_ = NavPathStatus::Invalid;
  uint64_t pathVersion_ = 0;
  float remaining_ = 0;
  float speedNow_ = 0;
  Vec3 desired_{};
  Vec3 velocity_{};
};

}  // namespace eng
