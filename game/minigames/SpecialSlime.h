#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "game/core/GameController.h"
#include "game/seams/MinigameSlime.h"

namespace eng {
class NavMeshAgent;
class Animator;
}  // namespace eng

// What the rock, firefly and bunny slimes share: the hunger clock, wandering and running away on
// the open plots, the sign near the player, and the burst's payout. Payouts go into the record
// when they are granted; the pickups that fly to the HUD only show them.
class SpecialSlime : public eng::Component, public MinigameSlime {
 public:
  int playerLayer = 7;
  eng::Handle<eng::NavMeshAgent> agent;
  eng::Handle<eng::Animator> animator;
  eng::Handle<eng::GameObject> showInfo;
  float firstfillTime = 0;  // 0: a random moment in 20..180 s
  float refillTime = 300;
  float christmasRefillTime = 120;
  float delayMoveTime = 4;
  double timeToMove = 0, timeCheck = 0;
  eng::Handle<GameController> gameController;

  // The player walked into the slime's volume.
  virtual void OnNearPlayer() = 0;

  void Awake() override;
  void OnEnable() override;

  // Whether the carrot rain is falling or the tutorial guide is there.
  bool RainFalling() const;
  bool GuidePresent() const;

 protected:
  // The hunger clock and the first wander step, as the slime starts.
  void StartClock();
  bool PlayerCloserThan(float range) const;
  // The sign shown (facing the way the camera looks) or hidden.
  void ShowSign(bool shown);
  // A step to a random point within a unit, every delayMoveTime, while it may walk.
  void Wander(bool inMinigame);
  // Five units straight away from the player.
  void RunFromPlayer(bool inMinigame);
  bool CanWalk(bool inMinigame) const;
  // The moment of the next fill: the christmas tree shortens the wait.
  double RefillAt() const;
  // `count` ground plorts of `kind`, credited now, waiting for the minigame's end.
  void DropPlorts(int kind, int count, eng::Vec3 at);
  // Three rock pickups while today's drops are under the daily allowance (all three even when the
  // count passes it on the way); credited now. The number dropped.
  int DropRock(const eng::Prefab* rockTemplate, eng::Vec3 at);
  void Spawn(const eng::Prefab* effect, eng::Vec3 at);
  void Trigger(const std::string& name);
  double Now() const;
};

// The trigger volume around a special slime that notices the player.
class CheckPlayerNearSpecialSlime : public eng::Component {
 public:
  int playerLayer = 7;
  eng::Handle<SpecialSlime> slime;
  // The rock slime is also held back by the tutorial guide.
  bool blockedByGuide = false;

  void OnTriggerEnter(eng::Collider& other) override;
};
