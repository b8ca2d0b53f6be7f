#pragma once
class GameManager;

enum class Currency { Coin, Rock, Brick };

// Every change of the player's coins, rock and bricks goes through here, so the price rule, the
// lifetime totals, the change event and the analytics report live in one place.
class Wallet {
 public:
  explicit Wallet(GameManager& gm) : gm_(gm) {}
  // The wallet of the running game, or null before the game record exists.
  static Wallet* Current();

  float Balance(Currency c) const;
  // Coins must be strictly more than the price; rock and bricks at least the price.
  bool CanAfford(Currency c, float price) const;
  // Takes the price when the rule allows it; false (and nothing taken) otherwise.
  bool Spend(Currency c, float price);
  // Adds to the balance and to the lifetime total.
  void Earn(Currency c, float amount);
  // A payment in instalments (a plot paid coin by coin): takes up to `amount`, never below 0,
  // and answers what was taken.
  float Take(Currency c, float amount);
  // Puts the balance at an exact figure without counting it as earned or spent: a loaded save,
  // the new-game purse, the event's end, or an instalment worked out from the start of the
  // payment so rounding cannot creep in. Posts the change event only.
  void Set(Currency c, float balance);

 private:
  void Changed(Currency c);
  GameManager& gm_;
};
