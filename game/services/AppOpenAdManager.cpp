/*
 * Loads one app-open ad, keeps it for a limited time and hands it to the house ad player.
 * `loadTime` marks a usable ad: it is set on loading and cleared when the ad closes or fails to
 * present.
 */
#include "game/services/AppOpenAdManager.h"

#include "engine/platform/Log.h"
#include "game/services/HouseAdPlayer.h"

void AppOpenAdManager::LoadAd() {
  if (IsAdAvailable() || isLoading || spent_ || !unit_) return;
  isLoading = true;
  eng::Handle<AppOpenAdManager> self(this);
  unit_->Load(gameObject().world(), [self](bool loaded, const std::string& why) {
    AppOpenAdManager* m = self.get();
    if (!m) return;
    m->isLoading = false;
    if (!loaded) {
      eng::Log::Warning("App open ad failed to load: " + why);
      return;
    }
    m->loadTime = m->gameObject().world().clock().Now();
  });
}

bool AppOpenAdManager::IsAdAvailable() const {
  if (!unit_ || !unit_->loaded() || !loadTime) return false;
  // 4 hours are 14400 seconds; at exactly that age the ad is already too old.
  return gameObject().world().clock().Now().SecondsSince(*loadTime) < kMaxAgeHours * 3600;
}

void AppOpenAdManager::ShowAdIfAvailable() {
  HouseAdPlayer* player = HouseAdPlayer::Existing();
  if (!IsAdAvailable() || isShowingAd || !player || player->showing()) return;
  eng::Handle<AppOpenAdManager> self(this);
  HouseAdPlayer::Callbacks cb;
  // Set only once the player has the media and opens the card, not when `Play` is called.
  cb.opened = [self] {
    eng::Log::Info("App open ad presented.");
    if (self) self->isShowingAd = true;
  };
  cb.closed = [self](bool) {
    eng::Log::Info("App open ad dismissed.");
    if (!self) return;
    self->isShowingAd = false;
    self->loadTime.reset();
  };
  cb.failed = [self](const std::string& why) {
    eng::Log::Error("App open ad failed to present: " + why);
    if (self) self->loadTime.reset();
  };
  // Set before playing, so `LoadAd` asks for no other ad this run, however this one ends.
  spent_ = true;
  player->Play(unit_->Take(), HouseAdPlayer::Kind::AppOpen, std::move(cb));
}

nlohmann::json AppOpenAdManager::ToJson() const {
  return {{"available", IsAdAvailable()}, {"isLoading", isLoading}, {"isShowingAd", isShowingAd}, {"spent", spent_}};
}
