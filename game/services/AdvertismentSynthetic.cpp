/*
 * Chooses the network that shows a rewarded video, falls back to the other one, and logs recent
 * requests with their outcomes. ShowRewarded leaves the choice to the rotation service when there
 * is one, and otherwise goes through ShowRewardedOn with the primary network preferred. Both paths
 * open a log entry, wrap the caller's callback so that it fills in the result, and note the
 * network once the show call returns. The networks, the app-open manager and the player are looked
 * up at each call, and a missing one counts as having no ad.
 */
#include "game/services/AdvertismentSynthetic.h"

#include "engine/core/Object.h"
#include "game/services/AppOpenAdManager.h"
#include "game/services/HouseAdPlayer.h"
#include "game/services/PrimaryAdNetwork.h"
#include "game/seams/TrackingEvent.h"
#include "game/services/VideoAdNetwork.h"

const char* AdResultName(AdResult r) {
  switch (r) {
    case AdResult::Rewarded: return "Rewarded";
    case AdResult::Closed: return "Closed";
    case AdResult::Failed: return "Failed";
    case AdResult::NotLoaded: return "NotLoaded";
  }
  return "?";
}

const char* TypeAdsName(TypeAds t) {
  switch (t) {
    case TypeAds::Primary: return "Primary";
    case TypeAds::Video: return "Video";
    case TypeAds::Null: break;
  }
  return "Null";
}

void AdvertismentSynthetic::OnSingletonCreated() { gameObject().world().services().Provide<AdService>(*this); }

int AdvertismentSynthetic::ShowVideoReward(TypeAds typeAds, std::function<void(AdResult)> done,
                                           std::function<void()> adsNotAvailable) {
  PrimaryAdNetwork* primary = PrimaryAdNetwork::Existing();
  VideoAdNetwork* video = VideoAdNetwork::Existing();
  // Each attempt checks for a ready video before handing over a copy of `done`, so a failed
  // attempt leaves the callback for the next one.
  auto tryVideo = [&] {
    if (!video || !video->CheckHasVideoReward()) return false;
    video->ShowVideoReward(done);
    return true;
  };
  auto tryPrimary = [&] {
    if (!primary || !primary->CheckHasVideo()) return false;
    primary->ShowVideoReward(done);
    return true;
  };
  // With Video preferred but only the primary ready, this returns 1. TypeAds::Null matches neither
  // branch and ends as not loaded without asking a network.
  if (typeAds == TypeAds::Video) {
    if (tryVideo()) return 2;
    if (tryPrimary()) return 1;
  } else if (typeAds == TypeAds::Primary) {
    if (tryPrimary()) return 1;
    if (tryVideo()) return 2;
  }
  if (adsNotAvailable) adsNotAvailable();
  if (done) done(AdResult::NotLoaded);
  return 0;
}

bool AdvertismentSynthetic::CheckHasVideo() {
  PrimaryAdNetwork* primary = PrimaryAdNetwork::Existing();
  VideoAdNetwork* video = VideoAdNetwork::Existing();
  return (primary && primary->CheckHasVideo()) || (video && video->CheckHasVideoReward());
}

bool AdvertismentSynthetic::CheckFullscreenAdIsShowing() {
  // Any one is enough: requiring both would let an app-open ad open over a video.
  PrimaryAdNetwork* primary = PrimaryAdNetwork::Existing();
  VideoAdNetwork* video = VideoAdNetwork::Existing();
  AppOpenAdManager* appOpen = AppOpenAdManager::Existing();
  HouseAdPlayer* player = HouseAdPlayer::Existing();
  return (primary && primary->FullscreenAdIsShowing()) || (video && video->FullscreenAdIsShowing()) ||
         (appOpen && appOpen->isShowingAd) || (player && player->showing());
}

void AdvertismentSynthetic::ShowAppOpenAdIfAvailable() {
  if (AppOpenAdManager* m = AppOpenAdManager::Existing()) m->ShowAdIfAvailable();
}

void AdvertismentSynthetic::LoadAppOpenAd() {
  if (AppOpenAdManager* m = AppOpenAdManager::Existing()) m->LoadAd();
}

