#pragma once
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

namespace eng {
class NavMeshAgent;
}

// One of the herd the boss hunts: it wanders a few steps every few seconds, and once the fight
// has begun it runs from the boss when it comes near.
class FriendlySlimeEvent : public eng::Component {
 public:
  float speed = 1.5f;
  float delayMoveTime = 3;
  float fearRadius = 5;
  double timeToMove = 0;
  bool gameStarted = false;
  bool scared = false;
  bool dead = false;
  const eng::Prefab* deathEffect = nullptr;
  eng::Handle<eng::NavMeshAgent> agent;

  void Die();
  void PlaceAt(eng::Vec3 p);

  void Awake() override;
  void FixedUpdate() override;
};
