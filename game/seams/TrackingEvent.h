#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// An analytics event as it would be sent: a name and its parameters in order.
struct AnalyticsEvent {
  std::string name;
  nlohmann::json parameters = nlohmann::json::array();  // [[name, value], ...]
  std::string target = "analytics";                     // or "publisher", "attribution"
};

// Where events go: a seam of the world's registry. Its null form records them for the world's
// lifetime (bounded), and tools read them back through the automation interface; the uploader
// serves the seam in its place, records them the same way and sends them on.
class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void Send(AnalyticsEvent event);
  // The recorded events since the last call.
  virtual std::vector<AnalyticsEvent> Drain();

 private:
  std::vector<AnalyticsEvent> pending_;
};

// The current world's analytics seam; events logged outside a world are dropped.
void SendAnalytics(AnalyticsEvent event);
std::vector<AnalyticsEvent> DrainAnalytics();

// The single facade gameplay code logs through, one operation per action. Counter families keep
// a lifetime count in the preferences, send it with the event and add milestone events.
class TrackingEvent {
 public:
  // What every event says of the device, the current world's: set at start-up by
  // PlayerDeviceData (empty before that), so no run or test sees another's.
  struct Device {
    std::string deviceID, deviceModel, os, version;
    std::string country = "NO_COUNTRY";
  };
  static Device& device();

  static void LogEventEgg();
  static void LogEventFeed();
  static void LogEventVacuum();
  static void LogEventSell();
  static void LogEventRock(bool isFirst, bool isAd);
  static void LogEventFirefly(bool isFirst, bool isAd);
  static void LogEventMermaid(bool isFirst, bool isAd);
  static void LogEventBunny(bool isFirst, bool isAd);
  static void LogEventUnlock();
  static void LogEventUnlockHouse(const std::string& house);
  static void LogEventReroll();
  static void LogEventNewSlime(const std::string& slimeName);
  static void LogEventPlayerLevel(int level);
  static void LogEventEarnCoin(const std::string& milestone);
  static void LogEventSpentCoin(const std::string& milestone);
  static void LogEventEarnRock(const std::string& milestone);
  static void LogEventSpentRock(const std::string& milestone);
  static void LogEventUpgrade(const std::string& typeUpgrade, int level);
  static void LogEventMission(const std::string& missionName);
  static void LogEventPlaySpecialEvent(const std::string& eventName, const std::string& ticketType);
  static void LogEventBuildSlimeKing();
  static void LogEventBuildChristmasTree();
  static void LogEventBrickChange(int brickCount);
  static void LogEventPlaceEventEgg(int slimeType);
  static void LogEventRanking(int ranking);
  static void LogEventReceiveLoginReward(int day);
  static void LogEventAdsReward(const std::string& typeAds);
  static void LogEventGift();
  static void LogEventGiftLoseIt();
  static void LogEventOpenLandReward();
  static void LogEventOpenLandRewardLoseIt();
  static void LogEventAdsRain();
  static void LogEventAdRewardOffer(const std::string& placement);
  // The HUD's shop button opened the shop frame.
  static void LogEventShopClick();

  // True, and `country` loaded, when a country other than "NO_COUNTRY" has been saved.
  static bool CountryIsSet();
  static void SaveCountry(const std::string& text);
  // A country name as a lookup may give it: not empty, no control characters, at most
  // kMaxCountryBytes (the longest names of countries are about 60).
  static constexpr size_t kMaxCountryBytes = 64;
  static bool IsCountryText(const std::string& text);

  // The milestone rules, by family.
  static bool PlayMilestone(int n) { return n <= 3 || n % 100 == 0; }
  static bool LandMilestone(int n) { return n <= 3 || n % 10 == 0; }
  static bool RerollMilestone(int n) { return n <= 3 || n == 5 || n == 10 || n % 100 == 0; }
};

// The attribution SDK wrapper and the publisher's analytics kit, as far as the game calls them.
class AttributionManager {
 public:
  // `score`: the lifetime coins as the record writes them.
  static void LevelAchieved(int level, const nlohmann::json& score);
  static void onShowRewardVideo();
  static void onTutorialComplete(bool success, const std::string& tutorialId);
};
class PublisherAnalytics {
 public:
  static void SetPlayerLevel(int level);
  static void GameStart();
  static void TutorialCompleted();
  // A named kit event with a small dictionary of text values, in order.
  static void Event(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values = {});
};
