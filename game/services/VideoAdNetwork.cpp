/*
 * Keeps one rewarded video on hand and plays it through the house-ad player, reporting the outcome
 * as an AdResult. Activation reads the settings, builds the ad unit and asks for the first video;
 * a show takes the loaded ad out of the unit, and its end, good or bad, asks for the next one. The
 * player's callbacks reach this component through a handle, so one that arrives after it is gone
 * changes nothing here.
 */
#include "game/services/VideoAdNetwork.h"

#include "engine/platform/Log.h"
#include "game/services/HouseAdPlayer.h"
#include "game/seams/TrackingEvent.h"

// The order matters: the unit is built from the placement just read, and LoadPlacement uses
// reward_ without a null check.
void VideoAdNetwork::Activate() {
  adsData = VideoAdsData::Load();
  gameId = adsData.idAndroid;
  reward_ = std::make_unique<AdUnit>("video", "rewarded", adsData.placementVideoReward);
  LoadPlacement();
}

void VideoAdNetwork::LoadPlacement() {
  reward_->Load(gameObject().world(), [](bool loaded, const std::string& why) {
    if (!loaded) eng::Log::Warning("Video network placement failed to load: " + why);
  });
}

bool VideoAdNetwork::CheckReady(const std::string& placement) {
  if (!reward_ || placement != reward_->placement()) return false;
  // The load reports through a callback, so the answer below may still be false; a caller asks
  // again later.
  if (!reward_->loaded()) LoadPlacement();
  return reward_->loaded();
}

void VideoAdNetwork::ShowVideoReward(std::function<void(AdResult)> done) {
  // Stored ahead of the checks so that a refusal reaches the caller through the same action as a
  // finished show.
  rewardCompleteAction = std::move(done);
  HouseAdPlayer* player = HouseAdPlayer::Existing();
  if (!reward_ || !reward_->loaded() || !player || player->showing()) {
    eng::Log::Info("Ads not ready for placement '" + adsData.placementVideoReward + "'");
    // The caller hears of it rather than waiting for a video that never comes.
    if (rewardCompleteAction) rewardCompleteAction(AdResult::NotLoaded);
    return;
  }
  eng::Handle<VideoAdNetwork> self(this);
  auto finish = [self](AdResult r) {
    if (!self) return;
    self->fullscreenAdIsShowing = false;
    self->LoadPlacement();
    // Called through a copy: an action that starts another show replaces the member while it is
    // still running.
    if (auto action = self->rewardCompleteAction) action(r);
  };
  HouseAdPlayer::Callbacks cb;
  // The flag is up while the video is on screen, so the app-open ad keeps off it.
  cb.opened = [self] {
    if (self) self->fullscreenAdIsShowing = true;
  };
  cb.closed = [finish](bool completed) {
    if (completed) {
      eng::Log::Info("The ad was successfully shown.");
      TrackingEvent::LogEventAdsReward("FINISH_Video");
      finish(AdResult::Rewarded);
    } else {
      eng::Log::Info("The ad was skipped before reaching the end.");
      TrackingEvent::LogEventAdsReward("SKIPPED_Video");
      finish(AdResult::Closed);
    }
  };
  cb.failed = [finish](const std::string& why) {
    eng::Log::Error("The ad failed to be shown.");
    eng::Log::Warning("Video network: " + why);
    TrackingEvent::LogEventAdsReward("FAILED_Video");
    finish(AdResult::Failed);
  };
  player->Play(reward_->Take(), HouseAdPlayer::Kind::Rewarded, std::move(cb));
}

nlohmann::json VideoAdNetwork::ToJson() const {
  return {{"gameId", gameId},
          {"placement", adsData.placementVideoReward},
          {"rewardedLoaded", reward_ && reward_->loaded()},
          {"rewardedLoading", reward_ && reward_->loading()},
          {"rewardedRequests", reward_ ? reward_->requests() : 0},
          {"fullscreenAdIsShowing", fullscreenAdIsShowing}};
}
