#pragma once
#include <string>

#include "game/minigames/SpecialSlime.h"

class BunnySlime;

// The cloud over the bunny that rains carrots while it is shown.
class BunnyCloud : public eng::Component {
 public:
  float spawnRange = 2;
  float delayTime = 0.4f;
  const eng::Prefab* carrot = nullptr;
  double spawnTime = 0;

  void FixedUpdate() override;
};

// The catching volume on the bunny's body.
class BunnyColider : public eng::Component {
 public:
  eng::Handle<BunnySlime> bunny;
  int carrotBulletLayer = 25;

  void OnTriggerEnter(eng::Collider& other) override;
};

// On the animated body: the jump animation calls these.
class BunnyModel : public eng::Component {
 public:
  eng::Handle<BunnySlime> bunny;
  void ChangeRotateWhenUnderLand();
  void BunnyExplose();
};

// The bunny slime: hungry after a wait; walked up to with room on both sides, it is slid under
// a cloud of carrots by swipes, and the twentieth caught makes it jump and burst. One extra play
// per minigame.
class BunnySlime : public SpecialSlime {
 public:
  int carrotCount = 0;
  eng::Handle<eng::GameObject> bunnyMesh, cloud;
  uint32_t platformLayerMask = 0;
  int minPlort = 10, maxPlort = 15;
  bool isHungry = false, isEating = false;
  int feedTime = 0;
  static constexpr int kBunnyPlort = 15;
  static constexpr int kCarrotsToBurst = 20;
  const eng::Prefab* rockPlort = nullptr;
  const eng::Prefab* heartVfx = nullptr;
  const eng::Prefab* exploseVfx = nullptr;
  static constexpr const char* kHungry = "I'm hungry";
  static constexpr const char* kNoRoom = "I need more space";

  void OnNearPlayer() override;
  void Eat();
  void Explose();
  void Refill() override { RefillBunny(); }
  void End() override { EndBunny(); }
  bool IsEating() const override { return isEating; }
  eng::Transform* Mesh() override { return bunnyMesh ? &bunnyMesh->transform : nullptr; }
  void RefillBunny();
  void EndBunny();
  // What the sign says now.
  std::string ShowText() const;

  void Start() override;
  void FixedUpdate() override;

 private:
  bool HasRoom() const;
  void ReadyHarvest();
  void HideUnderCloud();
  void BunnyEatCarrot();
  void SetShowText(const std::string& text);
  int speech_ = 0;
};

// The volume around the bunny slime that notices the player.
class CheckPlayerNearBunny : public CheckPlayerNearSpecialSlime {};
