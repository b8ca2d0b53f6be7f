#pragma once
#include "game/minigames/SpecialSlime.h"

// The rock slime: fills with plorts after a wait; walked up to when full, it is tapped in a
// minigame until the last plort is out, and it explodes into rock. One extra play per minigame.
class RockSlime : public SpecialSlime {
 public:
  int minPlort = 5, maxPlort = 11;
  int plortCount = 10;
  bool isFullRock = false;
  bool isAttacking = false;
  int hitTime = 0;  // extra plays taken in this minigame
  static constexpr int kPurplePlort = 3;
  const eng::Prefab* rockPlort = nullptr;
  const eng::Prefab* impact = nullptr;
  const eng::Prefab* rockExplosion = nullptr;

  void OnNearPlayer() override;
  void Attacked() override;
  void Refill() override { RefillRock(); }
  void End() override { EndRock(); }
  void RefillRock();
  void EndRock();

  void Start() override;
  void FixedUpdate() override;

 private:
  void ReadyHarvest();
  void EmptyRock();
};

// The volume around the rock slime that notices the player (not while the guide is there).
class CheckPlayerNearRockSlime : public CheckPlayerNearSpecialSlime {};
