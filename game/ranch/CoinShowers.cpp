/*
 * Turns a reward into flying coins and gems that end at the HUD counters. A claim is first
 * credited to the wallet and held back from the counters, then its pieces are spawned as credited,
 * and each one that cannot be spawned has to give up its share of the hold at once. Spawned coins
 * and HUD gems are switched off, filled in and switched on again, so that they wake with their new
 * values.
 */
#include "game/ranch/CoinShowers.h"

#include <algorithm>
#include <cmath>

#include "engine/format/Format.h"
#include "engine/ui/Widget.h"
#include "game/core/PoolManager.h"
#include "game/core/Wallet.h"
#include "game/ranch/FlyingCoin.h"
#include "game/ranch/FlyingCoin3D.h"
#include "game/ranch/FlyingRockUI.h"
#include "game/ranch/RockPlort.h"
#include "game/seams/HudCounters.h"

ShowerSplit SplitShower(float total, int count, int divisor) {
  ShowerSplit s;
  // With a total of 25, a count of 10 and a divisor of 10, 2.5 rounds to 2, ten pieces pay 20 and
  // the last carries 5. A total of 4 rounds to a unit of 0, so there are no equal pieces and the
  // last carries all 4.
  s.unit = divisor > 0 ? eng::fmt::RoundHalfEvenF(total / float(divisor)) : 0;
  // With a total of 16 and the same settings the unit is 2, and the count is cut to 8 because ten
  // pieces would pay 20.
  s.pieces = s.unit > 0 ? std::min(count, int(std::floor(total / s.unit))) : 0;
  s.last = total - s.unit * float(s.pieces);
  return s;
}

namespace {
eng::Vec2 CounterOf(std::optional<eng::Vec2> at, eng::Vec2 fallback) { return at ? *at : fallback; }
}  // namespace

void CreditReward(HudCounters* hud, float coins, int rock) {
  // The hold comes before the wallet grows, so a counter refreshed during Earn already leaves the
  // reward out. Negative amounts hold back nothing.
  if (hud) hud->HoldBackInFlight(std::max(0.f, coins), std::max(0, rock));
  if (Wallet* wallet = Wallet::Current()) {
    wallet->Earn(Currency::Coin, coins);
    wallet->Earn(Currency::Rock, float(rock));
  }
}

FlyingCoin* SpawnUiCoin(const eng::Prefab* coinTemplate, HudCounters& hud, eng::Component& owner, CoinType type,
                        eng::Vec2 from, float value, bool last, bool credited) {
  auto* pool = PoolManager::Instance();
  eng::GameObject* o = pool && coinTemplate ? pool->Spawn(coinTemplate, nullptr, {}, {}) : nullptr;
  auto* coin = o ? o->GetComponent<FlyingCoin>() : nullptr;
  if (!coin) {
    // The wallet already has a credited value, so the counter is told at once; an uncredited one
    // is not reported here.
    if (credited) hud.OnFlyCoinTouchCoinContainer(value, true);
    return nullptr;
  }
  // A reused coin wakes with its last shower's fields; it starts again with this one's.
  o->SetActive(false);
  coin->type = type;
  coin->owner.Reset(&owner);
  coin->position = from;
  // Without a counter position the coin's end is its own start.
  coin->endPos = CounterOf(hud.CoinCounterAt(), from);
  coin->coin = value;
  coin->isLastCoin = last;
  coin->credited = credited;
  o->SetActive(true);
  return coin;
}

void SpawnUiRock(const eng::Prefab* rockTemplate, HudCounters& hud, eng::Vec2 from, bool credited) {
  auto* pool = PoolManager::Instance();
  eng::GameObject* o = pool && rockTemplate ? pool->Spawn(rockTemplate, nullptr, {}, {}) : nullptr;
  auto* rock = o ? o->GetComponent<FlyingRockUI>() : nullptr;
  if (!rock) {
    if (credited) hud.OnFlyRockTouchRockContainer(true);
    return;
  }
  o->SetActive(false);
  rock->credited = credited;
  rock->position = from;
  rock->endPos = CounterOf(hud.RockCounterAt(), from);
  o->SetActive(true);
}

void SpawnCoin3D(const eng::Prefab* coinTemplate, HudCounters& hud, eng::Component& owner, eng::Vec3 at, float value,
                 bool last, bool credited) {
  auto* pool = PoolManager::Instance();
  eng::GameObject* o = pool && coinTemplate ? pool->Spawn(coinTemplate, nullptr, at, {}) : nullptr;
  auto* coin = o ? o->GetComponent<FlyingCoin3D>() : nullptr;
  if (!coin) {
    if (credited) hud.OnFlyCoinTouchCoinContainer(value, true);
    return;
  }
  o->SetActive(false);
  coin->owner.Reset(&owner);
  coin->coin = value;
  coin->isLastCoin = last;
  coin->credited = credited;
  o->SetActive(true);
}

void SpawnCreditedRock(const eng::Prefab* rockTemplate, HudCounters* hud, eng::Vec3 at) {
  auto* pool = PoolManager::Instance();
  eng::GameObject* o = pool && rockTemplate ? pool->Spawn(rockTemplate, nullptr, at, {}) : nullptr;
  if (o) o->SetActive(true);
  // Without a gem to land, one rock and no coins are released from the hold.
  if (auto* rock = o ? o->GetComponent<RockPlort>() : nullptr) rock->credited = true;
  else if (hud) hud->ReleaseInFlight(0, 1);
}
