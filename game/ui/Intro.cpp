#include "game/ui/Intro.h"

#include <algorithm>
#include <string>

#include "engine/platform/Preferences.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameEnums.h"
#include "game/seams/PreferenceKeys.h"
#include "game/seams/AdService.h"
#include "game/services/RemoteConfigManager.h"
#include "game/seams/TrackingEvent.h"

void Intro::OnSingletonCreated() {
  auto* canvas = gameObject().world().ui().CreateCanvas("LoadingCanvas", &gameObject());
  canvas->scaleMode = eng::ui::Canvas::ScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {1080, 1920};
  canvas->matchWidthOrHeight = 0;
  // Over the play scene's HUD, which is built while the loader still shows (only an ad is higher).
  canvas->sortOrder = 50;
  auto* background = canvas->CreateChild<eng::ui::Image>("loadingBackground");
  // A little past the screen's edges, so rounded corners never show the page behind.
  background->Stretch(-24);
  background->sprite = "loading_background";
  background->color = eng::ui::Color::Hex(0x3fb8e8);
  auto* title = canvas->CreateChild<eng::ui::Text>("titleText");
  title->Place({0.5f, 0.38f}, {0, 0}, {1000, 220});
  title->fontSize = 150;
  title->text = "MIRELOT";
  auto* tagline = canvas->CreateChild<eng::ui::Text>("taglineText");
  tagline->Place({0.5f, 0.38f}, {0, 170}, {1000, 90});
  tagline->fontSize = 52;
  tagline->text = "A little island slime ranch";
  auto* track = canvas->CreateChild<eng::ui::Image>("progressBar");
  track->Place({0.5f, 1}, {0, -430}, {820, 64});
  track->sprite = "loading_bar";
  track->color = eng::ui::Color(0.05f, 0.15f, 0.35f, 0.45f);
  progressFill = track->CreateChild<eng::ui::Image>("progressFill");
  progressFill->Stretch(8);
  progressFill->sprite = "loading_bar_fill";
  progressFill->color = eng::ui::Color::Hex(0x8fe04a);
  progressFill->fillMethod = eng::ui::Image::FillMethod::Horizontal;
  progressFill->fillAmount = 0;
  progressText = track->CreateChild<eng::ui::Text>("progressText");
  progressText->Stretch();
  progressText->fontSize = 40;
  loadingText = canvas->CreateChild<eng::ui::Text>("loadingText");
  loadingText->Place({0.5f, 1}, {0, -300}, {900, 120});
  loadingText->fontSize = 64;
  Reach(0.05f);
  ShowProgress();
}

// Stages of the start-up: the fetch asked, asked again, the scene loading, loaded.
void Intro::Reach(float stage) { progress_ = std::max(progress_, std::min(stage, 1.0f)); }

void Intro::Update() {
  if (discarded()) return;
  if (op_) Reach(0.45f + 0.5f * op_->progress);
  // The bar glides to the stage reached rather than jumping, and never goes back.
  float dt = std::min(gameObject().world().time.unscaledDeltaTime, 0.1f);
  shown_ = std::min(progress_, shown_ + std::max((progress_ - shown_) * std::min(1.0f, dt * 10), dt * 0.5f));
  ShowProgress();
}

void Intro::ShowProgress() {
  if (progressFill) progressFill->fillAmount = shown_;
  if (progressText) progressText->text = std::to_string(int(shown_ * 100 + 0.5f)) + "%";
}

void Intro::Start() {
  if (discarded()) return;
  StartAfterLogin();
}

void Intro::StartAfterLogin() {
  if (loadingText) loadingText->text = kLoading;
  Reach(0.15f);
  eng::Service<AdService>().LoadAppOpenAd();
  if (auto* rc = RemoteConfigManager::Instance()) {
    rc->FetchRemoteConfig(FetchListener());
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
  Reach(0.3f);
  if (auto* rc = RemoteConfigManager::Instance()) rc->FetchRemoteConfig(FetchListener());
}

std::function<void(RemoteConfigManager::FetchStep)> Intro::FetchListener() {
  // The configuration outlives the loading scene; its answer must not reach a loader that is gone.
  eng::Handle<Intro> self(this);
  return [self](RemoteConfigManager::FetchStep step) {
    Intro* intro = self.get();
    if (!intro) return;
    switch (step) {
      case RemoteConfigManager::FetchStep::Reconnecting: intro->Reconnecting(); break;
      case RemoteConfigManager::FetchStep::Offline: intro->LoadOfflineMode(); break;
      case RemoteConfigManager::FetchStep::Loaded: intro->LoadGameScene(); break;
    }
  };
}

void Intro::LoadOfflineMode() {
  if (loadingText) loadingText->text = kOffline;
  StartLoad();
}

void Intro::LoadGameScene() { StartLoad(); }

void Intro::StartLoad() {
  if (loadStarted_) return;
  loadStarted_ = true;
  Reach(0.4f);
  StartSequence(LoadSequence());
}

eng::Sequence Intro::LoadSequence() {
  co_await eng::Wait(kFirstWait);
  if (eng::Preferences::GetInt(PreferenceKeys::APP_OPEN_AD, 0) == 1) {
    // Game time, so a headless run waits the same frames whatever the machine's speed.
    auto& time = gameObject().world().time;
    const double noted = time.time;
    co_await eng::WaitUntil([&time, noted] {
      return !eng::Service<AdService>().IsAppOpenAdLoading() || time.time - noted >= kAppOpenWait;
    });
    // Never on the very first launch.
    if (eng::Preferences::GetInt(PreferenceKeys::IS_NOT_FIRST_OPEN, 0) == 1) eng::Service<AdService>().ShowAppOpenAdIfAvailable();
  }
  op_ = gameObject().world().LoadSceneAsync(static_cast<int>(SceneIndex::Menu));
  co_await eng::WaitUntil([this] { return op_->isDone; });
  // The play scene is there and the loader about to go: nothing is left to glide to.
  Reach(1);
  shown_ = 1;
  ShowProgress();
  co_await eng::Wait(kLoadedWait);
  co_await eng::WaitUntil([] { return !eng::Service<AdService>().IsFullScreenAdShowing(); });
  // The play scene puts the game in ReadyPlay as it is built.
  PublisherAnalytics::GameStart();
  gameObject().world().Destroy(&gameObject());
}
