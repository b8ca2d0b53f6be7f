#pragma once
#include <functional>
#include <string>

#include "engine/core/Object.h"

class Farm;
class HatchableEgg;
class GiftSlime;
class PlayerCollision;

// The ranch's calls into the HUD, the player, the workers, the tutorial guide, missions and
// sounds. HUD and player calls go straight to those classes; the parts that are not in the game
// yet (workers, guide, missions, audio) install their side here, and until then a call is a no-op.
namespace RanchLinks {

// --- HUD (PlayCanvas) ---
void ShowButton(int farmState);
void ShowTutorialRerollPanel();
void SetHatchableEgg(HatchableEgg* egg);
void ShowPopUpNotEnough();
void Reroll();
void HideConfirmReroll();
void ShowGiftPanel(GiftSlime& gift);
void ShowJoystick();

// --- player ---
void PlayerWalk(PlayerCollision& player);
// The corral the player stands in, or null.
Farm* PlayerFarm();
// The player's position; false when there is no player in the scene.
bool PlayerPosition(eng::Vec3& out);

// The tutorial guide is present (installed, or the world controller holds its object).
bool GuidePresent();

// --- hooks of parts that install themselves ---
struct Hooks {
  // Barn workers: the slime id of a worker component (-1 for any other component), their actions,
  // and a plort added to their backpack.
  std::function<int(eng::Component& worker)> workerKind;
  std::function<void(eng::Component& worker)> workerShot, workerVacuum, workerWalk, workerAddPlort;
  // The gift panel (reward panels).
  std::function<void(GiftSlime&)> showGiftPanel;
  // Missions: the running mission's index, and progress on it.
  std::function<int()> currentMission;
  std::function<void(int)> missionPlusCount;
  // Sounds by clip name; `random` picks one clip of a set.
  std::function<void(const std::string& clip, bool random)> sfx;
  std::function<void(const std::string& clip)> sfxLoop;
  std::function<void()> sfxStopLoop;
};
Hooks& Links();

// The analytics event of a kind's first hatch.
void LogEventNewSlime(const std::string& slimeName);

// Sound helpers (one-shot, one of a set, loop).
void Sfx(const std::string& clip);
void SfxRandom(const std::string& clip);
void SfxLoop(const std::string& clip);
void SfxStopLoop();
// Plays the clip only when `where` is less than 10 units from the player.
void SfxNearPlayer(const std::string& clip, eng::Vec3 where, bool random = false);

}  // namespace RanchLinks
