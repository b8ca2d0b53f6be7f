#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/ui/Widget.h"

namespace eng {
class World;
}
namespace eng::ui {
class Widget;
}
class Barn;

// The barn panel: the barn's capacity upgrade and one row per worker (hire, then speed), paid in
// coins up to level 20. Opened by walking into a barn; its layout is built in game/ui/panels.
class BarnUpgradeUI : public eng::Component {
 public:
  using W = eng::ui::WidgetHandle<eng::ui::Widget>;
  static constexpr int kRows = 3;

  uint32_t grayColor = 0x9e9e9e, greenColor = 0x43b047;
  // The panel itself and its button strip (the close button).
  W barnPanel = nullptr, barnUI = nullptr;
  std::array<W, kRows> blockContainers{};
  W freePanel = nullptr;
  eng::Handle<Barn> barn;
  W barnLevel = nullptr, barnPriceText = nullptr, barnUpgradeText = nullptr, upgradeBarnBtnImage = nullptr,
    barnCoinImage = nullptr;
  std::array<W, kRows> plortImages{}, maxPlortsInBarns{}, workersLevel{}, workerPlortImage{}, workerAvatar{}, workersSpeed{},
      workersPriceText{}, workersUpdateText{}, upgradeWorkerBtnImage{}, workerCoinImages{};
  float barnPrice = 0;
  std::array<float, kRows> workerPrice{}, maxPlort{};
  float coinToShowAd = 5000;
  // What each upgrade button shows now (grey or green).
  uint32_t barnButtonColor = 0x9e9e9e;
  std::array<uint32_t, kRows> workerButtonColor{};


  bool IsOpen() const;
  void ShowBarnPanel(Barn& barn, bool isWait);
  void OpenBarnPanel(Barn& barn, bool isWait);
  void LoadBarnUI();
  void UpgradeBarn();
  void UpgradeWorker(int workerNumber);
  void UpgradeFreeWorker();
  void CloseBarnPanel();

  // Serves itself to the barns of its world.
  void Awake() override;

 private:
  eng::Sequence ShowSequence(bool isWait);
  eng::Sequence RefreshSequence();
  void WriteLabels();
  void EndTutorialAtTheBarn();
};
