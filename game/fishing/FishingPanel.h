#pragma once
#include "engine/ui/PanelComponent.h"
#include "engine/ui/Widgets.h"

// The HUD side of fishing: the fishing button the bridge shows, and the panel of a visit with the
// reeling meter, the tapping hint and, after each catch, the offer to cast again (first cast free;
// then rock or a rewarded video watched to its end) or to close.
class FishingPanel : public eng::ui::PanelComponent {
 public:
  W fishingButton = nullptr;
  W closeFishingButton = nullptr, fishingAgainButton = nullptr, fishingAgainVideoButton = nullptr;
  W gemsForPlayMermaidAgain = nullptr;
  W caughtText = nullptr;  // over the offer
  W fishSliderImage = nullptr;  // the meter's frame, shown while a fish is on the way
  W fishingHand = nullptr;      // the tapping hint
  eng::ui::WidgetHandle<eng::ui::Slider> fishPercent;
  // A video asked for by the again offer is still showing.
  bool videoShowing = false;
  int catches = 0;  // fish caught this visit

  void ShowFishingButton();
  void HideFishingButton();
  bool IsOfferShown() const;

  // Buttons.
  void Fishing();
  void FishingAgain();
  void FishingAgainUseRock();
  void CloseFishingPanel();
  // Listener of the catch.
  void OnFishCaught();

  // The hook's meter and hint.
  void SetMeter(float percent);
  void ShowHand(bool shown);

  void Start() override;
  void OnDestroy() override;

 private:
  void ShowOffer(bool shown);
  void CastAgain(bool byVideo);
  bool listening_ = false;
};
