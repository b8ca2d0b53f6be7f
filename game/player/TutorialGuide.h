#pragma once
// The tutorial guide as the rest of the play scene sees it. The guide installs itself when it
// exists; while none is installed every caller takes the no-tutorial path.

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

  // The installed guide, or nullptr (the tutorial is over or was never built).
  static TutorialGuide* Current() { return current_; }
  static void Install(TutorialGuide* guide) { current_ = guide; }
  static void Uninstall(TutorialGuide* guide) {
    if (current_ == guide) current_ = nullptr;
  }

 private:
  static inline TutorialGuide* current_ = nullptr;
};
