/*
 * Pays first and shows second: DropCreditedRock puts the rock in the wallet, has the HUD hold that
 * amount back, then spawns one credited pickup per rock through the pool.
 */
#include "game/core/PaidPickup.h"

#include "engine/core/World.h"
#include "game/core/CheckRockInDay.h"
#include "game/core/PoolManager.h"
#include "game/core/Wallet.h"
#include "game/seams/HudCounters.h"

eng::GameObject* SpawnCredited(const eng::Prefab* pickup, eng::Vec3 at) {
  auto* pool = PoolManager::Instance();
  eng::GameObject* o = pool && pickup ? pool->Spawn(pickup, nullptr, at, {}) : nullptr;
  if (!o) return nullptr;
  // Marking comes before SetActive, so whatever runs on that activation already finds the pickup
  // credited.
  for (const auto& c : o->components())
    if (auto* paid = dynamic_cast<PaidPickup*>(c.get())) paid->MarkCredited();
  o->SetActive(true);
  return o;
}

int DropCreditedRock(const eng::Prefab* rockTemplate, eng::Vec3 at) {
  // Tested once for the whole drop: a drop let through gives all three rock, even if the day's
  // count reaches the limit partway.
  if (!CheckRockInDay::CheckRockLimit()) return 0;
  constexpr int kDrops = 3;
  Wallet* wallet = Wallet::Current();
  if (wallet) wallet->Earn(Currency::Rock, kDrops);
  HudCounters& hud = eng::Service<HudCounters>();
  hud.HoldBackInFlight(0, kDrops);
  for (int i = 0; i < kDrops; ++i) {
    CheckRockInDay::PlusRockCount();
    // A pickup that cannot fly lets the counter catch up at once.
    if (!SpawnCredited(rockTemplate, at)) hud.ReleaseInFlight(0, 1);
  }
  return kDrops;
}
