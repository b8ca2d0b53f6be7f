#pragma once
#include <cstdint>

#include "engine/core/Prefab.h"
#include "game/core/ContentCatalogues.h"

namespace eng {
class Rigidbody;
class Renderable;
}
class Farm;

enum class SlimeState : int32_t { Slime1 = 0, Slime4 = 1 };

// A slime inside a corral: eats carrots, grows, and bursts (big into four small, small into four
// plorts).
class Slime : public eng::Component {
 public:
  int farmLayer = 10;
  int carrotLayer = 14;
  SlimeState slimeState = SlimeState::Slime1;
  const game::SlimeInfo* slimeInfo = nullptr;
  eng::Rigidbody* rigid = nullptr;
  float expSpeed = 150;
  const eng::Prefab* heart = nullptr;
  const eng::Prefab* explosion = nullptr;
  int carrotCount = 0;
  eng::Handle<Farm> farm;
  // Scale of the template, the base of the growth.
  eng::Vec3 baseScale{1, 1, 1};
  // Set once the slime has burst, so a small slime waiting to be recycled does not burst again.
  bool exploded = false;
  // The "eaten/needed" label over the slime, and the height of the slime's top at scale 1.
  eng::Renderable* feedLabel = nullptr;
  float feedLabelTop = 1;

  // Carrots a slime of this stage eats before it bursts.
  int CarrotsNeeded() const { return slimeState == SlimeState::Slime1 ? 10 : 5; }

  void CheckCarrot();
  void ShowFeedProgress();
  void Explosive();

  void Awake() override;
  void OnEnable() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnCollisionEnter(const eng::Collision& collision) override;
};

// The appearance push of spawned objects: x, z in [-1, 1], y in [0, 1], times the strength.
void AppearancePush(eng::Rigidbody* body, float strength);
