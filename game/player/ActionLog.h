#pragma once
#include <string>

// The analytics calls of the player's actions, lands, markets and HUD. The analytics facade
// installs its implementation; until then the calls go nowhere.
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

  static ActionLog& Current() { return current_ ? *current_ : None(); }
  static void Install(ActionLog* log) { current_ = log; }
  static void Uninstall(ActionLog* log) {
    if (current_ == log) current_ = nullptr;
  }

 private:
  static inline ActionLog* current_ = nullptr;
  static ActionLog& None() {
    static ActionLog none;
    return none;
  }
};
