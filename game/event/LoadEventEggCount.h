#pragma once
#include <string>

#include "engine/ui/PanelComponent.h"

// The count of one event kind's eggs on its hatch or egg button, with the picture that says
// whether there is one to use. Redrawn each time its button is shown.
class LoadEventEggCount : public eng::ui::PanelComponent {
 public:
  int slimeType = 11;
  W text = nullptr, picture = nullptr;
  std::string enoughEgg = "egg_enough", notEnoughEgg = "egg_not_enough";

  void Refresh();
  void Update() override;
  bool WantsUpdate() const override { return true; }  // notices its button shown
};
