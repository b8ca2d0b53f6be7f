/*
 * Holds the one installed app-open ad service, with a stand-by that does nothing.
 */
#include "game/services/AppOpenAds.h"

namespace {
class NoAds final : public AppOpenAdService {
 public:
  bool IsFullScreenAdShowing() const override { return false; }
  void ShowAdIfAvailable() override {}
};
std::shared_ptr<AppOpenAdService>& Current() {
  static std::shared_ptr<AppOpenAdService> s = std::make_shared<NoAds>();
  return s;
}
}  // namespace

AppOpenAdService& AppOpenAdService::Get() { return *Current(); }
// `service` must not be null, since `Get` dereferences it; references from earlier `Get` calls may
// dangle afterwards.
void AppOpenAdService::Install(std::shared_ptr<AppOpenAdService> service) { Current() = std::move(service); }
