#include "game/ui/PanelRate.h"

#include <algorithm>

#include "engine/ui/PanelKit.h"

void PanelRate::Show(bool directToStore) {
  isDirectToStore = directToStore;
  SetOpen(true);
  ChooseStar(0);
  eng::ui::SetShown(okButton, false);
}

void PanelRate::ChooseStar(int i) {
  stars = std::clamp(i, 0, int(starImages.size()));
  for (int k = 0; k < int(starImages.size()); ++k) eng::ui::SetSprite(starImages[size_t(k)], k < stars ? goldStar : greyStar);
  eng::ui::SetShown(okButton, stars > 0);
}

void PanelRate::OK() {
  if (stars == 5) reviewClient.ShowRate(gameObject().world(), isDirectToStore);
  SetOpen(false);
}