bool AdvertismentSynthetic::IsAppOpenAdLoading() const {
  AppOpenAdManager* m = AppOpenAdManager::Existing();
  return m && m->isLoading;
}

// The placement makes no difference: a video ready on either network is enough, as ShowVideoReward
// can fall back.
bool AdvertismentSynthetic::IsRewardedLoaded(const std::string&) const { return CheckHasVideo(); }

void AdvertismentSynthetic::ShowRewarded(const std::string& placement, std::function<void(AdResult)> done) {
  // In the play scene the HUD picks the network by its rotation; elsewhere the primary first.
  if (RewardedRotation* hud = eng::FindService<RewardedRotation>()) {
    const int id = Begin(placement);
    int used = hud->ShowVideoReward(Recorded(id, std::move(done)), placement);
    Note(id, used, hud->RotationTypeAds());
    return;
  }
  ShowRewardedOn(TypeAds::Primary, placement, std::move(done));
}

int AdvertismentSynthetic::ShowRewardedOn(TypeAds prefer, const std::string& placement, std::function<void(AdResult)> done) {
  // The entry has to exist before the show call: when no ad is ready, the callback runs inside
  // that call and its result needs a place to go.
  const int id = Begin(placement);
  int used = ShowVideoReward(prefer, Recorded(id, std::move(done)), nullptr);
  // The name sent is the preferred network's, and both events go out even when `used` is 0.
  TrackingEvent::LogEventAdsReward(TypeAdsName(prefer));
  AttributionManager::onShowRewardVideo();
  Note(id, used, prefer);
  return used;
}

int AdvertismentSynthetic::Begin(const std::string& placement) {
  requests_.push_back({{"id", ++serial_}, {"placement", placement}, {"result", nullptr}});
  // The 51st request pushes out the oldest. IDs come from a running serial, since positions shift
  // with each removal.
  if (requests_.size() > 50) requests_.erase(requests_.begin());
  return serial_;
}

// Gives null once the entry has been pushed out. The pointer holds only until requests_ next
// changes, so it is used at once and not kept.
nlohmann::json* AdvertismentSynthetic::Entry(int id) {
  for (auto& r : requests_)
    if (r["id"] == id) return &r;
  return nullptr;
}

void AdvertismentSynthetic::Note(int id, int network, TypeAds prefer) {
  if (nlohmann::json* r = Entry(id)) {
    (*r)["prefer"] = TypeAdsName(prefer);
    (*r)["network"] = network;
  }
}

std::function<void(AdResult)> AdvertismentSynthetic::Recorded(int id, std::function<void(AdResult)> done) {
  // A video can end after this object is gone. The handle then tests false and the log is skipped,
  // but the caller still hears the result.
  eng::Handle<AdvertismentSynthetic> self(this);
  return [self, id, done = std::move(done)](AdResult r) {
    if (self)
      if (nlohmann::json* e = self->Entry(id)) (*e)["result"] = AdResultName(r);
    if (done) done(r);
  };
}

void AdvertismentSynthetic::ShowBanner() {
  if (PrimaryAdNetwork* p = PrimaryAdNetwork::Existing()) p->ShowBanner();
}

void AdvertismentSynthetic::RemoveBanner() {
  if (PrimaryAdNetwork* p = PrimaryAdNetwork::Existing()) p->RemoveBanner();
}

// The player is asked, not the network, because it holds the state of what is on screen.
bool AdvertismentSynthetic::IsBannerShowing() const {
  HouseAdPlayer* player = HouseAdPlayer::Existing();
  return player && player->bannerShowing();
}

// A part that does not exist has no key in the result, which tells it from one that is idle.
nlohmann::json AdvertismentSynthetic::ToJson() const {
  nlohmann::json out = {{"fullscreenAdIsShowing", CheckFullscreenAdIsShowing()}, {"requests", requests_}};
  if (auto* p = PrimaryAdNetwork::Existing()) out["primary"] = p->ToJson();
  if (auto* v = VideoAdNetwork::Existing()) out["video"] = v->ToJson();
  if (auto* a = AppOpenAdManager::Existing()) out["appOpen"] = a->ToJson();
  if (auto* h = HouseAdPlayer::Existing()) out["player"] = h->ToJson();
  return out;
}
