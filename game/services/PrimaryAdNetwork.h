#pragma once
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/Singleton.h"
#include "game/seams/AdService.h"
#include "game/services/AdUnit.h"
#include "game/services/AdsData.h"

// The primary ad network: rewarded videos and the banner, from the ad server's "primary" network.
class PrimaryAdNetwork : public SingletonBindAlive<PrimaryAdNetwork> {
 public:
  // Stand-ins for the network's published test units.
  static constexpr const char* kTestApp = "house-test-app";
  static constexpr const char* kTestBanner = "house-test-banner";
  static constexpr const char* kTestInterstitial = "house-test-interstitial";
  static constexpr const char* kTestReward = "house-test-rewarded";
  static inline std::string appId, bannerId, interstitialId, rewardId;

  AdsData adsData;
  bool fullscreenAdIsShowing = false;
  // Replaced by each show request; run once with the video's outcome.
  std::function<void(AdResult)> completeVideoReward;

  void Activate();
  // Shows the loaded rewarded video; the caller asked CheckHasVideo first.
  void ShowVideoReward(std::function<void(AdResult)> done);
  // Whether a rewarded video is loaded now; asks for one when none is there or coming.
  bool CheckHasVideo();
  bool FullscreenAdIsShowing() const { return fullscreenAdIsShowing; }
  void ShowBanner();
  void RemoveBanner();
  bool bannerWanted() const { return bannerWanted_; }
  nlohmann::json ToJson() const;

  void Update() override;

 protected:
  void OnSingletonCreated() override { Activate(); }

 private:
  void LoadVideoReward();
  void LoadBanner();
  std::unique_ptr<AdUnit> reward_, banner_;
  bool bannerWanted_ = false;
  double bannerWait_ = 0;  // seconds until the next banner request after a miss
};
