#pragma once
#include <string>

#include <nlohmann/json.hpp>

// One ad unit of the primary network.
struct AdsInfor {
  bool enble = false;  // load this unit at start
  std::string idAndroid, idIos;
};

// The primary network's designer record ("PrimaryAdsData").
struct AdsData {
  static constexpr const char* kAssetName = "PrimaryAdsData";
  bool isTest = false;
  std::string idAndroid, idIos;
  AdsInfor banner, interstitial, videoReward;
  bool limitVideoEnable = false;
  int limitVideoReward = 0;
  static AdsData Load();
};

// The video network's designer record ("VideoAdsData").
struct VideoAdsData {
  static constexpr const char* kAssetName = "VideoAdsData";
  std::string idAndroid, idIos;
  std::string placementBanner, placementVideo, placementVideoReward;
  static VideoAdsData Load();
};
