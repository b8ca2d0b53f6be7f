/*
 * Leads the player through the tutorial as a state machine whose current step is `tutState`,
 * mirrored in the game manager's `tutorialState`. `Start` restores the saved step or removes the
 * guide; after that each physics step first skips steps whose goal is already met, then asks
 * `Target` for the step's object and aims the arrow at it. Moves between steps go through `Step`,
 * which stores and reports them. The two selling steps also need a pooled marker at the shop, and
 * touching it calls back into the guide through the `TutorialGuide` service.
 */
#include "game/player/Indicator.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Preferences.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/core/PoolManager.h"
#include "game/seams/PreferenceKeys.h"
#include "game/player/GuidePointer.h"
#include "game/ranch/Farm.h"
#include "game/ranch/Land.h"
#include "game/seams/Missions.h"
#include "game/seams/TrackingEvent.h"
#include "game/seams/NavigationPanels.h"
#include "game/seams/HudCounters.h"

namespace {

// `Done` is excluded, so callers must test for it separately; negative values and those above it
// fail too.
bool IsTutorialStep(int saved) { return saved >= 0 && saved < static_cast<int>(TutorialState::Done); }

// The corral is in `state` and holds `kind` (any kind for -1).
bool CorralIn(const eng::Handle<eng::GameObject>& o, FarmState state, int kind) {
  Farm* farm = o ? o->GetComponent<Farm>() : nullptr;
  return farm && farm->farmInfo && farm->state() == state && (kind < 0 || farm->farmInfo->slimeType == kind);
}

// Leaves the kind test to the caller and ignores the corral's state, unlike `CorralIn`. An empty
// handle, or a corral without `farmInfo`, counts as not holding the kind.
template <class F>
bool CorralHolds(const eng::Handle<eng::GameObject>& o, F kindMatches) {
  Farm* farm = o ? o->GetComponent<Farm>() : nullptr;
  return farm && farm->farmInfo && kindMatches(farm->farmInfo->slimeType);
}

bool LandIsOpen(const eng::Handle<eng::GameObject>& o) {
  Land* land = o ? o->GetComponent<Land>() : nullptr;
  return land && land->landInfo && Land::IsOpen(land->landInfo->landIndex);
}
}  // namespace

// Registers before `Start` runs, so `RemoveGuide` has a registration to withdraw even when `Start`
// ends the guide at once.
void Indicator::Awake() {
  gameObject().world().services().Provide<TutorialGuide>(*this);
  if (auto* gc = GameController::Existing()) gc->indicator.Reset(&gameObject());
}

void Indicator::Start() {
  horizontalAngle = eng::Quat::Euler(-90, 0, 0);
  gameManager = GameManager::Instance();
  if (!gameManager) return RemoveGuide();
  // The stored preference outranks the saved step: with 1 here the step is forced to `Done`,
  // whatever the game manager held.
  if (eng::Preferences::GetInt(PreferenceKeys::DONE_TUTORIAL, 0) == 1) {
    gameManager->tutorialState = static_cast<int>(TutorialState::Done);
    ShowNumeral();
    return RemoveGuide();
  }
  int saved = gameManager->tutorialState;
  // A value no step has (a damaged or foreign save) starts the guide over instead of leaving a
  // game whose gated features never open.
  if (saved != static_cast<int>(TutorialState::Done) && !IsTutorialStep(saved)) saved = gameManager->tutorialState = 0;
  switch (static_cast<TutorialState>(saved)) {
    case TutorialState::Shop0:
      tutState = TutorialState::Shop0;
      PlaceShopMarker();
      break;
    case TutorialState::Shop1:
      // The limit is inclusive: 320 coins resume the selling step with a fresh marker, 321 store
      // `GoToBarn` and end the guide.
      if (gameManager->playerAllCoin <= 320) {
        tutState = TutorialState::Shop1;
        PlaceShopMarker();
      } else {
        gameManager->tutorialState = static_cast<int>(TutorialState::GoToBarn);
        ShowNumeral();
        return RemoveGuide();
      }
      break;
    case TutorialState::Done:
      ShowNumeral();
      return RemoveGuide();
    default:
      // The step is restored without `Step`, so resuming a game doesn't report it a second time.
      tutState = static_cast<TutorialState>(saved);
      break;
  }
  CatchUpDoneSteps();
}

