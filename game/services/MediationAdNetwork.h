#pragma once
#include <string>

#include "game/core/Singleton.h"

// The ad-mediation SDK's start-up. Nothing is routed to it; it is told who the player is. Its
// key is a build setting ("MediationAdsData"): the repository holds none, and without one the
// SDK is not started.
class MediationAdNetwork : public SingletonBindAlive<MediationAdNetwork> {
 public:
  static constexpr size_t kKeyLength = 86;
  bool initialized = false;
  std::string userId;
  std::string status;  // what start-up did, for the state view

  // An 86-character token of letters, digits, '-' and '_'.
  static bool IsWellFormedKey(const std::string& key);


 protected:
  void OnSingletonCreated() override;
};
