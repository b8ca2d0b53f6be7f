/*
 * Shows and hides a sign by trigger volume. The trigger callbacks hand their object to EnterVolume
 * and ExitVolume, which act only on `playerLayer`; the rain panel's event hides the sign too, and
 * FixedUpdate turns it only while it is active.
 */
#include "game/ranch/CheckPlayerNearShop.h"

#include "engine/camera/CameraRig.h"
#include "engine/physics/Collider.h"
#include "game/core/EventDispatcher.h"
#include "game/ranch/Barn.h"

void CheckPlayerNearShop::Start() {
  Events::RegisterListener(EventID::OnRainPanelShowed, this, [this](const std::any&) {
    if (showInfo) showInfo->SetActive(false);
  });
}

// The listener captures `this`, so it must be removed before the component is gone.
void CheckPlayerNearShop::OnDestroy() { Events::RemoveListener(EventID::OnRainPanelShowed, this); }

void CheckPlayerNearShop::OnTriggerEnter(eng::Collider& other) { EnterVolume(other.gameObject()); }
void CheckPlayerNearShop::OnTriggerExit(eng::Collider& other) { ExitVolume(other.gameObject()); }

void CheckPlayerNearShop::EnterVolume(eng::GameObject& other) {
  if (other.layer != playerLayer) return;
  if (showInfo) showInfo->SetActive(true);
  // A barn's sign shows its capacity bars as they are now.
  if (Barn* b = barn.get(); b && b->gameObject().activeInHierarchy()) b->LoadBarn();
}

void CheckPlayerNearShop::ExitVolume(eng::GameObject& other) {
  if (other.layer != playerLayer) return;
  if (showInfo) showInfo->SetActive(false);
}

void CheckPlayerNearShop::FixedUpdate() {
  if (!showInfo || !showInfo->activeSelf()) return;
  eng::Quat cam = gameObject().world().cameras().Output().rotation;
  eng::Vec3 p = showInfo->transform.position();
  // Taking over the camera's own axes, not aiming at its position, keeps the sign parallel to the
  // screen.
  showInfo->transform.SetRotation(eng::Quat::LookRotation(cam * eng::Vec3::Forward(), cam * eng::Vec3::Up()));
  (void)p;
}
