/*
 * Sequences the fight scene and holds the flags its other components poll. Start chooses the egg
 * table and scatters the boss and the herd; ReadyPlay runs the countdown, which ends by raising
 * playing, the flag that lets the boss hunt, the gun fire and the stick turn the camera. The fight
 * then ends through Win, called by the dying boss, or Lose, called once the herd's list is empty.
 * Both finish in ShowEnd.
 */
#include "game/event/bossfight/EventGameController.h"

#include "engine/core/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/random/Random.h"
#include "engine/ui/PanelKit.h"
#include "game/event/bossfight/FriendlySlimeEvent.h"
#include "game/event/bossfight/SlimeBossEvent.h"
#include "game/core/GameManager.h"
#include "game/core/PoolManager.h"
#include "game/seams/RemoteConfig.h"

using eng::ui::SetShown;

void EventGameController::Start() {
  if (discarded()) return;
  auto& remote = eng::Service<RemoteConfig>();
  if (remote.IsSlimeKing()) eggDropData = game::EggDropDataIndex::SlimeInvasion;
  else if (remote.IsNoel()) eggDropData = game::EggDropDataIndex::ChristmasBuffed;
  if (SlimeBossEvent* b = boss.get()) b->PlaceAt(GetRandomSpawnOnNavMesh(7));
  for (auto& s : slimes)
    if (FriendlySlimeEvent* f = s.get()) f->PlaceAt(GetRandomSpawnOnNavMesh(3));
  gameObject().world().audio().PlayMusic("bossBattle");
  if (GameManager* gm = GameManager::Instance()) gm->gameState = GameState::BossEvent;
}

eng::Vec3 EventGameController::GetRandomSpawnOnNavMesh(float minDistance) {
  auto& random = eng::GlobalRandom();
  // Raising the far bound keeps the range from inverting: a minimum of 7 gives 7 to 15, a minimum
  // of 20 gives just 20.
  const float far = std::max(minDistance, spawnRangeFromCenter);
  eng::Vec3 p = centerOfMap + random.OnUnitSphere() * random.Range(minDistance, far);
  eng::Vec3 out{};
  eng::NavArea* area = eng::NavArea::Current();
  if (area && area->SamplePosition(p, 1e9f, out)) return out;
  return {};
}

void EventGameController::RemoveSlime(const FriendlySlimeEvent* slime) {
  // Handles whose slime no longer exists are swept out along with the given one.
  std::erase_if(slimes, [slime](const eng::Handle<FriendlySlimeEvent>& h) { return !h || h.get() == slime; });
}

void EventGameController::OnDestroy() {
  if (auto* pool = PoolManager::HasInstance() ? PoolManager::Instance() : nullptr)
    for (const eng::Prefab* p : pooledTemplates) pool->RecycleAll(p);
  SingletonBind<EventGameController>::OnDestroy();
}

void EventGameController::ReadyPlay() {
  // A second press restarts the countdown instead of running two side by side.
  StopAllSequences();
  StartSequence(Countdown());
}

eng::Sequence EventGameController::Countdown() {
  // Slimes may flee from here on, while the boss and the gun still wait for playing.
  for (auto& s : slimes)
    if (FriendlySlimeEvent* f = s.get()) f->gameStarted = true;
  if (SlimeBossEvent* b = boss.get()) b->Appear();
  SetShown(healthBar, true);
  SetShown(ready3UI, true);
  // With the default of 2 s, each number shows for about 0.67 s.
  const double step = countdownTilStartTime / 3;
  co_await eng::Wait(step);
  SetShown(ready3UI, false);
  SetShown(ready2UI, true);
  co_await eng::Wait(step);
  SetShown(ready2UI, false);
  SetShown(ready1UI, true);
  co_await eng::Wait(step);
  SetShown(ready1UI, false);
  SetShown(goUI, true);
  SetShown(gunSkillUI, true);
  playing = true;
  co_await eng::Wait(1);
  SetShown(goUI, false);
}

void EventGameController::FixedUpdate() {
  // After a win, playing stays true for two more seconds; the won test keeps an emptied herd from
  // turning that into a loss.
  if (!playing || won) return;
  std::erase_if(slimes, [](const eng::Handle<FriendlySlimeEvent>& h) { return !h; });
  if (slimes.empty()) Lose();
}

void EventGameController::Lose() {
  playing = false;
  lost = true;
  ShowEnd(false);
}

void EventGameController::Win() {
  won = true;
  StartSequence(WinSequence());
}

eng::Sequence EventGameController::WinSequence() {
  // Only won is set during this wait, so the HUD stays up until ShowEnd.
  co_await eng::Wait(2);  // the eggs fall
  playing = false;
  ShowEnd(true);
}

void EventGameController::ShowEnd(bool win) {
  SetShown(win ? winPanel : losePanel, true);
  SetShown(win ? losePanel : winPanel, false);
  SetShown(endFightPanel, true);
  for (const W& w : {gunSkillUI, friendlySlimeBar, healthBar}) SetShown(w, false);
}
