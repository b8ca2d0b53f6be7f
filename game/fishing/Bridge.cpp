/*
 * Runs the fishing spot's cooldown and passes a visit's steps on to the hook, line, flock and
 * bubble. nextTime is the moment that decides readiness, in world time, and updateCooldown says
 * that the sign still has to count down to it. Entering the trigger picks the sign's state,
 * FixedUpdate moves it on to ready, and leaving hides button and sign but leaves nextTime as it
 * was. Steps passed to a part that is not set do nothing.
 */
#include "game/fishing/Bridge.h"

#include <cmath>

#include "engine/camera/CameraRig.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/random/Random.h"
#include "engine/render/Renderable.h"
#include "engine/tween/Tween.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/fishing/FishingLine.h"
#include "game/fishing/FishingPanel.h"
#include "game/fishing/Flock.h"
#include "game/fishing/Hook.h"

namespace {
char Digit(long v) { return char('0' + v % 10); }
}  // namespace

std::string Bridge::TimeString(float seconds) {
  // Zero and negative times read 00:00. Minutes wrap at the hour, so 3725 seconds read 02:05.
  long whole = seconds > 0 ? long(std::floor(double(seconds))) : 0;
  long minutes = (whole / 60) % 60, secs = whole % 60;
  return {Digit(minutes / 10), Digit(minutes), ':', Digit(secs / 10), Digit(secs)};
}

double Bridge::Now() const { return gameObject().world().time.time; }

bool Bridge::ShopOpen() const {
  GameController* gc = GameController::Existing();
  return gc && gc->isFishShopOpened;
}

// Strictly later: at nextTime itself the spot still rests, which matches the <= test in
// FixedUpdate.
bool Bridge::IsReady() const { return ShopOpen() && Now() > nextTime; }

std::string Bridge::SignText() const {
  if (!cooldownText) return "";
  auto* r = cooldownText->GetComponent<eng::Renderable>();
  return r ? r->text : "";
}

void Bridge::SetSign(const std::string& text) {
  if (!cooldownText) return;
  if (auto* r = cooldownText->GetComponent<eng::Renderable>()) r->text = text;
}

void Bridge::Start() {
  nextTime = Now() + rng.Range(minDelay, maxDelay);
  Events::RegisterListener(EventID::OnFishShopOpen, this, [this](const std::any&) { OnFishShopOpen(); });
  listening_ = true;
  if (cooldownImage) cooldownImage->SetActive(false);
}

void Bridge::OnDestroy() {
  if (listening_) Events::RemoveListener(EventID::OnFishShopOpen, this);
  listening_ = false;
}

void Bridge::OnFishShopOpen() { nextTime = Now(); }

// The rest starts with the visit, so time spent fishing counts toward it: by default 180 seconds
// once the Christmas tree is built, 300 otherwise.
void Bridge::OnFishing() {
  GameManager* gm = GameManager::Instance();
  nextTime = Now() + ((gm && gm->christmasTreeBuilded) ? christmasRefillTime : maxDelay);
  updateCooldown = true;
}

// Clearing updateCooldown ends FixedUpdate's writes to the sign, so "Ready" stays. The angler is
// given this bridge along with the button that starts the visit.
void Bridge::BecomeReady() {
  updateCooldown = false;
  if (FishingPanel* p = fishingPanel.get()) p->ShowFishingButton();
  eng::Service<FishingAngler>().SetBridge(this);
  SetSign("Ready");
}

void Bridge::OnTriggerEnter(eng::Collider& other) {
  if (other.gameObject().layer != playerLayer) return;
  playerOnBridge = true;
  if (cooldownImage) cooldownImage->SetActive(true);
  if (!ShopOpen()) SetSign("Find Fish Shop");
  else if (Now() > nextTime) BecomeReady();
  else updateCooldown = true;
}

void Bridge::OnTriggerExit(eng::Collider& other) {
  if (other.gameObject().layer != playerLayer) return;
  playerOnBridge = false;
  if (cooldownImage) cooldownImage->SetActive(false);
  if (FishingPanel* p = fishingPanel.get()) p->HideFishingButton();
  eng::Service<FishingAngler>().SetBridge(nullptr);
  updateCooldown = false;
}

void Bridge::FixedUpdate() {
  // The flag stays set only while time is left or a visit is still going on; the other branches
  // clear it, and the sign is then left alone.
  if (updateCooldown) {
    if (!ShopOpen()) {
      SetSign("Find Fish Shop");
      updateCooldown = false;
    } else if (Now() <= nextTime) {
      // Subtracted as doubles and narrowed afterwards, so a large clock value does not cost the
      // remaining seconds their precision.
      SetSign(TimeString(float(nextTime - Now())));
    } else if (!playerOnBridge) {
      // Ran out while nobody stood here: the next arrival finds it ready, and no button shows
      // far from the bridge.
      updateCooldown = false;
    } else if (GameManager* gm = GameManager::Instance(); !gm || gm->gameState != GameState::Fish) {
      // A visit longer than the cooldown offers the next one only once it is over.
      BecomeReady();
    }
  }
  if (cooldownImage && cooldownImage->activeSelf()) {
    // The sign takes the camera's own forward and up, so it stays parallel to the screen instead
    // of turning toward the camera's position.
    eng::Quat cam = gameObject().world().cameras().Output().rotation;
    cooldownImage->transform.SetRotation(eng::Quat::LookRotation(cam * eng::Vec3::Forward(), cam * eng::Vec3::Up()));
  }
}

// ---------------------------------------------------------------- the visit

eng::Vec3 Bridge::FishingPosition() const { return fishingPosition ? fishingPosition->transform.position() : transform().position(); }

void Bridge::ActiveFlock() {
  if (Flock* f = flock.get()) f->ActiveFlock();
}

void Bridge::DeactiveFlock() {
  if (Flock* f = flock.get()) f->DeactiveFlock();
}

void Bridge::ShowBubble(bool shown) {
  if (bubble) bubble->SetActive(shown);
}

void Bridge::ShowHook(bool shown) {
  Hook* h = hook.get();
  if (!h) return;
  // A movement still running could otherwise carry on while the hook is hidden and spoil its next
  // showing.
  if (!shown) eng::DOKill(&h->transform());
  h->gameObject().SetActive(shown);
}

void Bridge::ShowLine(bool shown) {
  if (FishingLine* l = fishingLine.get()) l->gameObject().SetActive(shown);
}

void Bridge::HookOnFishing() {
  if (Hook* h = hook.get()) h->OnFishing(*this);
}

void Bridge::FollowRod() {
  if (Hook* h = hook.get()) h->FollowRod();
}

void Bridge::Release() {
  Hook* h = hook.get();
  if (!h) return;
  // Without a hookTarget the bridge's own position is the aim.
  eng::Vec3 target = hookTarget ? hookTarget->transform.position() : transform().position();
  h->Release(target, fishingDirection);
}

void Bridge::PullFishingRod() {
  if (Hook* h = hook.get()) h->PullFishingRod();
}
