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

// Where events go. There is no analytics network here, so every build records them; tools read
// them back through the automation interface.
class AnalyticsService {
 public:
  static void Send(AnalyticsEvent event);
  static std::vector<AnalyticsEvent> Drain();
};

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
