/*
 * Plays sound effects and loops by clip name through the current world's audio, and does nothing
 * when there is no world. Random and nearby plays both end in the virtual `PlaySfx`, so an
 * override of it also receives their clips.
 */
#include "game/seams/GameAudio.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "game/seams/PlayerView.h"

void GameAudio::PlaySfx(const std::string& clip) {
  if (eng::World::HasCurrent()) eng::World::Current().audio().PlayOneShot(clip);
}
void GameAudio::PlaySfxRandom(const std::string& clip) {
  // Both calls return the same static map, so the iterator from `find` may be compared with
  // `end()`. "shot" plays shot1, shot2 or shot3.
  auto list = DefaultClipLists().find(clip);
  PlaySfx(list == DefaultClipLists().end() ? clip : PickClip(list->second));
}

const std::map<std::string, std::vector<std::string>>& DefaultClipLists() {
  static const std::map<std::string, std::vector<std::string>> lists = {
      {"plantCarrot", {"plantCarrot1", "plantCarrot2", "plantCarrot3"}},
      {"slimeExplode", {"slimeExplode1", "slimeExplode2", "slimeExplode3"}},
      {"slimeHurt", {"slimeHurt1", "slimeHurt2", "slimeHurt3"}},
      {"shot", {"shot1", "shot2", "shot3"}},
      {"chew_carrot", {"chew_carrot1", "chew_carrot2", "chew_carrot3"}},
  };
  return lists;
}

std::string PickClip(const std::vector<std::string>& clips) {
  // A stream of its own: which clip is heard never moves the game's random draws.
  static eng::Random clipRandom(eng::Random::kDefaultSeed ^ 0xA0D10ull);
  // Must come before the draw, since an empty list has no entry to index.
  if (clips.empty()) return {};
  return clips[size_t(clipRandom.Range(0, int(clips.size())))];
}
void GameAudio::PlayLoop(const std::string& clip) {
  if (eng::World::HasCurrent()) eng::World::Current().audio().PlayLoop(clip);
}
void GameAudio::StopLoop() {
  if (eng::World::HasCurrent()) eng::World::Current().audio().StopLoop();
}

void GameAudio::PlaySfxNear(const std::string& clip, eng::Vec3 where, bool random) {
  // The player at exactly 10 units, or no player at all, means silence, and no random clip is
  // drawn.
  if (!PlayerWithin(where, 10)) return;
  random ? PlaySfxRandom(clip) : PlaySfx(clip);
}

GameAudio& Sounds() { return eng::Service<GameAudio>(); }

