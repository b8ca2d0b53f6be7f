#pragma once

// What the panels that pay for a coin shower and the pieces that fly in it share.
enum class CoinType : int { Gift = 0, DailyReward = 1, SlimeKing = 2, Mission = 3 };

// A piece of a shower of this kind that has no payer carries the shower's total over this.
inline int CoinShowerDivisor(CoinType type) { return type == CoinType::DailyReward ? 25 : 55; }

// Where a shower's pieces take their total from; owners that are not built yet answer 0.
struct CoinShowerOwner {
  virtual ~CoinShowerOwner() = default;
  virtual float ShowerTotal() const = 0;
};
