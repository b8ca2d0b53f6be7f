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
// lifetime (bounded), and tools read them back through the automation interface; an uploader
// serves the seam in its place.
class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void Send(AnalyticsEvent event);
  // The recorded events since the last call (the uploader keeps none).
  virtual std::vector<AnalyticsEvent> Drain();

 private:
  std::vector<AnalyticsEvent> pending_;
};

// The current world's analytics seam; events logged outside a world are dropped.
void SendAnalytics(AnalyticsEvent event);
std::vector<AnalyticsEvent> DrainAnalytics();

// The single facade gameplay code logs through, one operation per action.
class TrackingEvent {
 public:
  static inline std::string deviceID;
  static void LogEventPlayerLevel(int level);
  static void LogEventEarnCoin(const std::string& milestone);
  static void LogEventSpentCoin(const std::string& milestone);
  static void LogEventEarnRock(const std::string& milestone);
  static void LogEventSpentRock(const std::string& milestone);
  static void LogEventNewSlime(const std::string& slimeName);
  static void LogEventBrickChange(int brickCount);
  // Player actions with a lifetime counter in the preferences, sent with each event.
  static void LogEventEgg();
  static void LogEventFeed();
  static void LogEventVacuum();
  static void LogEventSell();
  static void LogEventUnlock();
  static void LogEventReroll();
  static void LogEventUnlockHouse(const std::string& house);
  static void LogEventUpgrade(const std::string& typeUpgrade, int level);
  static void LogEventPlaceEventEgg(int slimeType);
};

// The attribution SDK wrapper and the publisher's analytics kit, as far as the game calls them.
class AttributionManager {
 public:
  static void LevelAchieved(int level, float allCoin);
};
class PublisherAnalytics {
 public:
  static void SetPlayerLevel(int level);
};
