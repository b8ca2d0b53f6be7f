#pragma once
// The running mission as the ranch sees it. Without the mission controller there is no mission.
class Missions {
 public:
  virtual ~Missions() = default;
  // Index of the running mission in the mission list, or -1.
  virtual int CurrentMission() const { return -1; }
  // Progress on the running mission.
  virtual void PlusCount(int count) {}
  // Evaluates the mission calendar; the tutorial guide calls it when the tutorial ends.
  virtual void InitializeDate() {}
};
