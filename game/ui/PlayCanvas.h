#pragma once
#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Widget.h"
#include "game/core/GameManager.h"
#include "game/seams/AdService.h"
#include "game/seams/HudCounters.h"

namespace eng::ui {
class Widget;
class Canvas;
}
class HatchableEgg;
class Farm;
class ToolShopUI;
class HudPanelQueue;

// The HUD of the ranch play scene: counters, the corral action buttons, the hatch and reroll
// flow and the start-of-play tap. Widgets live in the "PlayCanvas" widget tree; each field below
// is the widget of that name (null until the tree is built).
class PlayCanvas : public eng::Component, public HudCounters, public HudActions, public RewardedRotation {
 public:
  using W = eng::ui::WidgetHandle<eng::ui::Widget>;
  eng::ui::WidgetHandle<eng::ui::Canvas> canvas;

  // Counters.
  W topLeft = nullptr, topRight = nullptr, topRightEvent = nullptr, shopButton = nullptr;
  W levelText = nullptr, coinText = nullptr, rockImage = nullptr, rockText = nullptr;
  W brickImage = nullptr, brickText = nullptr;
  std::array<W, kSlimeKinds> plortText{}, plortImage{};

  // Action buttons.
  W playButtons = nullptr;
  W shotButton = nullptr, vacuumButton = nullptr, placeEggButton = nullptr, rerollEggButton = nullptr;
  W stopFeedButton = nullptr;  // in the Feed button's place while carrots stream
  W ribbonRerollEgg = nullptr, hatchEggButton = nullptr, closeRerollButton = nullptr;
  W hatchAirEggButton = nullptr, hatchEarthEggButton = nullptr, hatchFireEggButton = nullptr, hatchIceEggButton = nullptr;
  W placeAirEggButton = nullptr, placeEarthEggButton = nullptr, placeFireEggButton = nullptr, placeIceEggButton = nullptr;

  // Panels and pop-ups.
  W touchPanel = nullptr, hatchPanel = nullptr, rerollPanel = nullptr, tutorialRerollPanel = nullptr;
  W avatarSelectionPanel = nullptr, toolShopPanel = nullptr, joystickWidget = nullptr;
  W congraz = nullptr, fail = nullptr, notEnoughEgg = nullptr, notEnoughEggText = nullptr;
  W notEnoughGems = nullptr, notEnoughGemsText = nullptr;
  // Navigation and system panels (their rules: NavigationPanelsUI; their contents: their Parts).
  W missionButton = nullptr, missionPanel = nullptr, eventButton = nullptr, eventPanel = nullptr;
  W leaderboardButton = nullptr, leaderboardPanel = nullptr, loginRewardButton = nullptr, loginRewardPanel = nullptr;
  W shopPanel = nullptr, noWifiPanel = nullptr, noVideoPanel = nullptr, reloadPanel = nullptr, reloadText = nullptr;
  W reloadGameButton = nullptr, ratePanel = nullptr;
  // The shop frame's free-chest page, where the free chest's button is built.
  W shopChestPage = nullptr;
  // A short card at the top for what just happened ("You got a Pink slime!", "Level 3!").
  W noticeCard = nullptr, noticeText = nullptr;
  // The ring that fills while the player holds the screen to hatch.
  W hatchRing = nullptr;

  eng::Handle<HatchableEgg> hatchableEgg;
  eng::Handle<ToolShopUI> toolShopUI;
  // One panel at a time (see PanelQueue): every panel of this canvas is registered there.
  eng::Handle<HudPanelQueue> panelQueue;
  int interval = 50;
  bool canShowAds = true;
  bool isBannerShowed = false;
  // Rewarded videos rotate: two on the primary network, the third on the video network.
  int countTypeAds = 1;
  TypeAds typeAds = TypeAds::Null;
  // Shows a rewarded video on the network the rotation picks (the other one when it has none);
  // `placement` names the offer for analytics. The network used, 0 when none had a video (the
  // caller hears NotLoaded and tells the player).
  int ShowVideoReward(std::function<void(AdResult)> done, const std::string& placement) override;
  TypeAds RotationTypeAds() const override { return typeAds; }
  float allCoinToShowAds = 5000;
  // Lifetime coins when the first rain was taken (before the event panel was ever shown); the
  // event and mission panels first open 1000 coins past it.
  float coinAfterFirstInter = 1000000;
  // Coins of the gift reward (the gift slime's and the open-land showers' total).
  float giftCoins = 0;

