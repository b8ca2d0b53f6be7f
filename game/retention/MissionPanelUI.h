#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PanelComponent.h"
#include "game/seams/CoinShower.h"

class MissionController;

// The mission panel: the current mission's page with its countdown, progress and reward, and the
// claim that pays the reward once per window through flying coins and gems.
class MissionPanelUI : public eng::ui::PanelComponent, public CoinShowerOwner {
 public:
  static constexpr int kCoinPieces = 50;

  // One entry per mission, in mission order.
  std::vector<W> images, countDownTexts, countTexts, gemsTexts, coinsTexts, rewardInfo, giftBoxs, sliders,
      buttonImages, receivedText, closePanelButtons;
  std::string canComplete = "mission_claim", cantComplete = "mission_claim_locked";
  // The claim's two looks: green to take, grey (and flat) while the target is not reached.
  uint32_t canCompleteTint = 0x4cc764, cantCompleteTint = 0x9e9e9e;
  // Under each claim button: what is left to sell, shown when a locked claim is tapped.
  std::vector<W> leftTexts;
  const eng::Prefab* flyingCoin = nullptr;
  const eng::Prefab* flyingGem = nullptr;
  eng::Handle<MissionController> missionController;
  W missionButton = nullptr;  // the HUD's mission button
  float coinsReward = 0;

  // The panel's buttons.
  void CompleteMission(int i);
  void ShowRewardInfo(int i);
  // "12 more to sell" under the claim of mission `i` for a moment.
  void ShowLeft(int i, int left);
  void ShowCoin(int i);
  void CloseMissionPanel();
  // Opening: the mission button, or the first time by itself ("EventMissionShowed").
  void ShowMissionPanel();
  // The mission button's rule: after the tutorial, past the HUD's coin threshold, with the
  // remote configuration loaded; opens the panel by itself the first time.
  void CheckMissionPanelIsReady();
  // A payout under way: its coins and gems are still to land.
  bool Paying() const { return paying_; }

  float ShowerTotal() const override { return coinsReward; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return true; }       // notices the panel opened by the HUD
  bool WantsFixedUpdate() const override { return true; }  // the countdown

 private:
  // The page of the current mission grows in and is filled; whoever showed the panel.
  void Opened();
  void LoadPage(int i);
  // `credited`: the claim has paid already and the pieces only show it.
  eng::Sequence Payout(int i, bool credited);
  eng::Sequence FirstCheck();
  eng::Tween pageTween_, infoTween_, infoHide_, leftHide_;
  bool paying_ = false;
  int shownPage_ = -1;  // the mission whose reward the open panel shows
};
