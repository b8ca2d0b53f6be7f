#pragma once
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/ui/PanelComponent.h"
#include "game/seams/CoinShower.h"


// The free chest on the shop's chest page: a rewarded video pays coins that grow with the
// player's level, then the chest closes for TimeManager's cooldown. Locked until the world
// object that carries UnlockFreeChestOnUnlock is active. Its root is the chest section, shown
// whenever its page is.
class FreeChest : public eng::ui::PanelComponent, public CoinShowerOwner {
 public:
  static constexpr const char* kPlacement = "FreeChest";
  static constexpr int kCoinPieces = 20;

  float rewardBaseCoin = 500;
  float rewardlevelCoin = 250;
  float rewardCoinsCount = 0;
  W claimButton = nullptr, claimedButton = nullptr, lockedText = nullptr, closeButton = nullptr;
  W countDownText = nullptr, playerCoinText = nullptr, rewardText = nullptr, chestImage = nullptr;
  W shopBackground = nullptr, coinStartPoint = nullptr;
  eng::ui::Color backgroundNormalColor = eng::ui::Color::White();
  std::string fullUnopenedChestSprite = "chest_full", emptyOpenedChestSprite = "chest_empty";
  const eng::Prefab* flyingCoin = nullptr;
  // The fish shop's building: while it is not open yet the payout closes the shop, so the player
  // goes and finds it.
  eng::Handle<eng::GameObject> fishShop;
  eng::Handle<eng::GameObject> fishShopIndicator;  // the pointer to the fish shop's plot, shown then
  // Closes the shop that hosts the page (the frame sets it; a stand-alone page hides itself).
  std::function<void()> closeShop;

  bool Unlocked() const { return unlocked; }
  void UnlockFreeChest();
  void LockFreeChest();
  void ClaimFreeChest();
  void GiveCoinRewards();
  // What the page shows, by state: run each time the page is shown.
  void ShowChest();
  bool VideoShowing() const { return videoShowing_; }
  bool Paying() const { return paying_; }

  float ShowerTotal() const override { return rewardCoinsCount; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return true; }       // notices its page shown
  bool WantsFixedUpdate() const override { return true; }  // the cooldown's countdown

  bool unlocked = false;

 private:
  void ShowAvailable();
  void Reward();
  eng::Sequence Payout();
  bool videoShowing_ = false;
  bool paying_ = false;
};

// Unlocks the free chest while its object is active (a part of the world that opens with a plot).
class UnlockFreeChestOnUnlock : public eng::Component {
 public:
  eng::Handle<FreeChest> freeChest;
  void OnEnable() override;
  void OnDisable() override;
};

// The chest icon on the HUD's shop button: shown while the chest can be claimed.
class ShopButtonUI : public eng::Component {
 public:
  eng::ui::WidgetHandle<eng::ui::Widget> chestIcon;
  eng::Handle<FreeChest> freeChest;
  void Start() override;
  void OnDestroy() override;

 private:
  void Refresh();
};
