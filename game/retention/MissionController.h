#pragma once
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Object.h"
#include "game/seams/Missions.h"

namespace game {
class MissionData;
}

// The mission calendar: windows that repeat every `daysCycle` days from one epoch, so every
// player has the same mission at the same moment. Owns the current mission and its progress
// (kept in the mission catalogue's runtime fields, which the save file carries).
class MissionController : public eng::Component, public Missions {
 public:
  static constexpr const char* kFallbackEpoch = "2021-01-01T00:00:00.0000001+07:00";
  // The slime id whose plorts each mission counts, by the mission's place in the list.
  static constexpr int kMissionSlime[6] = {3, 8, 7, 1, 2, 15};

  eng::DateTime startTime;
  std::vector<eng::DateTime> missionStartTime;
  std::vector<double> missionLengthToSeconds;
  double allMissionCycleToSeconds = 0;
  int currentMission = 0;
  eng::DateTime now;
  bool isInitialized = false;
  bool isShowReload = false;
  game::MissionData* missionData = nullptr;

  // Missions
  int CurrentMission() const override { return currentMission; }
  void PlusCount(int count) override;
  void InitializeDate() override;

  // Whether the present moment lies in a window of the current mission (false before the
  // calendar is evaluated, or when no window is open).
  bool HasRunningMission() const { return isInitialized && running_; }
  double SecondsLeft(int i) const;
  std::string GetCountDownText(int i) const;
  static std::string GetFormattedTime(double seconds);
  static double DaysToSeconds(int days) { return days * 86400.0; }
  void RefreshTime();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  // Seconds into mission i's present cycle, counted from its start.
  double Phase(int i, const eng::DateTime& at) const;
  bool running_ = false;
  int64_t initFrame_ = -1;
  eng::DateTime clockBase_;
  double sinceBase_ = 0;
};
