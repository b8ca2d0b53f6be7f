/*
 * Passes the ranch's requests on to the HUD, the player and the sound side; a request whose
 * receiver is absent does nothing. Hud and Collision look the receiver up afresh at each call, so
 * no object of an earlier scene is held here. The hooks in Links are the lasting state: sound and
 * gift calls read them at the moment of the call, so a hook works as soon as it is set.
 */
#include "game/ranch/RanchLinks.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameController.h"
#include "game/player/PlayerCollision.h"
#include "game/player/PlayerController.h"
#include "game/ranch/Farm.h"
#include "game/ranch/GiftSlime.h"
#include "game/ranch/HatchableEgg.h"
#include "game/ui/PlayCanvas.h"

namespace RanchLinks {

namespace {
PlayCanvas* Hud() {
  if (!eng::World::HasCurrent()) return nullptr;
  // The controller's own link is preferred; the scene is searched only when there is no controller
  // or its link is empty.
  if (GameController::HasInstance())
    if (auto* gc = GameController::Instance(); gc && gc->playCanvas) return gc->playCanvas.get();
  return eng::World::Current().FindObjectOfType<PlayCanvas>(true);
}
PlayerCollision* Collision() {
  if (!eng::World::HasCurrent()) return nullptr;
  if (GameController::HasInstance())
    if (auto* gc = GameController::Instance(); gc && gc->playerCollision) return gc->playerCollision.get();
  return eng::World::Current().FindObjectOfType<PlayerCollision>();
}
}  // namespace

Hooks& Links() {
  // Built on the first call and shared by all callers, so a part can install its hooks at any
  // point of start-up.
  static Hooks hooks;
  return hooks;
}

void ShowButton(int farmState) {
  if (auto* hud = Hud()) hud->ShowButton(farmState);
}
void ShowTutorialRerollPanel() {
  if (auto* hud = Hud()) hud->ShowTutorialRerollPanel();
}
void SetHatchableEgg(HatchableEgg* egg) {
  if (auto* hud = Hud()) hud->hatchableEgg.Reset(egg);
}
void ShowPopUpNotEnough() {
  if (auto* hud = Hud()) hud->ShowPopUpNotEnough();
}
void Reroll() {
  if (auto* hud = Hud()) hud->Reroll();
}
void HideConfirmReroll() {
  if (auto* hud = Hud()) hud->HideConfirmReroll();
}
void ShowGiftPanel(GiftSlime& gift) {
  if (Links().showGiftPanel) Links().showGiftPanel(gift);
}
void ShowJoystick() {
  if (auto* c = Collision(); c && c->playerController && c->playerController->joystick) c->playerController->joystick->SetActive(true);
}

void PlayerWalk(PlayerCollision& player) {
  if (player.playerController) player.playerController->Walk();
}
Farm* PlayerFarm() {
  auto* c = Collision();
  return c ? c->farm.get() : nullptr;
}
bool PlayerPosition(eng::Vec3& out) {
  auto* c = Collision();
  if (!c) return false;
  out = c->transform().position();
  return true;
}

void Sfx(const std::string& clip) {
  if (Links().sfx) Links().sfx(clip, false);
  else if (eng::World::HasCurrent()) eng::World::Current().audio().PlayOneShot(clip);
}
void SfxRandom(const std::string& clip) {
  // The flag matters only to the hook; without one the named clip itself is played, just as in
  // Sfx.
  if (Links().sfx) Links().sfx(clip, true);
  else if (eng::World::HasCurrent()) eng::World::Current().audio().PlayOneShot(clip);
}
void SfxLoop(const std::string& clip) {
  if (Links().sfxLoop) Links().sfxLoop(clip);
  else if (eng::World::HasCurrent()) eng::World::Current().audio().PlayLoop(clip);
}
void SfxStopLoop() {
  if (Links().sfxStopLoop) Links().sfxStopLoop();
  else if (eng::World::HasCurrent()) eng::World::Current().audio().StopLoop();
}
void SfxNearPlayer(const std::string& clip, eng::Vec3 where, bool random) {
  eng::Vec3 p;
  // Without a player nothing is heard, and the limit is exclusive: 9.9 units away plays, exactly
  // 10 does not.
  if (!PlayerPosition(p) || eng::Distance(p, where) >= 10) return;
  random ? SfxRandom(clip) : Sfx(clip);
}

}  // namespace RanchLinks

#include "game/player/TutorialGuide.h"

bool RanchLinks::GuidePresent() {
  if (TutorialGuide::Current()) return true;
  if (!eng::World::HasCurrent() || !GameController::HasInstance()) return false;
  auto* gc = GameController::Instance();
  return gc && static_cast<bool>(gc->indicator);
}

#include "game/services/TrackingEvent.h"

void RanchLinks::LogEventNewSlime(const std::string& slimeName) {
  AnalyticsEvent e;
  e.name = "GAME_NEW_SLIME_" + slimeName;
  // The explicit arrays keep this a list of pairs; a plain brace list of a string and a value
  // inside another would be read as a JSON object.
  e.parameters = nlohmann::json::array({nlohmann::json::array({"user_id", TrackingEvent::deviceID})});
  AnalyticsService::Send(std::move(e));
}
