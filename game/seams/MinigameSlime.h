#pragma once
namespace eng {
class Transform;
}

// What the world controller asks of a special slime while its minigame runs (rock, firefly,
// bunny). The slime's component implements this; a component that does not is left alone.
class MinigameSlime {
 public:
  virtual ~MinigameSlime() = default;
  // A tap on the screen during the rock minigame.
  virtual void Attacked() {}
  // Played again: the slime gets its fill back.
  virtual void Refill() {}
  // The minigame is over.
  virtual void End() {}
  // The bunny takes swipes only while it eats.
  virtual bool IsEating() const { return false; }
  // The mesh the swipe slides sideways, or null.
  virtual eng::Transform* Mesh() { return nullptr; }
};
