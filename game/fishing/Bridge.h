#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vec.h"
#include "game/fishing/FishingRandom.h"
#include "game/seams/Fishing.h"

namespace eng {
class Collider;
}
class Flock;
class Hook;
class FishingLine;
class FishingPanel;

// The fishing spot: a bridge over the school. It needs the fish shop; once that is open it rests
// between visits (the cooldown runs from a visit's start), and while the player stands on it its
// sign reads "Find Fish Shop", the time left, or "Ready" beside the fishing button.
class Bridge : public eng::Component, public FishingSpot {
 public:
  eng::Random rng = BranchedRandom(0xB41D6Eull);
  eng::Handle<eng::GameObject> fishingPosition;
  eng::Vec3 fishingDirection{0, 270, 0};
  eng::Handle<Flock> flock;
  eng::Handle<eng::GameObject> hookTarget;
  eng::Handle<eng::GameObject> bubble;
  // The caught fish's way back; entry 0 becomes wherever the hook was at the catch.
  std::vector<eng::Handle<eng::GameObject>> movePathPoints;
  float minDelay = 60, maxDelay = 300;
  float christmasRefillTime = 180;
  eng::Handle<eng::GameObject> cooldownText;   // the sign's label
  eng::Handle<eng::GameObject> cooldownImage;  // the sign, shown while the player is on the bridge
  double nextTime = 0;
  int playerLayer = 7;
  bool updateCooldown = false;
  eng::Handle<Hook> hook;
  eng::Handle<FishingLine> fishingLine;
  eng::Handle<FishingPanel> fishingPanel;
  bool playerOnBridge = false;

  void OnFishShopOpen();
  // "{0:D2}:{1:D2}" of the minutes and seconds of `seconds`: 299.5 reads 04:59.
  static std::string TimeString(float seconds);
  std::string SignText() const;
  bool IsReady() const;

  // --- FishingSpot ---
  eng::Vec3 FishingPosition() const override;
  eng::Vec3 FishingDirection() const override { return fishingDirection; }
  void OnFishing() override;
  void ActiveFlock() override;
  void DeactiveFlock() override;
  void ShowBubble(bool shown) override;
  void ShowHook(bool shown) override;
  void ShowLine(bool shown) override;
  void HookOnFishing() override;
  void FollowRod() override;
  void Release() override;
  void PullFishingRod() override;

  void Start() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

 private:
  bool ShopOpen() const;
  double Now() const;
  void SetSign(const std::string& text);
  void BecomeReady();
  bool listening_ = false;
};
