#pragma once
#include <functional>
#include <string>

// How a rewarded video ended. Only `Rewarded` grants anything.
enum class AdResult { Rewarded, Closed, Failed, NotLoaded };
const char* AdResultName(AdResult r);

// Which network a rewarded video prefers; the text form goes into analytics event names.
enum class TypeAds { Null = 0, Primary = 1, Video = 2 };
const char* TypeAdsName(TypeAds t);

// What the game asks of the advertising layer. Without an ad layer nothing is showing, no ad
// is ready, and a rewarded video ends at once as "not loaded".
class AdService {
 public:
  struct Null;
  virtual ~AdService() = default;
  virtual bool IsFullScreenAdShowing() const = 0;
  virtual void ShowAppOpenAdIfAvailable() = 0;
  virtual bool IsRewardedLoaded(const std::string& placement) const = 0;
  // `done` runs once, on the main thread, when the video is over (or could not start).
  virtual void ShowRewarded(const std::string& placement, std::function<void(AdResult)> done) = 0;
  // The same, preferring one network (the other is tried when it has nothing); the network used,
  // or 0 when neither had a video.
  virtual int ShowRewardedOn(TypeAds prefer, const std::string& placement, std::function<void(AdResult)> done) {
    ShowRewarded(placement, std::move(done));
    return 0;
  }
  // The banner at the bottom of the screen; the HUD asks for it during play.
  virtual void ShowBanner() {}
  virtual void RemoveBanner() {}
  virtual bool IsBannerShowing() const { return false; }
  // The loader asks for an app-open ad at start and waits a while for it.
  virtual void LoadAppOpenAd() {}
  virtual bool IsAppOpenAdLoading() const { return false; }
};

struct AdService::Null : AdService {
  bool IsFullScreenAdShowing() const override { return false; }
  void ShowAppOpenAdIfAvailable() override {}
  bool IsRewardedLoaded(const std::string&) const override { return false; }
  void ShowRewarded(const std::string&, std::function<void(AdResult)> done) override {
    if (done) done(AdResult::NotLoaded);
  }
};

// The HUD's turn-about of the two networks for rewarded videos in the play scene. The ad layer
// asks it when it is there; without it the primary network comes first.
class RewardedRotation {
 public:
  virtual ~RewardedRotation() = default;
  // Shows a video on the network whose turn it is; the network used, 0 when neither had one.
  virtual int ShowVideoReward(std::function<void(AdResult)> done, const std::string& placement) = 0;
  // The network the last rotation picked.
  virtual TypeAds RotationTypeAds() const = 0;
};
