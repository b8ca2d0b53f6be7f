#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Sequence.h"
#include "engine/ui/PanelComponent.h"
#include "game/ranch/FlyingCoin.h"

class LeaderboardManager;
class PlayCanvas;

// One row of the board panel: medal, avatar, brick icon and gift pictures; place, name and score.
struct LeaderBoardRow {
  enum LeaderboardRowImageIndex { medalImage = 0, avatarImage = 1, brickScoreImage = 2, giftImage = 3 };
  eng::ui::WidgetHandle<eng::ui::Widget> root = nullptr;
  std::array<eng::ui::WidgetHandle<eng::ui::Widget>, 4> images{};
  std::array<eng::ui::WidgetHandle<eng::ui::Widget>, 3> texts{};  // place, name, score
  eng::ui::WidgetHandle<eng::ui::Widget> giftButton = nullptr;
};

// The event board panel opened from the HUD's leaderboard button: the seven rows with their
// places, and what each place wins.
class LeaderboardUI : public eng::ui::PanelComponent {
 public:
  eng::Handle<LeaderboardManager> manager;
  std::vector<LeaderBoardRow> rows;
  std::vector<std::string> medalAndGiftSprites{"medal_gold", "medal_silver", "medal_bronze", "gift_gold",
                                               "gift_silver", "gift_bronze", "gift_plain"};
  W rewardPopup = nullptr, rewardCoinText = nullptr, rewardGemText = nullptr;

  void Draw();
  void ShowReward(int rewardRow, eng::ui::Widget* at);
  void OnCloseButtonClick();

  void Update() override;
  bool WantsUpdate() const override { return true; }
};

// After the event: the player's final place, once, with its coins and gems paid as a shower.
class EventRankingRewardUI : public eng::ui::PanelComponent, public CoinShowerOwner {
 public:
  eng::Handle<LeaderboardManager> manager;
  eng::Handle<PlayCanvas> playCanvas;
  int ranking = 1;
  bool showRanking = true;
  W medalImage = nullptr, coinText = nullptr, gemText = nullptr, placeText = nullptr, content = nullptr;
  const eng::Prefab* flyingCoin3D = nullptr;
  const eng::Prefab* gem = nullptr;
  int flyingCoin3DCount = 25;
  float coinRewards = 0;
  int rockRewards = 0;

  void TakeReward();
  void ClosePanel();
  void OnShown();
  bool Paying() const { return paying_; }
  float ShowerTotal() const override { return coinRewards; }

  void Start() override;

 private:
  eng::Sequence Payout();
  bool paying_ = false;
  bool paid_ = false;
};

// "1st", "2nd", "3rd", "4th" ...
std::string PlaceText(int place);
