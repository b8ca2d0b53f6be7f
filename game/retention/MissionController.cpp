/*
 * Works out which mission window is open from a repeating calendar. Start turns day counts into
 * seconds and parses the epoch; InitializeDate, which needs those results and a loaded
 * RemoteConfig, picks the current mission and clears progress left from an earlier cycle. Update
 * then advances the time from the last clock reading and asks for a reload when the open window
 * closes.
 */
#include "game/retention/MissionController.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/format/DateTimeText.h"
#include "engine/platform/Log.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/GameManager.h"
#include "game/seams/RemoteConfig.h"
#include "game/seams/NavigationPanels.h"

void MissionController::Awake() {
  missionData = &game::MissionData::Instance();
  gameObject().world().services().Provide<Missions>(*this);
}

void MissionController::Start() {
  allMissionCycleToSeconds = DaysToSeconds(missionData->daysCycle);
  auto epoch = eng::fmt::ParseRoundTrip(missionData->startTime);
  if (!epoch) {
    eng::Log::Error("String '" + missionData->startTime + "' was not recognized as a valid DateTime.");
    epoch = eng::fmt::ParseRoundTrip(kFallbackEpoch);
  }
  startTime = *epoch;
  missionLengthToSeconds.clear();
  for (auto& m : missionData->missionInfos) missionLengthToSeconds.push_back(DaysToSeconds(m.missionLength));
  GameManager* gm = GameManager::Instance();
  if (gm && gm->tutorialState == 9) InitializeDate();
}

void MissionController::RefreshTime() {
  now = clockBase_ = gameObject().world().clock().Now();
  sinceBase_ = 0;
  // This frame's delta covers time before the clock was read, so Update skips it when the frame
  // number matches.
  initFrame_ = gameObject().world().time.frameCount;
}

double MissionController::Phase(int i, const eng::DateTime& at) const {
  double elapsed = at.SecondsSince(missionStartTime[static_cast<size_t>(i)]);
  // With a cycle of 6 days, 6.5 elapsed days give half a day. Before the first start the result is
  // negative, since fmod keeps the dividend's sign.
  return std::fmod(elapsed, allMissionCycleToSeconds);
}

void MissionController::InitializeDate() {
  if (!eng::Service<RemoteConfig>().IsLoaded()) return;
  // A cycle of no length would divide by zero; such a calendar has no window at all.
  if (allMissionCycleToSeconds <= 0) {
    eng::Log::Error("Mission cycle of " + std::to_string(missionData->daysCycle) + " days: no mission runs.");
    return;
  }
  RefreshTime();
  running_ = false;
  missionStartTime.clear();
  auto& infos = missionData->missionInfos;
  for (size_t i = 0; i < infos.size(); ++i) {
    auto& m = infos[i];
    missionStartTime.push_back(startTime.AddDays(m.delayStartTime));
    double elapsed = now.SecondsSince(missionStartTime[i]);
    double phase = std::fmod(elapsed, allMissionCycleToSeconds);
    double length = i < missionLengthToSeconds.size() ? missionLengthToSeconds[i] : 0;
    // Before its first window a mission is not running: the remainder of a negative span would
    // otherwise read as inside a window.
    if (elapsed >= 0 && phase < length) {
      // If windows overlap, the later mission in the list wins.
      currentMission = static_cast<int>(i);
      running_ = true;
      // Example: cycle 6 days, delay 2, now day 8.5. Elapsed is 6.5 days, one full cycle, so this
      // window began on day 8. That start is the stamp: if the saved one matches, count and isTake
      // are kept; a new stamp resets them below.
      float cycles = static_cast<float>(std::floor(elapsed / allMissionCycleToSeconds));
      std::string cycleStart =
          eng::fmt::FormatRoundTrip(missionStartTime[i].AddDays(double(cycles) * missionData->daysCycle));
      if (m.lastMission == cycleStart) continue;
      m.lastMission = cycleStart;
    } else {
      m.lastMission.clear();
    }
    m.count = 0;
    m.isTake = false;
  }
  isInitialized = true;
}

void MissionController::PlusCount(int count) {
  auto& infos = missionData->missionInfos;
  if (currentMission < 0 || static_cast<size_t>(currentMission) >= infos.size()) return;
  infos[static_cast<size_t>(currentMission)].count += count;
}

void MissionController::Update() {
  if (!isInitialized) return;
  const auto& time = gameObject().world().time;
  if (time.frameCount != initFrame_) {
    // Unscaled, so slowing or stopping game time does not hold the calendar back.
    sinceBase_ += time.unscaledDeltaTime;
    now = clockBase_.AddSeconds(sinceBase_);
  }
  // Only a window that was open can close; with none open there is nothing to reload for.
  if (!isShowReload && running_ && Phase(currentMission, now) >= missionLengthToSeconds[size_t(currentMission)]) {
    // Latched so that later frames do not request the panel again; SecondsLeft returns 0 from here
    // on.
    isShowReload = true;
    eng::Service<NavigationPanels>().ShowReloadGame(0);
  }
}

void MissionController::OnApplicationPause(bool paused) {
  // The summed frame deltas cannot be relied on for time spent in the background, so the clock is
  // read again on return.
  if (!paused && isInitialized) RefreshTime();
}

double MissionController::SecondsLeft(int i) const {
  if (isShowReload || !isInitialized || i < 0 || static_cast<size_t>(i) >= missionStartTime.size() ||
      static_cast<size_t>(i) >= missionLengthToSeconds.size())
    return 0;
  // Once the window has closed, the phase exceeds the length and the negative difference becomes
  // 0.
  double left = missionLengthToSeconds[static_cast<size_t>(i)] - Phase(i, now);
  return left > 0 ? left : 0;
}

std::string MissionController::GetCountDownText(int i) const { return GetFormattedTime(SecondsLeft(i)); }

std::string MissionController::GetFormattedTime(double seconds) { return eng::fmt::CountdownDHMS(seconds); }
