#pragma once
#include "game/minigames/SpecialSlime.h"

class FireflySlime;

// The firefly slime's flying part: in the minigame it flies to a point in front of the camera,
// hovers about it, is hit by the gun's carrots and grows with each.
class HungryFirefly : public eng::Component {
 public:
  int carrotBulletLayer = 25;
  eng::Handle<FireflySlime> fireflySlime;
  eng::Handle<eng::GameObject> focusPoint, crossHair;
  float speed = 6;
  float randomX = 0.8f, randomY = 0.5f;
  const eng::Prefab* impact = nullptr;
  bool isEating = false, isFlyToFocusPoint = false;

  void FlyToFocusPoint();
  // The minigame is over: no more hovering.
  void StopHovering();
  void FixedUpdate() override;
  void OnTriggerEnter(eng::Collider& other) override;

 private:
  void Hover();
};

// The firefly slime: hungry after a wait; walked up to, its firefly is fed twenty carrots from
// the aimed gun and bursts into plorts and rock. One extra play per minigame.
class FireflySlime : public SpecialSlime {
 public:
  int carrotCount = 0;
  int minplort = 5, maxPlort = 11;
  bool isHungry = false, isEating = false;
  int feedTime = 0;
  static constexpr int kFireflyPlort = 7;
  static constexpr int kCarrotsToBurst = 20;
  eng::Handle<HungryFirefly> hungryFirefly;
  const eng::Prefab* rockPlort = nullptr;  // flies to the counter by itself
  const eng::Prefab* fireflyExplosion = nullptr;

  void OnNearPlayer() override;
  void Eat();
  void Refill() override { RefillFirefly(); }
  void End() override { EndFirefly(); }
  void RefillFirefly();
  void EndFirefly();

  void Start() override;
  void FixedUpdate() override;

 private:
  void ReadyHarvest();
  void Explose();
  eng::Sequence SettleFirefly();
};

// The volume around the firefly slime that notices the player.
class CheckFileflyNearPlayer : public CheckPlayerNearSpecialSlime {};
