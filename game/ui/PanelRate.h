#pragma once
#include <array>
#include <string>

#include "engine/ui/PanelComponent.h"
#include "game/ui/ReviewClient.h"

// The star rating: five stars, OK. Five stars hand the rating to the store; fewer just close.
class PanelRate : public eng::ui::PanelComponent {
 public:
  std::array<W, 5> starImages{};
  std::string goldStar = "star_gold", greyStar = "star_grey";
  W okButton = nullptr;
  ReviewClient reviewClient;
  bool isDirectToStore = false;
  int stars = 0;

  void Show(bool directToStore);
  void ChooseStar(int i);
  void OK();
};
