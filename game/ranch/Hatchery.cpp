/*
 * Takes a hatch from the button press to the moment the HUD returns. The Hatch calls spend an
 * event egg where needed and go through Begin, which switches the game to the hatch state and has
 * the corral spawn the egg. Nothing here polls that egg: it reports back through one of three
 * events, and OnHatched then restores play and starts a timed sequence for the rest.
 */
#include "game/ranch/Hatchery.h"

#include <any>

#include "game/core/EventDispatcher.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/ranch/Farm.h"
#include "game/seams/CameraShots.h"
#include "game/seams/HudCounters.h"
#include "game/seams/HudPanels.h"
#include "game/seams/PlayerView.h"
#include "game/seams/TrackingEvent.h"
#include "game/seams/TutorialGuide.h"

namespace {
constexpr int kOneSlimeState = 3;  // FarmState::OneSlime: the feed button after the hatch
Farm* PlayerCorral() { return eng::Service<PlayerView>().Corral(); }
// One of the player's eggs of an event kind, or the pop-up that says there is none.
bool TakeEventEgg(int kind) {
  GameManager* gm = GameManager::Instance();
  // A bad kind fails silently; the pop-up is kept for a valid kind that has run out.
  if (!gm || kind < 0 || kind >= kSlimeKinds) return false;
  if (gm->eggs.Take(kind)) return true;
  eng::Service<HudActions>().ShowPopUpNotEnoughEgg();
  return false;
}
}  // namespace

void Hatchery::Awake() {
  gameObject().world().services().Provide<Hatching>(*this);
  Events::RegisterListener(EventID::OnEggHatchedFromReroll, this, [this](const std::any& p) {
    // The pointer form of any_cast gives null instead of throwing when the payload is not a bool,
    // and that counts as a failed reroll.
    const bool* ok = std::any_cast<bool>(&p);
    OnHatched(Ending::Reroll, ok && *ok);
  });
  Events::RegisterListener(EventID::OnEggHatched, this, [this](const std::any&) { OnHatched(Ending::Ordinary, false); });
  Events::RegisterListener(EventID::OnEventEggHatched, this, [this](const std::any&) { OnHatched(Ending::EventEgg, false); });
}

void Hatchery::OnDestroy() {
  // The callbacks capture this, so one left registered would call into a destroyed object.
  for (EventID id : {EventID::OnEggHatchedFromReroll, EventID::OnEggHatched, EventID::OnEventEggHatched})
    Events::RemoveListener(id, this);
}

void Hatchery::PlaceEgg() {
  if (Farm* farm = PlayerCorral()) farm->AddEgg();
}

void Hatchery::PlaceEventEgg(int kind) {
  // Spend the egg first: without one nothing is placed or logged.
  if (!TakeEventEgg(kind)) return;
  PlaceEgg();
  TrackingEvent::LogEventPlaceEventEgg(kind);
}

void Hatchery::Hatch() {
  Begin(false);
  if (TutorialGuide* guide = eng::FindService<TutorialGuide>()) guide->Hide();
  TrackingEvent::LogEventEgg();
}

void Hatchery::HatchEventEgg(int kind) {
  if (TakeEventEgg(kind)) Begin(false);
}

void Hatchery::HatchRerolled() {
  Begin(true);
  TrackingEvent::LogEventEgg();
  TrackingEvent::LogEventReroll();
}

void Hatchery::Begin(bool rerollEgg) {
  GameManager* gm = GameManager::Instance();
  Farm* farm = PlayerCorral();
  eng::Service<PlayerView>().ShowModel(false);
  if (auto* gc = GameController::Existing(); gc && farm && gc->followEgg) gc->followEgg->transform.SetPosition(farm->transform().position());
  if (gm) gm->gameState = GameState::Hatch;
  eng::Service<HudActions>().ShowHatchPanel(true);
  eng::Service<CameraShots>().HatchCamera();
  if (farm) {
    if (rerollEgg) farm->SpawnRerollEgg();
    else farm->SpawnFirstEgg();
  }
}

void Hatchery::OnHatched(Ending ending, bool success) {
  // Play resumes at once, while the model and camera return later: about one second after an
  // ordinary hatch, two after a reroll.
  if (GameManager* gm = GameManager::Instance()) gm->gameState = GameState::Playing;
  eng::Service<HudActions>().ShowHatchPanel(false);
  StartSequence(HatchEnding(ending, success));
}

eng::Sequence Hatchery::HatchEnding(Ending ending, bool success) {
  if (ending == Ending::Reroll) {
    eng::Service<HudActions>().ShowRerollOutcome(success);
    co_await eng::Wait(1.0);
  }
  eng::Service<HudPanels>().HoldRainPrompt(3);
  co_await eng::Wait(1.0);
  eng::Service<PlayerView>().ShowModel(true);
  eng::Service<CameraShots>().NormalCamera();
  co_await eng::NextFrame();
  // Looked up again after the waits, since the player's corral may be another one, or none, by
  // now.
  if (Farm* farm = PlayerCorral()) {
    farm->AfterEggHatched();
    if (farm->slimeInfo) eng::Service<HudCounters>().ShowNotice("You got a " + farm->slimeInfo->ShownName() + " slime!", 2.5f);
  }
  HudActions& hud = eng::Service<HudActions>();
  hud.ShowAfterHatch(ending == Ending::EventEgg);
  hud.ShowButton(kOneSlimeState);
}
