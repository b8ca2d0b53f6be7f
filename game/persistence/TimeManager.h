#pragma once
#include <cstdint>
#include <set>
#include <string>

#include "engine/core/DateTime.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/Singleton.h"
#include "game/seams/Cooldowns.h"

class GameManager;

// The wall-clock cooldowns (free chest, login reward) and the time the game was away.
// `now` is the game's own clock: the device clock at start and on resume, moved by real frame
// time in between.
class TimeManager : public SingletonBindAlive<TimeManager>, public Cooldowns {
 public:
  static constexpr const char* LAST_CLAIM_FREE_CHEST_TIME = "LastClaimFreeChestTime";
  static constexpr const char* LAST_PLAY_TIME = "LastPlayTime";
  static constexpr const char* FREE_CHEST_ON_COOLDOWN = "FreeChestClaim";
  static constexpr const char* FMT = "O";

  eng::DateTime now;
  bool isInitialized = false;
  eng::DateTime lastClaimFreeChestTime;
  eng::DateTime lastClaimLoginRewardTime;
  eng::DateTime lastPlayTime;
  bool freeChestOnCooldown = false;
  bool loginRewardOnCooldown = false;
  double freeChestCooldown = 4;  // hours
  GameManager* gameManager = nullptr;
  game::RewardData* rewardData = nullptr;

  void StartCheckLoginReward() override;
  void SetClaimFreeChestTime() override;
  void SetReceiveLoginRewardTime() override;
  std::string FreeChestTimeLeft() const override;
  std::string LoginRewardTimeLeft() const override;
  double FreeChestSecondsLeft() const;
  double LoginRewardSecondsLeft() const;
  bool IsFreeChestOnCooldown() const override { return freeChestOnCooldown; }
  bool IsLoginRewardOnCooldown() const { return loginRewardOnCooldown; }
  // Seconds since the game was last quit; 0 when it never was.
  double UnPlayTime();
  // The time away for one barn's offline production: UnPlayTime the first time that barn asks
  // in this run, 0 afterwards, so a play scene loaded again does not pay the same absence twice.
  double UnpaidAwayTime(int barnID);
  double BarnAwayTime(int barnID) override { return isInitialized ? UnpaidAwayTime(barnID) : 0; }
  static std::string GetFormattedTime(double seconds);
  // Waiting time of the login reward to be received next, in days.
  int NextLoginRewardDays() const;

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 protected:
  void OnSingletonCreated() override;

 private:
  void InitClock();
  int64_t initFrame_ = -1;
  eng::DateTime clockBase_;
  double sinceBase_ = 0;
  // Barns already paid for the absence that ended when this run began, keyed by its quit moment.
  std::string awayPaidFor_;
  std::set<int> barnsPaid_;
};
