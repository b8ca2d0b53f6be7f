/*
 * Shows a sign when the player enters while the worker is Full, and hides it on exit or once the
 * worker leaves that state. FixedUpdate makes the second check, since no trigger fires when only
 * the state changes.
 */
#include "game/ranch/CheckPlayerNearWorker.h"

#include "engine/camera/CameraRig.h"
#include "engine/physics/Collider.h"
#include "game/ranch/Worker.h"

void CheckPlayerNearWorker::OnTriggerEnter(eng::Collider& other) {
  if (other.gameObject().layer != playerLayer || !worker || !showInfo) return;
  if (worker->workerState == WorkerState::Full) showInfo->SetActive(true);
}

void CheckPlayerNearWorker::OnTriggerExit(eng::Collider& other) {
  // Leaving hides the sign whatever the worker's state.
  if (other.gameObject().layer != playerLayer || !showInfo) return;
  showInfo->SetActive(false);
}

void CheckPlayerNearWorker::FixedUpdate() {
  if (!showInfo || !showInfo->activeSelf()) return;
  // A worker sent back to work keeps no sign.
  if (worker && worker->workerState != WorkerState::Full) {
    showInfo->SetActive(false);
    return;
  }
  eng::Quat cam = gameObject().world().cameras().Output().rotation;
  showInfo->transform.SetRotation(eng::Quat::LookRotation(cam * eng::Vec3::Forward(), cam * eng::Vec3::Up()));
}
