#pragma once
#include <functional>
#include <string>

// How a rewarded video ended. Only `Rewarded` grants anything.
enum class AdResult { Rewarded, Closed, Failed, NotLoaded };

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
};

struct AdService::Null : AdService {
  bool IsFullScreenAdShowing() const override { return false; }
  void ShowAppOpenAdIfAvailable() override {}
  bool IsRewardedLoaded(const std::string&) const override { return false; }
  void ShowRewarded(const std::string&, std::function<void(AdResult)> done) override {
    if (done) done(AdResult::NotLoaded);
  }
};
