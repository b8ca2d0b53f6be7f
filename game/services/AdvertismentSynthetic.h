#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/Singleton.h"
#include "game/seams/AdService.h"

// The ad facade: routes rewarded videos to one of the two networks, falling back to the other,
// and serves the game's `AdService` seam (banner, app-open ad, full-screen state).
class AdvertismentSynthetic : public SingletonBindAlive<AdvertismentSynthetic>, public AdService {
 public:
  // Shows a rewarded video, preferring `typeAds`; the network used (1 primary, 2 video), or 0
  // when neither had one (then `adsNotAvailable` runs and `done` hears NotLoaded).
  static int ShowVideoReward(TypeAds typeAds, std::function<void(AdResult)> done, std::function<void()> adsNotAvailable);
  static bool CheckHasVideo();
  // True while any full-screen ad is on screen (either network's video or the app-open ad).
  static bool CheckFullscreenAdIsShowing();

  // AdService
  bool IsFullScreenAdShowing() const override { return CheckFullscreenAdIsShowing(); }
  void ShowAppOpenAdIfAvailable() override;
  bool IsRewardedLoaded(const std::string& placement) const override;
  void ShowRewarded(const std::string& placement, std::function<void(AdResult)> done) override;
  int ShowRewardedOn(TypeAds prefer, const std::string& placement, std::function<void(AdResult)> done) override;
  void ShowBanner() override;
  void RemoveBanner() override;
  bool IsBannerShowing() const override;
  void LoadAppOpenAd() override;
  bool IsAppOpenAdLoading() const override;

  // Every request and its outcome this run, oldest first, for the state view.
  nlohmann::json ToJson() const;


 protected:
  void OnSingletonCreated() override;

 private:
  int Begin(const std::string& placement);
  void Note(int id, int network, TypeAds prefer);
  nlohmann::json* Entry(int id);
  std::function<void(AdResult)> Recorded(int id, std::function<void(AdResult)> done);
  nlohmann::json requests_ = nlohmann::json::array();
  int serial_ = 0;
};
