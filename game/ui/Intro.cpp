#include "game/ui/Intro.h"

#include "engine/platform/Preferences.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameEnums.h"
#include "game/persistence/PreferenceKeys.h"
#include "game/services/AdService.h"
#include "game/services/RemoteConfigManager.h"
#include "game/services/TrackingEvent.h"

void Intro::OnSingletonCreated() {
  auto* canvas = gameObject().world().ui().CreateCanvas("LoadingCanvas", &gameObject());
  canvas->scaleMode = eng::ui::Canvas::ScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {1080, 1920};
  canvas->matchWidthOrHeight = 0;
  loadingText = canvas->CreateChild<eng::ui::Text>("loadingText");
  loadingText->Place({0.5f, 1}, {0, -300}, {900, 120});
  loadingText->fontSize = 64;
}

void Intro::Start() {
  if (discarded()) return;
  StartAfterLogin();
}

void Intro::StartAfterLogin() {
  if (loadingText) loadingText->text = kLoading;
  if (auto* rc = RemoteConfigManager::Instance()) {
    rc->FetchRemoteConfig();
  } else {
    LoadOfflineMode();
  }
}

void Intro::Reconnecting() {
  if (loadStarted_) return;
  // The second fetch without an answer gives up.
  if (loadingText && loadingText->text == kReconnecting) {
    loadingText->text = kOffline;
    StartLoad();
    return;
  }
  if (loadingText) loadingText->text = kReconnecting;
  if (auto* rc = RemoteConfigManager::Instance()) rc->FetchRemoteConfig();
}

void Intro::LoadOfflineMode() {
  if (loadingText) loadingText->text = kOffline;
  StartLoad();
}

void Intro::LoadGameScene() { StartLoad(); }

void Intro::StartLoad() {
  if (loadStarted_) return;
  loadStarted_ = true;
  StartSequence(LoadSequence());
}

eng::Sequence Intro::LoadSequence() {
  auto& ads = eng::Service<AdService>();
  if (eng::Preferences::GetInt(PreferenceKeys::APP_OPEN_AD, 0) == 1 &&
      eng::Preferences::GetInt(PreferenceKeys::IS_NOT_FIRST_OPEN, 0) == 1)
    ads.ShowAppOpenAdIfAvailable();
  op_ = gameObject().world().LoadSceneAsync(static_cast<int>(SceneIndex::Menu));
  co_await eng::WaitUntil([this] { return op_->isDone; });
  co_await eng::WaitUntil([] { return !eng::Service<AdService>().IsFullScreenAdShowing(); });
  // The play scene puts the game in ReadyPlay as it is built.
  PublisherAnalytics::GameStart();
  gameObject().world().Destroy(&gameObject());
}
