#pragma once
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/DateTime.h"
#include "game/core/Singleton.h"
#include "game/services/AdUnit.h"

// The app-open ad: asked for once when the game starts, shown by the loader after start-up and
// when the game comes back from the background.
class AppOpenAdManager : public SingletonBindAlive<AppOpenAdManager> {
 public:
  static constexpr const char* kAdUnitId = "house-app-open";
  static constexpr double kMaxAgeHours = 4;

  bool isShowingAd = false;
  bool isLoading = false;
  std::optional<eng::DateTime> loadTime;  // UTC moment the stored ad came

  // Asks for an ad, once per run: none after one has been shown or failed.
  void LoadAd();
  bool IsAdAvailable() const;
  void ShowAdIfAvailable();
  nlohmann::json ToJson() const;


 protected:
  void OnSingletonCreated() override { unit_ = std::make_unique<AdUnit>("primary", "app-open", kAdUnitId); }

 private:
  std::unique_ptr<AdUnit> unit_;
  bool spent_ = false;  // shown or failed this run
};
