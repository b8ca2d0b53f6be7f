#pragma once

// The HUD's navigation and system duties: when the mission, event, leaderboard and login-reward
// buttons appear and their panels first open by themselves, the shop frame, the island change of
// the counters and the no-connection, no-video, reload and rate panels. Without a provider
// nothing opens and every panel reads as closed.
class NavigationPanels {
 public:
  virtual ~NavigationPanels() = default;
  // At the HUD's start: the mission, event and login buttons as the rules say.
  virtual void FirstShowChecks() {}
  // The last coin of a shower, the player leaving a market.
  virtual void CheckShowEventAndMission() {}
  virtual void CheckMissionPanelIsReady() {}
  virtual void CheckSlimeKingIsReady() {}
  // After the login check at scene start and when the barn panel closes.
  virtual void CheckCanShowLoginReward() {}
  // After a login reward was received: the button stays while rewards remain.
  virtual void CheckLoginRewardIsMax() {}
  // Home island (false) or event island (true).
  virtual void ChangeIsland(bool eventIsland) {}
  virtual void NoConection() {}
  virtual void NoVideo() {}
  // The day or the event changed: the reload panel with message `index`.
  virtual void ShowReloadGame(int index) {}
  virtual void ShowRatePanel(bool directToStore) {}
  virtual void ShowShopPanel() {}
  virtual void CloseNormalShop() {}
  virtual bool IsShopOpen() const { return false; }
  // The brick shop's panel, opened by its volume; it takes its turn with the other panels, and a
  // request still waiting is withdrawn when the player leaves the volume.
  virtual void ShowBrickShopPanel() {}
  virtual void WithdrawBrickShopPanel() {}
  virtual void CloseBrickShopPanel() {}
};
