#include "game/ui/ReviewClient.h"

#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"

bool ReviewClient::ShowRate(eng::World& world, bool isDirectToStore) const {
  auto& device = world.services().Get<eng::DeviceServices>();
  if (!isDirectToStore) {
    if (device.RequestStoreReview()) return true;
    // Without an in-app flow the five stars would be lost: the store page takes them.
    eng::Log::Info("In-app review not available, opening the store page");
  }
  if (!device.HasStorePage()) {
    eng::Log::Info("No store page to rate in");
    return false;
  }
  return device.OpenUrl(StoreUrl());
}
