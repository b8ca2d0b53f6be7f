#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Widget.h"
class FadeAwayText;
namespace game {
struct OutfitInfo;
}

// One outfit on the shop's outfit pages: wears an owned outfit, or tries on a locked one until
// the shop closes.
class OutfitButton : public eng::Component {
 public:
  using W = eng::ui::WidgetHandle<eng::ui::Widget>;
  int outfitID = 0;
  W icon = nullptr, highlight = nullptr, lockImage = nullptr;
  // Says a locked outfit is only tried on; fades by itself.
  eng::Handle<FadeAwayText> tryOnNotice;

  // Outfit 0 is always owned.
  static bool IsOwned(int outfitId);
  static const game::OutfitInfo* Info(int outfitId);

  void ChooseOutfit();
  // Each time its page shows: the lock and the worn mark.
  void OnShown();
  void OnPlayerChooseOutfit(int id);

  void Start() override;
  void OnDestroy() override;
};
