/*
 * Drives the rock slime's cycle through two flags and a clock. FixedUpdate fills it once timeCheck
 * has passed; a near player then starts the minigame through the controller, and Attacked lets
 * plorts out until EmptyRock bursts it and sets the next fill. hitTime decides whether the burst
 * leads to an offer or to the close.
 */
#include "game/minigames/RockSlime.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/random/Random.h"
#include "engine/render/Renderable.h"
#include "engine/tween/Tween.h"
#include "game/seams/GameAudio.h"
#include "game/seams/LookKind.h"

void RockSlime::Start() {
  isFullRock = isAttacking = false;
  StartClock();
}

void RockSlime::FixedUpdate() {
  if (isFullRock) ShowSign(PlayerCloserThan(7) && !isAttacking && !RainFalling() && !GuidePresent());
  else if (Now() > timeCheck) {
    isFullRock = true;
    plortCount = eng::GlobalRandom().Range(minPlort, maxPlort);
  }
  Wander(isAttacking);
  // Drawn full or empty.
  if (auto* look = gameObject().GetComponent<eng::Renderable>()) {
    const game::LookKind kind = isFullRock ? game::LookKind::RockSlime : game::LookKind::RockSlimeEmpty;
    if (game::LookOf(*look) != kind) game::SetLook(*look, kind);
  }
}

// While it is empty, already in a minigame or the guide is there, the slime flees instead, if it
// can walk.
void RockSlime::OnNearPlayer() {
  if (!GuidePresent() && isFullRock && !isAttacking) ReadyHarvest();
  else RunFromPlayer(isAttacking);
}

void RockSlime::ReadyHarvest() {
  isAttacking = true;
  if (agent) agent->SetEnabled(false);
  eng::DORotate(transform(), {0, 180, 0}, 1.f).SetLink(&gameObject());
  if (gameController) gameController->OnHavestRockSlime(*this);
  ShowSign(false);
}

void RockSlime::Attacked() {
  if (!isFullRock || plortCount <= 0) return;
  const eng::Vec3 at = transform().position() + eng::Vec3{0, 0.5f, 0};
  // About half the hits free a plort, so 5 plorts take some ten hits on average; the effects below
  // play on each counted hit.
  if (eng::GlobalRandom().Range(0.f, 100.f) < 50) {
    DropPlorts(kPurplePlort, 1, at);
    plortCount -= 1;
    if (plortCount == 0) {
      DropRock(rockPlort, at);
      EmptyRock();
    }
  }
  Spawn(impact, transform().position() + eng::Vec3{0, 0.5f, -0.5f});
  Trigger("IsHit");
  Sounds().PlaySfxRandom("slimeHurt");
}

void RockSlime::EmptyRock() {
  isFullRock = isAttacking = false;
  Spawn(rockExplosion, transform().position() + eng::Vec3{0, 0.5f, 0});
  Sounds().PlaySfxRandom("slimeExplode");
  timeCheck = RefillAt();
  if (!gameController) return;
  // hitTime is 0 on the first burst, which offers another round; after RefillRock it is 1, and the
  // next burst closes the minigame.
  if (hitTime == 0) gameController->ShowTapRockAgainPanel();
  else gameController->CloseTapRock();
}

// Setting the clock to now makes the next later FixedUpdate fill the slime with a new plort count.
void RockSlime::RefillRock() {
  timeCheck = Now();
  isAttacking = true;
  hitTime += 1;
}

void RockSlime::EndRock() {
  if (agent) agent->SetEnabled(true);
  ShowSign(false);
  hitTime = 0;
}
