#pragma once
#include <string>

// The analytics calls of the player's actions, lands, markets and HUD. The analytics facade
// serves this seam; until it does the calls go nowhere.
class ActionLog {
 public:
  virtual ~ActionLog() = default;
  virtual void LogEventUnlock() {}
  virtual void LogEventUnlockHouse(const std::string& house) {}
  virtual void LogEventSell() {}
  virtual void LogEventUpgrade(const std::string& typeUpgrade, int level) {}
  virtual void LogEventFeed() {}
  virtual void LogEventVacuum() {}
  virtual void LogEventEgg() {}
  virtual void LogEventReroll() {}
  virtual void LogEventPlaceEventEgg(int slimeType) {}
};
