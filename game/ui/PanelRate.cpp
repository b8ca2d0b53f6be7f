/*
 * Runs one rating round: Show clears the last choice, ChooseStar records a new one and reveals OK,
 * and OK acts on the stored count.
 */
#include "game/ui/PanelRate.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/PanelKit.h"
#include "game/seams/HudCounters.h"

void PanelRate::Show(bool directToStore) {
  isDirectToStore = directToStore;
  SetOpen(true);
  ChooseStar(0);
  eng::ui::SetShown(okButton, false);
}

// i is a count, not an index: 3 turns images 0 to 2 gold, and 7 is clamped to 5.
void PanelRate::ChooseStar(int i) {
  stars = std::clamp(i, 0, int(starImages.size()));
  for (int k = 0; k < int(starImages.size()); ++k) eng::ui::SetSprite(starImages[size_t(k)], k < stars ? goldStar : greyStar);
  eng::ui::SetShown(okButton, stars > 0);
}

void PanelRate::OK() {
  // Below five stars ShowRate is never called and handedOn is also false, so the thank-you must
  // test stars again.
  const bool handedOn = stars == 5 && reviewClient.ShowRate(gameObject().world(), isDirectToStore);
  SetOpen(false);
  // Where no store took the five stars (a browser), the game thanks the player itself.
  if (stars == 5 && !handedOn)
    if (auto* hud = eng::FindService<HudCounters>()) hud->ShowNotice("Thank you for rating!", 2.5f);
}
