#pragma once
#include <array>
#include <string>

#include "engine/core/Object.h"
#include "game/ui/ReviewClient.h"

namespace eng::ui {
class Widget;
}

// The star rating: five stars, OK. Five stars hand the rating to the store; fewer just close.
class PanelRate : public eng::Component {
 public:
  using W = eng::ui::Widget*;
  std::array<W, 5> starImages{};
  std::string goldStar = "star_gold", greyStar = "star_grey";
  W okButton = nullptr, rateRoot = nullptr;
  ReviewClient reviewClient;
  bool isDirectToStore = false;
  int stars = 0;

  void Show(bool directToStore);
  void ChooseStar(int i);
  void OK();
  bool WantsFixedUpdate() const override { return false; }
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }
};
