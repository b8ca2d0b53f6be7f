#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widget.h"

namespace eng::ui {
class Widget;
}
class PlayCanvas;

// The tool upgrade panel: five levels of gun upgrade for coins.
class ToolShopUI : public eng::Component {
 public:
  using W = eng::ui::WidgetHandle<eng::ui::Widget>;
  uint32_t grayColor = 0x9e9e9e, greenColor = 0x43b047;
  W upgradeBtnImage = nullptr;
  W levelText = nullptr, priceText = nullptr, upgradeText = nullptr, efficiencyText = nullptr, luckText = nullptr;
  W coinImgUpgradeBtn = nullptr;
  // Under the upgrade button: what a grey upgrade lacks, for a moment after it is tapped.
  W missingText = nullptr;
  eng::Handle<PlayCanvas> playCanvas;
  // Price of the first upgrade; each level already gained adds three times this amount.
  float baseCoinToUpLevel = 3000;
  float luckPerLevel = 5;
  // Written by LoadUI below the top level; at the top it keeps its old value, which UpgradeTool no
  // longer reads.
  float price = 0;
  uint32_t buttonColor = 0x9e9e9e;  // what the upgrade button shows now

  void LoadUI();
  void UpgradeTool();
  void CloseToolShopUI();

 private:
  eng::Tween missingHide_;
};
