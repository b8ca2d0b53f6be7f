#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "game/seams/CoinShower.h"

// A coin flying across the screen into the HUD coin counter; the counter rises when it lands.
// Positions are screen pixels of the HUD.
class FlyingCoin : public eng::Component {
 public:
  eng::Vec2 endPos;
  eng::Vec2 position;  // the coin's screen position (driven by its tweens)
  float scale = 1;
  float coin = 0;
  bool isLastCoin = false;
  bool credited = false;  // its value was paid at the claim; landing only shows it
  CoinType type = CoinType::Gift;
  // The panel component (a CoinShowerOwner) paying the shower: brick shop, free chest or mission panel, when set.
  eng::Handle<eng::Component> owner;
  std::vector<eng::EaseType> easeTypes;

  // On its way: it has its path and has not landed.
  bool Flying() const { return flying_ && gameObject().activeInHierarchy(); }
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  struct Axis {
    float from = 0, to = 0, duration = 1, t = 0;
    eng::EaseType ease{};
  };
  void Begin();
  Axis ax_, ay_, as_;
  bool flying_ = false;
  bool begun_ = false;
};
