#pragma once
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/Singleton.h"
#include "game/seams/AdService.h"
#include "game/services/AdUnit.h"
#include "game/services/AdsData.h"

// The video ad network: rewarded videos by placement, from the ad server's "video" network.
class VideoAdNetwork : public SingletonBindAlive<VideoAdNetwork> {
 public:
  std::string gameId;  // the game id ("id": a component already has one)
  VideoAdsData adsData;
  bool fullscreenAdIsShowing = false;
  std::function<void(AdResult)> rewardCompleteAction;

  void Activate();
  void ShowVideoReward(std::function<void(AdResult)> done);
  bool CheckHasVideoReward() { return CheckReady(adsData.placementVideoReward); }
  // Whether the placement has a video now; asks for one when none is there or coming.
  bool CheckReady(const std::string& placement);
  bool FullscreenAdIsShowing() const { return fullscreenAdIsShowing; }
  nlohmann::json ToJson() const;


 protected:
  void OnSingletonCreated() override { Activate(); }

 private:
  void LoadPlacement();
  std::unique_ptr<AdUnit> reward_;
};
