#pragma once
namespace eng {
class Component;
}

// The HUD side of the rock, firefly and bunny minigames: the world controller hands each
// minigame's start, its again offer and its end to these panels. Without a provider no panel
// opens and every one reads as closed.
class MinigamePanels {
 public:
  virtual ~MinigamePanels() = default;
  virtual bool IsOpen() const { return false; }
  virtual void OnHavestRockSlime(eng::Component& slime) {}
  virtual void ShowRockAgain() {}
  virtual void EndRock() {}
  virtual void OnFeedFireflySlime(eng::Component& slime) {}
  virtual void ShowFireflyAgain() {}
  virtual void EndFirefly() {}
  virtual void OnHavestBunnySlime(eng::Component& slime) {}
  virtual void ShowBunnyAgain() {}
  virtual void EndBunny() {}
  // The bunny's carrot meter, 0 to 1.
  virtual void ChangeCarrotSlider(float value) {}
};
