#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vec.h"
#include "game/fishing/FishingRandom.h"

class Bridge;
class Flock;
class FishingPanel;

enum class HookState : int { FollowRod = 0, Release = 1, FishBaited = 2, FishCaught = 3 };
const char* HookStateName(HookState s);

// The hook on the line: it hangs at the rod tip, is cast into the school, holds the fish that
// bites while the player reels it in by tapping, and flies back to the bridge with it. A fish
// never escapes: without taps the meter only falls to 0 and waits.
class Hook : public eng::Component {
 public:
  eng::Random rng = BranchedRandom(0x400Cull);
  eng::Handle<Bridge> bridge;
  eng::Handle<Flock> flock;
  eng::Handle<FishingPanel> panel;  // shows the meter and the tapping hint
  eng::Handle<eng::GameObject> bubbleTrail, fishOut, mocCau, fishBittenPos;
  HookState state = HookState::FollowRod;
  float percent = 0;
  float maxLose = 0.6f;
  float percentGain = 1.2f;
  float delayGoDownTime = 0.25f;
  float waterHeight = -0.9f, hookDeepest = -3.5f;
  float maxX = 1.2f, maxZ = 1.2f;
  double lastToughtTime = -1e9;
  float posY = 0;
  bool isShowHand = false;
  std::vector<eng::Vec3> vectorMoves;
  float moveTime = 1.2f;
  static constexpr float kMaxPercent = 120;

  void OnFishing(Bridge& bridge);
  void FollowRod();
  void Release(eng::Vec3 hookTarget, eng::Vec3 hookAngle);
  void FishBaited();
  void PullFishingRod();
  void FishFlyToBridge();
  // Where a fish swims to and hangs on.
  eng::Vec3 BitePoint() const;

  void Update() override;

 private:
  void Wander(int axis);
  void SetMeter(float value);
  void ShowHand(bool shown);
};
