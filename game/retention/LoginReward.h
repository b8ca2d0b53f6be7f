#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Widget.h"
#include "game/seams/CoinShower.h"
#include "game/seams/LoginRewards.h"

namespace eng::ui {
class Widget;
}
class GameController;

// The daily login-reward ladder: rung `currentReward` is claimable once the cooldown of the
// previous claim has run (TimeManager keeps it); coins fly from the player, gems are rock plorts,
// the costume rung gives outfits 1 and 2. After the last rung the feature leaves the HUD.
class LoginReward : public eng::Component, public CoinShowerOwner, public LoginRewards {
 public:
  using W = eng::ui::WidgetHandle<eng::ui::Widget>;
  static constexpr const char* kPanelShowed = "LoginRewardPanelShowed";

  W loginRewardPanel = nullptr;  // the panel's root
  std::vector<W> takenImages, canTakeImages;
  W statusText = nullptr, receiveButton = nullptr, closeButton = nullptr, content = nullptr;
  W loginRewardButton = nullptr;  // the HUD's button
  W petShowCam = nullptr;         // a model view of the pet, shown while the panel is open
  const eng::Prefab* flyingCoin3D = nullptr;
  eng::Handle<GameController> gameController;
  float coinRewards = 0;
  int gemRewards = 0;
  int flyingCoin3DCount = 25;

  void Receive();
  void CloseLoginReward();
  void LoadUI();
  void ShowLoginRewardPanel();
  bool IsOpen() const;
  // After the login check at scene start: the button shows while rungs remain after the tutorial,
  // and the panel opens by itself when the next rung is ready.
  void CheckCanShowLoginReward() override;
  // After a claim: the button stays only while rungs remain.
  void CheckLoginRewardIsMax();
  static bool Ready();

  float ShowerTotal() const override { return coinRewards; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void Opened();
  void ShowPet();
  bool wasOpen_ = false;
  eng::Sequence CoinPayout();
  eng::Sequence GemPayout();
  eng::Vec3 PayoutPoint() const;
  bool paying_ = false;
};

// The red dot on the HUD's login-reward button: on when a rung becomes ready, off once received.
class LoginRewardButton : public eng::Component {
 public:
  eng::ui::WidgetHandle<eng::ui::Widget> dot;

  void Start() override;
  void OnDestroy() override;
};
