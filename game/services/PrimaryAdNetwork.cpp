/*
 * Keeps one rewarded video and one banner loaded from the ad server and hands them to
 * HouseAdPlayer to be shown. A rewarded video is requested at activation and again after each one
 * closes or fails to show, and its outcome reaches the caller once. The banner follows a wanted
 * flag: ShowBanner sets it, RemoveBanner clears it, and Update repeats the request after a miss
 * while it is set. Callbacks hold handles, because answers may come after this object is gone.
 */
#include "game/services/PrimaryAdNetwork.h"

#include "engine/platform/Log.h"
#include "game/services/HouseAdPlayer.h"
#include "game/seams/TrackingEvent.h"

// The settings are loaded first, since they decide between the test ids and the real ones. Only
// the rewarded video is requested here; the banner waits for ShowBanner.
void PrimaryAdNetwork::Activate() {
  adsData = AdsData::Load();
  appId = adsData.isTest ? kTestApp : adsData.idAndroid;
  bannerId = adsData.isTest ? kTestBanner : adsData.banner.idAndroid;
  interstitialId = adsData.isTest ? kTestInterstitial : adsData.interstitial.idAndroid;
  rewardId = adsData.isTest ? kTestReward : adsData.videoReward.idAndroid;
  reward_ = std::make_unique<AdUnit>("primary", "rewarded", rewardId);
  banner_ = std::make_unique<AdUnit>("primary", "banner", bannerId);
  if (adsData.videoReward.enble) LoadVideoReward();
}

void PrimaryAdNetwork::LoadVideoReward() {
  eng::Handle<PrimaryAdNetwork> self(this);
  reward_->Load(gameObject().world(), [self](bool loaded, const std::string& why) {
    if (!self) return;
    if (loaded) {
      TrackingEvent::LogEventAdsReward("AdLoaded_Primary");
    } else {
      eng::Log::Warning("Primary rewarded ad failed to load: " + why);
      TrackingEvent::LogEventAdsReward("AdFailedToLoad_Primary");
    }
  });
}

// A failed load is not repeated by itself, so this question also serves as the retry. It may
// answer false now and true on a later call, once the video has come.
bool PrimaryAdNetwork::CheckHasVideo() {
  if (!reward_) return false;
  if (!reward_->loaded()) LoadVideoReward();
  return reward_->loaded();
}

// When nothing can be shown, `done` gets NotLoaded at once and the stored callback of an earlier
// request stays untouched.
void PrimaryAdNetwork::ShowVideoReward(std::function<void(AdResult)> done) {
  HouseAdPlayer* player = HouseAdPlayer::Existing();
  if (!reward_ || !reward_->loaded() || !player || player->showing()) {
    if (done) done(AdResult::NotLoaded);
    return;
  }
  completeVideoReward = std::move(done);
  // Only the first outcome is reported: earning the reward, or closing or failing before it.
  auto reported = std::make_shared<bool>(false);
  eng::Handle<PrimaryAdNetwork> self(this);
  // The callbacks below each hold a copy of this, so the flag is shared through a pointer. A video
  // watched to the end calls earned and then closed: Rewarded is passed on and Closed is ignored.
  // Closed early, only Closed arrives.
  auto report = [self, reported](AdResult r) {
    if (*reported || !self) return;
    *reported = true;
    // Runs a copy, so the callback may itself replace completeVideoReward, for example by asking
    // for another video.
    if (auto action = self->completeVideoReward) action(r);
  };
  HouseAdPlayer::Callbacks cb;
  cb.opened = [self] {
    TrackingEvent::LogEventAdsReward("AdOpening_Primary");
    if (self) self->fullscreenAdIsShowing = true;
  };
  cb.earned = [report] {
    report(AdResult::Rewarded);
    TrackingEvent::LogEventAdsReward("UserEarnedReward_Primary");
  };
  cb.closed = [self, report](bool) {
    report(AdResult::Closed);
    if (!self) return;
    self->LoadVideoReward();
    TrackingEvent::LogEventAdsReward("AdClosed_Primary");
    self->fullscreenAdIsShowing = false;
  };
  // The card never opened, so fullscreenAdIsShowing was not set and needs no reset.
  cb.failed = [self, report](const std::string& why) {
    eng::Log::Warning("Primary rewarded ad failed to show: " + why);
    TrackingEvent::LogEventAdsReward("AdFailedToShow_Primary");
    report(AdResult::Failed);
    if (self) self->LoadVideoReward();
  };
  player->Play(reward_->Take(), HouseAdPlayer::Kind::Rewarded, std::move(cb));
}

void PrimaryAdNetwork::ShowBanner() {
  if (bannerWanted_) return;
  bannerWanted_ = true;
  // Update acts only on a positive wait, so zero means that no retry is pending.
  bannerWait_ = 0;
  LoadBanner();
}

void PrimaryAdNetwork::LoadBanner() {
  // If the banner is removed and wanted again during a load, no second request goes out; the
  // answer under way is used.
  if (!banner_ || !bannerWanted_ || banner_->loading()) return;
  eng::Handle<PrimaryAdNetwork> self(this);
  banner_->Load(gameObject().world(), [self](bool loaded, const std::string& why) {
    PrimaryAdNetwork* n = self.get();
    if (!n) return;
    HouseAdPlayer* player = HouseAdPlayer::Existing();
    if (!loaded || !n->bannerWanted_ || !player) {
      if (!loaded) eng::Log::Warning("Banner failed to load: " + why);
      // An ad that came too late to be shown is taken out of the unit and dropped. The wait set
      // next counts down only while the banner is wanted.
      if (loaded) n->banner_->Take();
      n->bannerWait_ = HouseAdPlayer::kBannerRetrySeconds;
      return;
    }
    player->ShowBanner(n->banner_->Take(), [self](bool shown, const std::string& why) {
      if (!shown && self) {
        eng::Log::Warning("Banner failed to show: " + why);
        self->bannerWait_ = HouseAdPlayer::kBannerRetrySeconds;
      }
    });
  });
}

void PrimaryAdNetwork::RemoveBanner() {
  bannerWanted_ = false;
  // Also cancels a banner whose media is still being fetched.
  if (HouseAdPlayer* player = HouseAdPlayer::Existing()) player->HideBanner();
}

void PrimaryAdNetwork::Update() {
  if (discarded() || !bannerWanted_ || bannerWait_ <= 0) return;
  // A banner that did not come is asked for again a while later, as long as it is wanted.
  bannerWait_ -= gameObject().world().time.unscaledDeltaTime;
  // One request per countdown: the wait then stays at or below zero until another miss sets it
  // again.
  if (bannerWait_ <= 0) LoadBanner();
}

nlohmann::json PrimaryAdNetwork::ToJson() const {
  return {{"rewardId", rewardId},
          {"bannerId", bannerId},
          {"rewardedLoaded", reward_ && reward_->loaded()},
          {"rewardedLoading", reward_ && reward_->loading()},
          {"rewardedRequests", reward_ ? reward_->requests() : 0},
          {"fullscreenAdIsShowing", fullscreenAdIsShowing},
          {"bannerWanted", bannerWanted_},
          {"bannerRequests", banner_ ? banner_->requests() : 0}};
}
