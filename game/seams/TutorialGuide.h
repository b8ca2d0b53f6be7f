#pragma once
// The tutorial guide as the rest of the play scene sees it. The guide serves this seam while it
// exists; callers look it up with FindService, and without one they take the no-tutorial path.

// The saved step (GameManager.tutorialState) holds these numbers.
enum class TutorialState : int {
  OpenShop = 0,
  FirstHatch = 1,
  Shop0 = 2,
  OpenLand = 3,
  SecondHatch = 4,
  Reroll = 5,
  Shop1 = 6,
  OpenUpLand = 7,
  GoToBarn = 8,
  Done = 9,
};

const char* TutorialStateName(TutorialState s);

class TutorialGuide {
 public:
  virtual ~TutorialGuide() = default;
  TutorialState tutState = TutorialState::OpenShop;

  virtual void Show() {}
  virtual void Hide() {}
  // Step transitions, each named after what it leads to.
  virtual void FirstHatch() {}
  virtual void GoToShop0() {}
  virtual void GoToLand0() {}
  virtual void SecondFarm() {}
  virtual void Reroll() {}
  virtual void GoToShop1() {}
  virtual void GoToUpLand() {}
  virtual void GoToBarn() {}
  virtual void DoneTutorial() {}
  // The shop marker was reached.
  virtual void GoToLand() {}
};
