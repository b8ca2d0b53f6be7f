#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Widget.h"
#include "game/seams/AdService.h"
#include "game/seams/HudPanels.h"

namespace eng {
struct Prefab;
}
namespace eng::ui {
class Widget;
}
class PlayCanvas;
class GiftSlime;

// The HUD's reward flows: the gift slime's coins, the reward after a plot opens and the carrot
// rain offer, with the coin showers that pay them and the short hold after every panel during
// which the rain offer stays away. Serves those panels of the HudPanels seam.
class RewardPanels : public eng::Component, public HudPanels {
 public:
  using W = eng::ui::WidgetHandle<eng::ui::Widget>;
  eng::Handle<PlayCanvas> playCanvas;

  // Gift.
  W giftPanel = nullptr, getGiftButton = nullptr, loseItBtn = nullptr, giftCoinsText = nullptr;
  eng::Handle<eng::GameObject> giftCamera;
  eng::Handle<GiftSlime> giftObj;
  float baseCoin = 100, coinPerLevel = 50;

  // Coin shower.
  const eng::Prefab* flyCoinModel = nullptr;
  int flyingCoin3DCount = 25;

  // Open land.
  W openLandPanel = nullptr, openLandGemImage = nullptr, openLandCoinImage = nullptr, openLandTakeBtn = nullptr;
  W openLandLoseItBtn = nullptr, openLandCoinText = nullptr;
  float openLandBaseCoins = 200, openLandCoinsPerLevel = 100;
  float openLandRand = 1;

  // Rain.
  W rainPanel = nullptr;
  eng::Handle<eng::GameObject> carrotRain;
  float rainDelay = 120;
  double rainShowTime = 0;

  // Whether a rewarded video asked for by one of these panels is still showing.
  bool videoShowing = false;

  // --- HudPanels ---
  bool IsGiftPanelOpen() const override;
  bool IsRainPanelOpen() const override;
  bool IsBarnPanelOpen() const override;
  void HoldRainPrompt(float seconds) override;
  void RainPromptCheck() override;
  void ShowGiftPanel(GiftSlime& gift) override;
  void ShowOpenNewLandPanel() override;
  // The monument's coin showers belong to the brick shop's panel.
  void ShowSlimeKingCoin() override;
  void ShowChristmasCoin() override;
  // Until the no-video panel has an owner, a notice says so.
  void NoVideo();

  // Buttons.
  void GetCoinFromGift();
  void LoseIt();
  void ShowRewardOpenLand();
  void LoseRewardOpenLand();
  void Rain();

  bool IsOpenLandPanelOpen() const;
  void ShowRainPanel();
  // The rain offer is held back until this moment (game time).
  double RainHeldUntil() const { return holdUntil_; }
  bool CanShowAds() const;

  // The "+N" / "+12.3k" label of a reward.
  static std::string CoinText(float coins);

  void Awake() override;
  void Start() override;

 private:
  void OpenGiftPanel(GiftSlime& gift);
  void OpenOpenLandPanel();
  void TakeRain();
  void HideGiftPanel();
  void RemoveGiftSlime();
  void CloseOpenLandPanel();
  void BackToPlay();
  void ShowPlayButtons();
  void AskVideo(const char* placement, void (RewardPanels::*onReward)());
  void GiftRewarded();
  void OpenLandRewarded();
  eng::Sequence ShowLater(W button, float seconds);
  void PayCoins();
  eng::Sequence CoinShower(float total);
  eng::Sequence ShrinkAndRecycle(eng::Handle<GiftSlime> gift);
  double holdUntil_ = 0;
};
