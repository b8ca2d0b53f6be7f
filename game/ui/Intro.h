#pragma once
#include <functional>
#include <memory>

#include "engine/core/Sequence.h"
#include "engine/core/World.h"
#include "engine/ui/Widget.h"
#include "game/core/Singleton.h"
#include "game/services/RemoteConfigManager.h"

namespace eng::ui {
class Image;
class Text;
}

// The loading scene's loader: asks the remote configuration for its values, retries once when
// there is no answer, starts offline when it fails, and hands over to the play scene.
class Intro : public SingletonBindAlive<Intro> {
 public:
  static constexpr const char* kLoading = "LOADING...";
  static constexpr const char* kReconnecting = "RECONNECTING...";
  static constexpr const char* kOffline = "OFFLINE MODE...";
  // The load sequence's waits, in game seconds: before it starts, at most for a loading
  // app-open ad, and once the play scene is loaded.
  static constexpr double kFirstWait = 0.5, kAppOpenWait = 6, kLoadedWait = 1;

  eng::ui::WidgetHandle<eng::ui::Text> loadingText;
  // The loading screen around the text: a bar filled to the shown progress and its percentage.
  eng::ui::WidgetHandle<eng::ui::Image> progressFill;
  eng::ui::WidgetHandle<eng::ui::Text> progressText;

  void StartAfterLogin();
  void Reconnecting();
  void LoadOfflineMode();
  void LoadGameScene();
  // What the loader does at each step of a remote configuration fetch.
  std::function<void(RemoteConfigManager::FetchStep)> FetchListener();
  bool loadStarted() const { return loadStarted_; }
  // How far the start-up has come, 0..1 (the stage reached), and what the bar shows (easing
  // towards it, never going back).
  float progress() const { return progress_; }
  float shownProgress() const { return shown_; }

  void Start() override;
  void Update() override;

 protected:
  void OnSingletonCreated() override;

 private:
  eng::Sequence LoadSequence();
  void StartLoad();
  void Reach(float stage);
  void ShowProgress();
  std::shared_ptr<eng::AsyncOperation> op_;
  bool loadStarted_ = false;
  float progress_ = 0, shown_ = 0;
};
