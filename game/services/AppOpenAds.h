#pragma once
#include <memory>

// What the game core asks of the advertising layer. The ads module installs the real manager;
// until one is installed nothing is showing and no ad is ready.
class AppOpenAdService {
 public:
  virtual ~AppOpenAdService() = default;
  virtual bool IsFullScreenAdShowing() const = 0;
  virtual void ShowAdIfAvailable() = 0;

  static AppOpenAdService& Get();
  static void Install(std::shared_ptr<AppOpenAdService> service);
};
