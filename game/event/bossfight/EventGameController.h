#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Sequence.h"
#include "engine/math/Vec.h"
#include "engine/ui/Widget.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/Singleton.h"

class SlimeBossEvent;
class FriendlySlimeEvent;
class GunBossEvent;

// The fight scene's controller: it sets the arena up, counts down, and ends the fight in a win
// (the boss is dead) or a loss (the last friendly slime was eaten).
class EventGameController : public SingletonBind<EventGameController> {
 public:
  using W = eng::ui::WidgetHandle<eng::ui::Widget>;
  eng::Handle<SlimeBossEvent> boss;
  std::vector<eng::Handle<FriendlySlimeEvent>> slimes;
  eng::Handle<GunBossEvent> gun;
  eng::Vec3 centerOfMap{};
  float countdownTilStartTime = 2;
  float spawnRangeFromCenter = 15;
  W ready3UI = nullptr, ready2UI = nullptr, ready1UI = nullptr, goUI = nullptr;
  W gunSkillUI = nullptr, losePanel = nullptr, winPanel = nullptr, endFightPanel = nullptr;
  W healthBar = nullptr, friendlySlimeBar = nullptr, getReadyPanel = nullptr;
  bool playing = false;
  std::array<std::string, 3> eggDropKeys{"egg1", "egg2", "egg3"};
  game::EggDropDataIndex eggDropData = game::EggDropDataIndex::SlimeInvasion;
  bool won = false, lost = false;
  // The pooled templates of the fight (its bullets): whatever of them still flies goes back to
  // the pool with the scene, so no bullet crosses into the next one.
  std::vector<const eng::Prefab*> pooledTemplates;

  const game::EggDropData& EggTable() const { return game::EggDropData::Instance(eggDropData); }

  void ReadyPlay();
  void Win();
  void Lose();
  // A point of the arena at least `minDistance` from its centre; the origin without ground.
  eng::Vec3 GetRandomSpawnOnNavMesh(float minDistance);
  // Called by a friendly slime as it dies.
  void RemoveSlime(const FriendlySlimeEvent* slime);

  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  eng::Sequence Countdown();
  eng::Sequence WinSequence();
  void ShowEnd(bool win);
};
