/*
 * Drops pooled carrots at random points around the cloud at a steady pace and fades the cloud when
 * it is at a lower z than the player.
 */
#include "game/ranch/CloudCarrot.h"

#include "engine/random/Random.h"
#include "game/core/GameController.h"
#include "game/core/PoolManager.h"
#include "game/seams/PlayerView.h"

void CloudCarrot::Awake() {
  RefreshController(gameController);
  if (gameController && gameController->carrotInRain) carrot = gameController->carrotInRain;
  if (!meshRenderer) meshRenderer.Reset(gameObject().GetComponent<eng::Renderable>());
}

void CloudCarrot::FixedUpdate() {
  const double now = gameObject().world().time.time;
  if (!started_) {
    // The pace starts at the first physics step after an enable, so time spent disabled owes no
    // drops.
    pace_ = eng::Pace(delayTime, now, true);
    started_ = true;
  }
  const int drops = pace_.Due(now);
  if (drops == 0) return;
  auto& rnd = eng::GlobalRandom();
  for (int n = 0; n < drops; ++n) {
    ++carrotsDropped;
    eng::Vec3 at = transform().position() +
                   eng::Vec3(rnd.Range(-spawnRange, spawnRange), 0, rnd.Range(-spawnRange, spawnRange));
    if (carrot) PoolManager::Instance()->Spawn(carrot, at, rnd.Rotation());
  }
  const PlayerView& player = eng::Service<PlayerView>();
  // Past the early return above, so the opacity changes only on steps where a drop is due.
  if (meshRenderer && player.Present())
    meshRenderer->opacity = transform().position().z < player.Position().z ? transparent : white;
}
