/*
 * On enable, the carrot takes its forward velocity and a new expiry time, so a pooled one starts
 * afresh; once that time passes, it is recycled.
 */
#include "game/minigames/MinigameCarrot.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/PoolManager.h"

void MinigameCarrot::OnEnable() {
  if (auto* body = gameObject().GetComponent<eng::Rigidbody>()) body->velocity = transform().forward() * speed;
  dieTime = gameObject().world().time.time + liveTime;
}

void MinigameCarrot::FixedUpdate() {
  if (gameObject().world().time.time > dieTime) PoolManager::Instance()->Recycle(&gameObject());
}