  // A short line on the notice card. Notices wait behind any panel that is up and behind one
  // another; the same line already waiting is not queued twice.
  void ShowNotice(const std::string& text, float seconds = 2.5f) override;
  void WithdrawNotice(const std::string& text) override;
  std::vector<std::string> WaitingNotices() const;
  // The top-right shop button opens the shop frame once there is one.
  bool shopFrameReady = false;
  void ShowShopButton(bool shown);

  // Counters.
  void OnCoinChange();
  void OnRockChange();
  void OnBrickChange();
  void OnPlayerLevelChange();
  void OnSlimeCountChange();
  void ShowNumeral() override;
  void HideNumeral();

  // Action buttons.
  void ShowButton(int farmState) override;
  void HideAllButton() override;
  void Shot();
  void StopFeed();
  void Vacuum();
  void PlaceEgg();
  void PlaceEventEgg(int slimeType);
  void Hatch();
  void HatchEventEgg(int slimeType);
  void ShowConfirmReroll();
  void ShowConfirmRerollTutorial();
  void HideConfirmReroll() override;
  void Reroll() override;
  void ShowTutorialRerollPanel() override;

  // The hatch's screen; the hatch itself is the corral's (Hatching).
  void ShowHatchPanel(bool shown) override;
  void ShowRerollOutcome(bool success) override;
  void ShowAfterHatch(bool eventEgg) override;

  void ShowPopUpNotEnough() override;
  void ShowPopUpNotEnoughGems() override { ShowPopUpNotEnough(); }
  void ShowNumeral(bool shown) override;
  // With the corral buttons go the walking stick and the buttons that open other screens (the
  // map, the settings, the missions...): a minigame has the screen. Shown again: those it hid.
  void ShowPlayButtons(bool shown) override;
  void ShowPopUpNotEnoughEgg() override;

  // Flying currency and the panels other screens own. A piece whose reward was credited at its
  // claim (`credited`) only lets the counter catch up when it lands.
  void OnFlyCoinTouchCoinContainer(float coin, bool credited = false) override;
  void OnFlyRockTouchRockContainer(bool credited = false) override;
  // A claim's reward, already in the record, that is still flying to the counters: they show the
  // balance without it until its pieces land.
  void HoldBackInFlight(double coins, int rock) override;
  void ReleaseInFlight(double coins, int rock) override;
  double CoinsInFlight() const { return coinsInFlight_; }
  int RockInFlight() const { return rockInFlight_; }
  // The coin balance as the counter shows it.
  float ShownCoins() const;
  float CounterCoins() const override { return ShownCoins(); }
  std::optional<eng::Vec2> CoinCounterAt() const override;
  std::optional<eng::Vec2> RockCounterAt() const override;
  std::optional<eng::Vec2> PlortCounterAt(int kind) const override;
  float GiftCoins() const override { return giftCoins; }
  float CoinsToShowAds() const override { return allCoinToShowAds; }
  void SetHatchableEgg(HatchableEgg* egg) override;
  void CheckShowEventAndMission() override;
  void ShowOpenNewLandPanel() override;
  void ShowToolShopPanel() override;
  void CloseToolShopPanel();
  void WithdrawToolShopPanel() override;

  // The widget's text (empty when the widget is missing); for labels built by this HUD.
  static std::string TextOf(const eng::ui::Widget* w);
  // Names of the shown action buttons and panels, for the state dump.
  std::vector<std::string> VisibleButtons() const;
  std::vector<std::string> VisiblePanels() const;
  // Whether any of the HUD's panels (its own, the navigation and the reward panels) is up.
  bool AnyPanelShown() const;
  // The panels waiting for their turn, first first.
  std::vector<std::string> WaitingPanels() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::vector<W> hiddenForPlay_;  // what ShowPlayButtons(false) hid
  template <typename F>
  void ForEachShownPanel(F&& f) const;
  Farm* CurrentFarm() const;
  eng::Sequence PopUp(W image, W text, float showTime, float fadeTime);
  void ShowAddEggButtons(Farm& farm);
  void RegisterListeners();
  bool listening_ = false;
  struct Notice {
    std::string text;
    float seconds;
  };
  std::deque<Notice> notices_;
  bool noticeShowing_ = false;
  bool noticeWithdrawn_ = false;
  void NextNotice();
  bool stickShown_ = true;
  int shownLevel_ = 0;  // the level the star showed last; 0 before the first
  double coinsInFlight_ = 0;
  int rockInFlight_ = 0;
  eng::Sequence NoticeSequence(float seconds);
};
