#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/math/Vec.h"
#include "game/seams/TutorialGuide.h"

class GameManager;

// The tutorial guide: an arrow that floats beside the player and points at the next place to go,
// one step after another until the barn has been visited; then it removes itself for good.
class Indicator : public eng::Component, public TutorialGuide {
 public:
  eng::Handle<eng::GameObject> rotateObj;  // the arrow's visible part
  eng::Handle<eng::GameObject> player;
  eng::Handle<eng::GameObject> firstLandShop, firstFarm, secondFarm, firstLand, secondLand, firstBarn;
  eng::Handle<eng::GameObject> indicatorShop;  // the shop marker placed now, if any
  eng::Handle<eng::GameObject> shopTransform;
  const eng::Prefab* shopMarker = nullptr;
  eng::Vec3 direction{};
  eng::Quat horizontalAngle{};
  GameManager* gameManager = nullptr;

  // Within this many units of the target the arrow hovers over it, pointing down.
  static constexpr float kNear = 5;

  void Show() override;
  void Hide() override;
  void FirstHatch() override;
  void GoToShop0() override;
  void GoToLand0() override;
  void SecondFarm() override;
  void Reroll() override;
  void GoToShop1() override;
  void GoToUpLand() override;
  void GoToBarn() override;
  void DoneTutorial() override;
  void GoToLand() override;

  // The object the arrow points at in the current step; empty in the selling steps until a
  // marker stands, and once done.
  eng::GameObject* Target() const;
  bool Shown() const;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void Step(TutorialState next, const char* attributionId, const char* tutValue);
  void PlaceShopMarker();
  void RemoveShopMarker();
  void ShowNumeral();
  void RemoveGuide();
  // A step already done (a save from before the guide: its land open, its corral emptied or
  // rerolled) moves on as that event would have moved it; nothing else could.
  void CatchUpDoneSteps();
  bool removed_ = false;
};

// The marker on the shop during the two selling steps: walking into it moves the guide on.
class IndicatorShop : public eng::Component {
 public:
  int playerLayer = 7;
  void OnTriggerEnter(eng::Collider& other) override;
};
