/*
 * Drives a visit from the HUD: Fishing opens it, a catch swaps the meter for the offer, CastAgain
 * swaps them back, and CloseFishingPanel ends it. Opening sets gameState to Fish and closing
 * returns it to Playing; the bridge reads it before offering its button again. While videoShowing
 * is set, paying, a second video and closing are all refused, so one offer is not used twice.
 */
#include "game/fishing/FishingPanel.h"

#include <string>

#include "engine/core/World.h"
#include "game/core/EventDispatcher.h"
#include "game/seams/GameDefine.h"
#include "game/core/GameManager.h"
#include "game/core/Wallet.h"
#include "game/seams/CameraShots.h"
#include "game/seams/Fishing.h"
#include "game/seams/AdService.h"
#include "game/seams/HudCounters.h"
#include "game/seams/HudPanels.h"
#include "game/seams/NavigationPanels.h"
#include "game/seams/TrackingEvent.h"

using eng::ui::IsShown;
using eng::ui::SetShown;
using eng::ui::SetText;

namespace {
constexpr float kRainHold = 3;
}  // namespace

void FishingPanel::Start() {
  Events::RegisterListener(EventID::OnFishCaught, this, [this](const std::any&) { OnFishCaught(); });
  listening_ = true;
}

void FishingPanel::OnDestroy() {
  if (listening_) Events::RemoveListener(EventID::OnFishCaught, this);
  listening_ = false;
}

void FishingPanel::ShowFishingButton() { SetShown(fishingButton, true); }
void FishingPanel::HideFishingButton() { SetShown(fishingButton, false); }
// ShowOffer switches its four widgets together, so the close button stands for the whole offer.
bool FishingPanel::IsOfferShown() const { return IsOpen() && IsShown(closeFishingButton); }

void FishingPanel::ShowOffer(bool shown) {
  for (W w : {closeFishingButton, fishingAgainButton, fishingAgainVideoButton, caughtText}) SetShown(w, shown);
}

void FishingPanel::Fishing() {
  GameManager* gm = GameManager::Instance();
  // A second press fails here, since the first one changed gameState, opened the panel and hid the
  // button.
  if (!gm || gm->gameState != GameState::Playing || IsOpen() || !IsShown(fishingButton)) return;
  gm->gameState = GameState::Fish;
  catches = 0;
  HideFishingButton();
  ShowOffer(false);
  SetOpen(true);
  SetShown(fishSliderImage, true);
  SetShown(fishingHand, false);
  SetMeter(0);
  eng::Service<HudCounters>().ShowNumeral(false);
  eng::Service<CameraShots>().FishingCamera();
  eng::Service<FishingAngler>().Fishing();
  TrackingEvent::LogEventMermaid(true, false);
}

void FishingPanel::OnFishCaught() {
  // When the school's listener ran first and closed the panel on the last fish, no offer appears.
  if (!IsOpen()) return;
  ++catches;
  ShowOffer(true);
  SetShown(fishSliderImage, false);
  SetShown(fishingHand, false);
  if (GameManager* gm = GameManager::Instance()) SetText(gemsForPlayMermaidAgain, std::to_string(gm->playAgainGemsCount));
  TrackingEvent::LogEventAdRewardOffer(GameDefine::FISHAGAIN);
}

void FishingPanel::FishingAgainUseRock() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !IsOfferShown() || videoShowing) return;
  Wallet* wallet = Wallet::Current();
  // Spend comes last in the condition, so rock is taken only after the price and wallet checks
  // pass. Whichever part fails, the same popup shows and the offer stays.
  if (gm->playerRock < gm->playAgainGemsCount || !wallet || !wallet->Spend(Currency::Rock, float(gm->playAgainGemsCount))) {
    eng::Service<HudCounters>().ShowPopUpNotEnoughGems();
    return;
  }
  CastAgain(false);
}

// Only a video watched to its end casts again; closed early the offer stays, and with no video
// at all the player is told so and the offer stays too.
void FishingPanel::FishingAgain() {
  if (!IsOfferShown() || videoShowing) return;
  // Set before the request, so a callback that runs before ShowRewarded returns still leaves the
  // flag cleared.
  videoShowing = true;
  // The ad may outlast the panel, so the callback holds a handle and gives up when it is empty.
  eng::Handle<FishingPanel> self(this);
  auto done = [self](AdResult result) {
    FishingPanel* p = self.get();
    if (!p) return;
    // Cleared whatever the result; left set, it would keep CloseFishingPanel refusing.
    p->videoShowing = false;
    if (result == AdResult::Rewarded) {
      if (p->IsOfferShown()) p->CastAgain(true);
      return;
    }
    if (result != AdResult::Closed) eng::Service<NavigationPanels>().NoVideo();
  };
  // The ad layer takes the HUD's turn of networks and records the request.
  eng::Service<AdService>().ShowRewarded(GameDefine::FISHAGAIN, done);
}

void FishingPanel::CastAgain(bool byVideo) {
  ShowOffer(false);
  SetShown(fishSliderImage, true);
  SetMeter(0);
  eng::Service<FishingAngler>().FishingAgain();
  TrackingEvent::LogEventMermaid(false, byVideo);
}

void FishingPanel::CloseFishingPanel() {
  // The school also calls this once no fish is idle. The IsOpen test makes a second close do
  // nothing, so camera, counters and angler are reset once per visit.
  if (!IsOpen() || videoShowing) return;
  if (GameManager* gm = GameManager::Instance()) gm->gameState = GameState::Playing;
  eng::Service<CameraShots>().NormalCameraFromFishing();
  eng::Service<HudCounters>().ShowNumeral(true);
  ShowOffer(false);
  SetOpen(false);
  eng::Service<FishingAngler>().StopFishing();
  eng::Service<HudPanels>().HoldRainPrompt(kRainHold);
}

void FishingPanel::SetMeter(float percent) {
  if (auto* s = fishPercent.get()) s->SetValue(percent);
}

void FishingPanel::ShowHand(bool shown) { SetShown(fishingHand, shown); }
