#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vec.h"
#include "engine/ui/PanelComponent.h"

class OutfitButton;

// The shop frame: its tab pages (0 the free chest, 1 the pet, 2 and 3 the outfits), the raised
// tab of the open page, and the view of the character that the outfit pages show. Its root is
// the frame.
class ShopControlerUI : public eng::ui::PanelComponent {
 public:
  std::vector<W> tabs, underBgBtns, iconOnBtns;
  // The character's view on the outfit pages: shows the model of the outfit being worn.
  W outfitCamera = nullptr;
  W closeButton = nullptr;
  eng::Vec2 underHideScale{1, 0.75f};
  eng::Vec2 iconHideScale{0.8f, 0.8f};
  int currentTab = 0;
  std::vector<eng::Handle<OutfitButton>> outfitButtons;

  void OpenNormalShop();
  void OpenTab(int tabID);
  void ResetAllButton();
  void CloseShop();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowOutfitModel(int outfitId);
  std::vector<eng::Vec2> iconOrigins_;
};
