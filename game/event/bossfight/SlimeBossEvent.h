#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Sequence.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/GameEnums.h"

namespace eng {
class NavMeshAgent;
}
class FriendlySlimeEvent;

// The boss: hidden until the countdown, then it hunts the nearest friendly slime and keeps to it
// until it is eaten; shot down, it drops three event eggs drawn by weight and the fight is won.
class SlimeBossEvent : public eng::Component {
 public:
  float hp = 100;
  float maxHp = 100;
  float speed = 3;
  float animSpeed = 1;
  float eatTime = 1;
  int slimeLayer = Layer(LayerIngame::Slime);
  eng::Handle<FriendlySlimeEvent> currentTarget;
  eng::Handle<eng::GameObject> center, body, healthBar;
  std::vector<game::SlimeInfo> slimeInfos;  // the kind of each egg of the table, in its order
  const eng::Prefab* effect = nullptr;
  std::vector<const eng::Prefab*> eggModels;  // one per egg of the table
  eng::Handle<eng::NavMeshAgent> agent;
  bool dead = false;
  int hits = 0;        // the hit animation's count, for the shells
  bool eating = false;

  float HP() const { return hp; }
  float MaxHp() const { return maxHp; }
  void TakeDamage(float amount);
  void Die();
  void Appear();
  void PlaceAt(eng::Vec3 p);

  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter(eng::Collider& other) override;

 private:
  eng::Sequence Eat();
  void DropEggs();
};