// Each pass moves at most one step on, and the loop ends at the first step whose goal is still
// open. The longest run is three moves: from `OpenLand`, with the land open and the second corral
// empty and of kind 1, it goes to `SecondHatch`, `Reroll` and `Shop1`. Selling steps and
// `GoToBarn` have no branch here, so they wait for a call from outside.
void Indicator::CatchUpDoneSteps() {
  for (int guard = 0; guard < 9 && !removed_; ++guard) {
    if (tutState == TutorialState::OpenShop && LandIsOpen(firstLandShop)) FirstHatch();
    else if (tutState == TutorialState::OpenLand && LandIsOpen(firstLand)) SecondFarm();
    else if (tutState == TutorialState::OpenUpLand && LandIsOpen(secondLand)) GoToBarn();
    // An emptied corral gets no new egg while the guide leads: its harvest is behind us.
    else if (tutState == TutorialState::FirstHatch && CorralIn(firstFarm, FarmState::NoEgg, -1)) GoToShop0();
    else if (tutState == TutorialState::SecondHatch && CorralHolds(secondFarm, [](int kind) { return kind != 0; })) Reroll();
    else if (tutState == TutorialState::Reroll && CorralIn(secondFarm, FarmState::NoEgg, 1)) GoToShop1();
    else return;
  }
}

// Also runs after `RemoveGuide`, when the marker handle is already empty. The controller's slot is
// cleared only while it still holds this object, so another guide stored there is kept.
void Indicator::OnDestroy() {
  RemoveShopMarker();
  if (auto* gc = GameController::Existing(); gc && gc->indicator.get() == &gameObject()) gc->indicator.Reset();
}

void Indicator::RemoveGuide() {
  if (removed_) return;
  // Set before the teardown, so repeated calls return early and `FixedUpdate` stops while the
  // object awaits destruction.
  removed_ = true;
  RemoveShopMarker();
  // Withdrawn now, not at the end of the frame: whatever asks later in this frame sees no guide.
  gameObject().world().services().Withdraw<TutorialGuide>(*this);
  if (auto* gc = GameController::Existing(); gc && gc->indicator.get() == &gameObject()) gc->indicator.Reset();
  gameObject().world().Destroy(&gameObject());
}

void Indicator::ShowNumeral() {
  eng::Service<HudCounters>().ShowNumeral();
}

void Indicator::Show() {
  if (rotateObj) rotateObj->SetActive(true);
}
void Indicator::Hide() {
  if (rotateObj) rotateObj->SetActive(false);
}
bool Indicator::Shown() const { return rotateObj && rotateObj->activeInHierarchy(); }

// `next` is the step being entered, while both strings name the one just finished: entering
// `FirstHatch` reports "0_OpenShop". The manager is looked up again because a step may arrive
// before `Start` has set it.
void Indicator::Step(TutorialState next, const char* attributionId, const char* tutValue) {
  tutState = next;
  if (!gameManager) gameManager = GameManager::Instance();
  if (gameManager) gameManager->tutorialState = static_cast<int>(next);
  AttributionManager::onTutorialComplete(true, attributionId);
  PublisherAnalytics::Event("TutorialState", {{"Tut", tutValue}});
}

void Indicator::FirstHatch() { Step(TutorialState::FirstHatch, "OpenShopLand", "0_OpenShop"); }
void Indicator::GoToShop0() {
  Step(TutorialState::Shop0, "FirstHatch", "1_FirstHatch");
  PlaceShopMarker();
}
void Indicator::GoToLand0() { Step(TutorialState::OpenLand, "FirstSell", "2_FirstSell"); }
void Indicator::SecondFarm() { Step(TutorialState::SecondHatch, "FirstLand", "3_FirstLand"); }
void Indicator::Reroll() { Step(TutorialState::Reroll, "SecondHatch", "4_SecondHatch"); }
void Indicator::GoToShop1() {
  Step(TutorialState::Shop1, "DoneReroll", "5_DoneReroll");
  PlaceShopMarker();
}
void Indicator::GoToUpLand() { Step(TutorialState::OpenUpLand, "SecondShop", "6_SecondShop"); }
void Indicator::GoToBarn() { Step(TutorialState::GoToBarn, "UpLandOpened", "7_UpLandOpened"); }

