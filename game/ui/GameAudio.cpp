/*
 * Plays named clips on the current world's audio system and does nothing while no world is
 * current; distance-limited sounds go through the same virtual calls, so an override serves them
 * too.
 */
#include "game/ui/GameAudio.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "game/player/PlayerCollision.h"

void GameAudio::PlaySfx(const std::string& clip) {
  if (eng::World::HasCurrent()) eng::World::Current().audio().PlayOneShot(clip);
}
void GameAudio::PlaySfxRandom(const std::string& clip) { PlaySfx(clip); }
void GameAudio::PlayLoop(const std::string& clip) {
  if (eng::World::HasCurrent()) eng::World::Current().audio().PlayLoop(clip);
}
void GameAudio::StopLoop() {
  if (eng::World::HasCurrent()) eng::World::Current().audio().StopLoop();
}

// Stays silent without a player service; at exactly 10 units the clip is already out of range.
void GameAudio::PlaySfxNear(const std::string& clip, eng::Vec3 where, bool random) {
  auto* player = eng::FindService<PlayerCollision>();
  if (!player || eng::Distance(player->transform().position(), where) >= 10) return;
  random ? PlaySfxRandom(clip) : PlaySfx(clip);
}

GameAudio& Sounds() { return eng::Service<GameAudio>(); }
