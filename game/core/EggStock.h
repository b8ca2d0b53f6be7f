#pragma once
class GameManager;

// Every change of the eggs the player holds (the event's kinds, won in its fights and spent on
// its corrals) goes through here, so the bounds live in one place.
class EggStock {
 public:
  explicit EggStock(GameManager& gm) : gm_(gm) {}

  // The eggs held of a kind; 0 for a kind the record has no place for.
  int Count(int kind) const;
  // One egg of the kind taken; false (and nothing taken) when none is held.
  bool Take(int kind);
  void Add(int kind, int count = 1);
  // None held of the kind any more (the event ended).
  void Clear(int kind);

 private:
  GameManager& gm_;
};