// The guard keeps a second call from reporting completion twice. The preference written here is
// what makes the next `Start` remove the guide.
void Indicator::DoneTutorial() {
  if (removed_) return;
  Step(TutorialState::Done, "FreeWorker", "8_OpenBarn");
  eng::Preferences::SetInt(PreferenceKeys::DONE_TUTORIAL, 1);
  PublisherAnalytics::TutorialCompleted();
  eng::Service<Missions>().InitializeDate();
  // The mission button's rule waits for the tutorial: it runs now, not at the next start.
  eng::Service<NavigationPanels>().CheckMissionPanelIsReady();
  RemoveGuide();
}

// Does nothing outside the selling steps. One call moves one step: after the first line turns
// `Shop0` into `OpenLand`, the second test fails.
void Indicator::GoToLand() {
  if (tutState == TutorialState::Shop0) GoToLand0();
  if (tutState == TutorialState::Shop1) GoToUpLand();
}

void Indicator::PlaceShopMarker() {
  // Without a prefab or a shop position no marker stands, so `Target` gives null and the arrow
  // stays where it was.
  if (!shopMarker || !shopTransform) return;
  // One marker at a time: a second selling step replaces a marker that was never reached.
  RemoveShopMarker();
  indicatorShop.Reset(PoolManager::Instance()->Spawn(shopMarker, shopTransform->transform.position()));
}

void Indicator::RemoveShopMarker() {
  // A marker already walked into went back to the pool by itself; a pooled one waiting there is
  // not ours to touch.
  eng::GameObject* m = indicatorShop.get();
  if (m && PoolManager::HasInstance() && PoolManager::Instance()->IsSpawned(m)) PoolManager::Instance()->Recycle(m);
  indicatorShop.Reset();
}

eng::GameObject* Indicator::Target() const {
  switch (tutState) {
    case TutorialState::OpenShop: return firstLandShop.get();
    case TutorialState::FirstHatch: return firstFarm.get();
    case TutorialState::Shop0:
    case TutorialState::Shop1: {
      eng::GameObject* m = indicatorShop.get();
      // The handle can still refer to a marker that was handed back to the pool, so an inactive
      // one counts as none.
      return m && m->activeInHierarchy() ? m : nullptr;
    }
    case TutorialState::OpenLand: return firstLand.get();
    case TutorialState::SecondHatch:
    case TutorialState::Reroll: return secondFarm.get();
    case TutorialState::OpenUpLand: return secondLand.get();
    case TutorialState::GoToBarn: return firstBarn.get();
    case TutorialState::Done: return nullptr;
  }
  return nullptr;
}

void Indicator::FixedUpdate() {
  if (tutState == TutorialState::Done || removed_) return;
  // Runs before `Target`, so a goal met since the last physics step already turns the arrow to the
  // next place.
  CatchUpDoneSteps();
  if (removed_) return;
  eng::GameObject* target = Target();
  if (!target || !player) return;
  // How high the arrow hovers over a near target, and the point a far arrow looks at.
  float hover = 4, look = 3;
  switch (tutState) {
    case TutorialState::FirstHatch:
    case TutorialState::SecondHatch:
    case TutorialState::Reroll: hover = 2, look = 1; break;
    case TutorialState::Shop0:
    case TutorialState::Shop1: hover = 1, look = 1; break;
    default: break;
  }
  // With the corral heights, a player at (0,0,0) and a target at (10,0,0) put the pointer at
  // (2,1,0), looking at (10,1,0). From 4 units away it would hover at (10,2,0) instead.
  PlaceGuidePointer(transform(), rotateObj.get(), player->transform.position(), target->transform.position(), kNear, hover,
                    look, horizontalAngle, direction);
}

// Acts only for objects on `playerLayer`, and only while a guide is registered; otherwise the
// marker stays. The guide's handle isn't cleared here, which is why `RemoveShopMarker` asks the
// pool before recycling.
void IndicatorShop::OnTriggerEnter(eng::Collider& other) {
  if (other.gameObject().layer != playerLayer) return;
  if (TutorialGuide* guide = eng::FindService<TutorialGuide>()) {
    guide->GoToLand();
    // The marker is pooled: hand it back rather than destroy it.
    if (PoolManager::HasInstance() && PoolManager::Instance()->IsSpawned(&gameObject())) PoolManager::Instance()->Recycle(&gameObject());
    else gameObject().world().Destroy(&gameObject());
  }
}
