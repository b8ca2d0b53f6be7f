#pragma once
#include <string>

#include "engine/core/Object.h"
#include "game/seams/NavigationPanels.h"

namespace eng::ui {
class Widget;
}
class PlayCanvas;
class ShopControlerUI;
class PanelRate;

// The HUD's navigation and system panels: the first-show rules of the mission, event,
// leaderboard and login-reward buttons, the shop frame's opening, the counters' slide between the
// islands and the no-connection, no-video, reload and rate panels. The widgets are the HUD's;
// what the mission, login, event and leaderboard panels hold belongs to their own Parts.
class NavigationPanelsUI : public eng::Component, public NavigationPanels {
 public:
  eng::Handle<PlayCanvas> playCanvas;
  eng::Handle<ShopControlerUI> shopControler;
  eng::Handle<PanelRate> panelRate;
  // Anchored x of the counters' groups on screen and past the right edge.
  float topRightShowPos = -40, topRightHidePos = 420;
  float slideSeconds = 0.5f;

  void FirstShowChecks() override;
  void CheckShowEventAndMission() override;
  void CheckMissionPanelIsReady() override;
  void ShowMissionPanel();
  void CheckSlimeKingIsReady() override;
  void ShowEventPanel();
  void ShowLeaderboardPanel();
  void CheckCanShowLoginReward() override;
  void ShowLoginRewardPanel();
  void CheckLoginRewardIsMax() override;
  void ChangeIsland(bool eventIsland) override;
  void NoConection() override;
  void NoVideo() override;
  void ShowReloadGame(int index) override;
  void ReloadGame();
  void ShowRatePanel(bool directToStore) override;
  void ShowShopPanel() override;
  void CloseNormalShop() override;
  bool IsShopOpen() const override;
  void ShowBrickShopPanel() override;
  void WithdrawBrickShopPanel() override;
  void CloseBrickShopPanel() override;

  void Awake() override;

 private:
  PlayCanvas* Hud() const;
  ShopControlerUI* Shop() const;
  void Slide(eng::ui::Widget* group, float toX, bool hideAtEnd);
  void ShowInTurn(eng::ui::Widget* panel);
  void ShowEventSlot(eng::ui::Widget* slot, const std::string& title, const std::string& what);
  eng::Sequence ReloadSequence();
};
