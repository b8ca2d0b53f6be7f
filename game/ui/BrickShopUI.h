#pragma once
#include <array>

#include "engine/core/Prefab.h"
#include "engine/core/Sequence.h"
#include "engine/ui/PanelComponent.h"
#include "game/core/ContentCatalogues.h"
#include "game/ranch/FlyingCoin.h"

class PlayCanvas;

// The brick shop's panel: 16 plorts of an event kind for its bricks, the bar toward the season's
// goal, and at the goal the build of the season's monument with its coin reward.
class BrickShopUI : public eng::ui::PanelComponent, public CoinShowerOwner {
 public:
  static constexpr int kPlortsPerTrade = 16;
  W shine = nullptr, brickSlider = nullptr, brickText = nullptr;
  std::array<W, 4> exchangeButtons{};  // air, earth, fire, ice
  eng::ui::Color white = eng::ui::Color::White(), pink = eng::ui::Color::Hex(0xff9fc9);
  W buildBtn = nullptr, buildedText = nullptr, shopImage = nullptr, coinsImage = nullptr, giftCoinsText = nullptr;
  std::array<W, 3> plusParticles{};  // +1, +2, +3 bricks
  W coinStartPos = nullptr;
  const eng::Prefab* coinTemplate = nullptr;    // a screen coin of the slime-king shower
  const eng::Prefab* coin3DTemplate = nullptr;  // a world coin of the christmas shower
  float giftCoins = 100000;
  int flyingCoin3DCount = 25;
  eng::Handle<PlayCanvas> playCanvas;

  void ReloadUI();
  void ExchangeBrickFromPlort(const game::SlimeInfo& slimeInfo);
  void ExchangeKind(int slimeId);
  void BuildSlimeKingStatue();
  void BuildChristmasTree();
  // The season's build button: the statue in a slime-king season, the tree in a snow one.
  void Build();
  void ShowSlimeKingCoin();
  void ShowChristmasCoin();
  void CloseBrickShop();
  void ShowPartical(eng::ui::Widget* effect);
  // What opening the panel does.
  void OnOpened();
  bool Showering() const { return showering_; }
  float ShowerTotal() const override { return giftCoins; }

  void Awake() override;
  void Update() override;
  bool WantsUpdate() const override { return true; }

 private:
  eng::Sequence Shower(bool statue);
  int Goal() const;
  bool showering_ = false;
};
