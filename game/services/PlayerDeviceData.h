#pragma once
#include <string>

#include "engine/platform/Http.h"
#include "game/core/Singleton.h"

// The device identity for the whole run: id, model, system and version from the shell's device
// services, handed to the analytics facade; and, until one has been saved, the country from the
// service host's geo-IP lookup.
class PlayerDeviceData : public SingletonBindAlive<PlayerDeviceData> {
 public:
  std::string DeviceID, DeviceModel, OperatingSystem, Version;

  // The country a geo-IP answer names, or empty with the reason in `why`.
  static std::string CountryOfAnswer(const eng::HttpResponse& answer, std::string& why);


 protected:
  void OnSingletonCreated() override;

 private:
  void DetectCountry();
};
