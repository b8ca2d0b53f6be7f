#pragma once
#include <memory>

#include "engine/core/Sequence.h"
#include "engine/core/World.h"
#include "game/core/Singleton.h"

namespace eng::ui {
class Text;
}

// The loading scene's loader: asks the remote configuration for its values, retries once when
// there is no answer, starts offline when it fails, and hands over to the play scene.
class Intro : public SingletonBindAlive<Intro> {
 public:
  static constexpr const char* kLoading = "LOADING...";
  static constexpr const char* kReconnecting = "RECONNECTING...";
  static constexpr const char* kOffline = "OFFLINE MODE...";

  eng::ui::Text* loadingText = nullptr;

  void StartAfterLogin();
  void Reconnecting();
  void LoadOfflineMode();
  void LoadGameScene();
  bool loadStarted() const { return loadStarted_; }

  void Start() override;
  bool WantsFixedUpdate() const override { return false; }
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 protected:
  void OnSingletonCreated() override;

 private:
  eng::Sequence LoadSequence();
  void StartLoad();
  std::shared_ptr<eng::AsyncOperation> op_;
  bool loadStarted_ = false;
};
