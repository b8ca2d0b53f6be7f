#pragma once
// The tutorial guide as the rest of the play scene sees it. The guide serves this seam while it
// exists; callers look it up with FindService, and without one they take the no-tutorial path.

enum class TutorialState : int {
  FirstHatch = 0,
  OpenShop = 1,
  OpenLand = 2,
  OpenUpLand = 3,
  Done = 4,
};

class TutorialGuide {
 public:
  virtual ~TutorialGuide() = default;
  TutorialState tutState = TutorialState::FirstHatch;

  virtual void Show() {}
  virtual void Hide() {}
  virtual void FirstHatch() {}
  virtual void SecondFarm() {}
  virtual void GoToBarn() {}
  virtual void GoToShop0() {}
  virtual void GoToShop1() {}
  virtual void Reroll() {}
  virtual void DoneTutorial() {}
};

// A guide leads the game: one serves the seam, or the world controller still holds its object.
bool TutorialGuidePresent();
