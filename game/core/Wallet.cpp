/*
 * Applies balance changes to the GameManager's fields and announces them. Spend, Earn and Take
 * write the field and end in Changed, which posts the currency's event and then has the
 * GameManager check its milestones; Set posts the event alone. Rock and bricks are stored as int32
 * behind a float interface, so their amounts are made whole before they are written.
 */
#include "game/core/Wallet.h"

#include <algorithm>
#include <cmath>

#include "game/core/EventDispatcher.h"
#include "game/core/GameManager.h"
#include "game/seams/TrackingEvent.h"

namespace {
EventID ChangeEvent(Currency c) {
  switch (c) {
    case Currency::Coin: return EventID::OnCoinChange;
    case Currency::Rock: return EventID::OnRockChange;
    case Currency::Brick: break;
  }
  return EventID::OnBrickChange;
}
// Rock and bricks are whole pieces.
int32_t Whole(float v) { return static_cast<int32_t>(std::clamp(std::floor(v), 0.f, 2.0e9f)); }
}  // namespace

Wallet* Wallet::Current() {
  // HasInstance is asked first because Instance() would search the world and log an error when
  // nothing is registered.
  GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
  return gm ? &gm->wallet : nullptr;
}

float Wallet::Balance(Currency c) const {
  switch (c) {
    case Currency::Coin: return gm_.playerCoin;
    case Currency::Rock: return static_cast<float>(gm_.playerRock);
    case Currency::Brick: break;
  }
  return static_cast<float>(gm_.playerBrick);
}

bool Wallet::CanAfford(Currency c, float price) const {
  // Written as a negated comparison so that NaN is refused along with negative prices, which would
  // otherwise add to the balance.
  if (!(price >= 0)) return false;
  return c == Currency::Coin ? Balance(c) > price : Balance(c) >= price;
}

// A fractional price of rock or bricks rounds up: 2.5 needs a whole balance of at least 3 and
// takes 3.
bool Wallet::Spend(Currency c, float price) {
  if (!CanAfford(c, price)) return false;
  if (c == Currency::Coin) gm_.playerCoin -= price;
  else if (c == Currency::Rock) gm_.playerRock -= Whole(std::ceil(price));
  else gm_.playerBrick -= Whole(std::ceil(price));
  Changed(c);
  return true;
}

void Wallet::Earn(Currency c, float amount) {
  if (!(amount > 0)) return;
  if (c == Currency::Coin) {
    gm_.playerCoin += amount;
    gm_.playerAllCoin += amount;
  } else if (c == Currency::Rock) {
    // Fractions are dropped from balance and total alike: earning 2.7 adds 2 to both.
    gm_.playerRock = AddCapped(gm_.playerRock, Whole(amount));
    gm_.playerAllRock = AddCapped(gm_.playerAllRock, Whole(amount));
  } else {
    // Bricks earned count toward the event's board as well as the purse.
    gm_.playerBrick = AddCapped(gm_.playerBrick, Whole(amount));
    gm_.playerBrickDuringEvent = AddCapped(gm_.playerBrickDuringEvent, Whole(amount));
    TrackingEvent::LogEventBrickChange(gm_.playerBrick);
  }
  Changed(c);
}

float Wallet::Take(Currency c, float amount) {
  // Asking for 10 with 4 left takes 4. The inner max keeps the upper bound from falling below 0,
  // which std::clamp requires.
  float taken = std::clamp(amount, 0.f, std::max(0.f, Balance(c)));
  // A request for 0.6 rock becomes 0 and returns below without posting an event.
  if (c != Currency::Coin) taken = static_cast<float>(Whole(taken));
  if (taken <= 0) return 0;
  if (c == Currency::Coin) gm_.playerCoin -= taken;
  else if (c == Currency::Rock) gm_.playerRock -= Whole(taken);
  else gm_.playerBrick -= Whole(taken);
  Changed(c);
  return taken;
}

void Wallet::Set(Currency c, float balance) {
  // With 0 as the first argument, std::max also turns NaN into 0.
  if (c == Currency::Coin) gm_.playerCoin = std::max(0.f, balance);
  else if (c == Currency::Rock) gm_.playerRock = Whole(balance);
  else gm_.playerBrick = Whole(balance);
  Events::PostEvent(ChangeEvent(c));
}

void Wallet::Changed(Currency c) {
  Events::PostEvent(ChangeEvent(c));
  gm_.CheckCurrencyMilestones();
}
