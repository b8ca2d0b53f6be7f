#include "game/ranch/FlyingCoin.h"

#include "engine/format/Format.h"
#include "engine/random/Random.h"
#include "game/core/PoolManager.h"
#include "game/seams/HudCounters.h"
#include "engine/ui/Widget.h"

// Spawning wakes a piece before its owner has set it up (start, end, kind, payer), so it takes
// its path and its value on its first frame instead.
void FlyingCoin::OnEnable() { flying_ = false; begun_ = false; }

void FlyingCoin::Begin() {
  begun_ = true;
  HudCounters* hud = eng::FindService<HudCounters>();
  if (endPos == eng::Vec2{} && hud)
    if (auto at = hud->CoinCounterAt()) endPos = *at;
  auto& rng = eng::GlobalRandom();
  auto pick = [&] {
    return easeTypes.empty() ? eng::kDefaultEase : easeTypes[size_t(rng.Range(0, int(easeTypes.size())))];
  };
  ax_ = {position.x, endPos.x, rng.Range(0.9f, 1.1f), 0, pick()};
  ay_ = {position.y, endPos.y, rng.Range(0.9f, 1.1f), 0, pick()};
  as_ = {scale, type == CoinType::Mission ? scale : 0.5f, 0.9f, 0, eng::EaseType::Linear};
  flying_ = true;
  if (!isLastCoin && coin == 0) {
    auto* payer = dynamic_cast<CoinShowerOwner*>(owner.get());
    float total = payer ? payer->ShowerTotal() : (type == CoinType::Gift && hud ? hud->GiftCoins() : 0.f);
    coin = eng::fmt::RoundHalfEvenF(total / float(CoinShowerDivisor(type)));
  }
}

// A reused piece starts empty so that its next shower computes its own value.
void FlyingCoin::OnDisable() {
  coin = 0;
  isLastCoin = false;
  credited = false;
  flying_ = false;
  begun_ = false;
}

void FlyingCoin::Update() {
  if (!begun_) Begin();
  if (!flying_) return;
  float dt = gameObject().world().time.deltaTime;
  auto step = [dt](Axis& a) {
    a.t = std::min(a.duration, a.t + dt);
    return a.from + (a.to - a.from) * eng::Ease(a.ease, a.duration > 0 ? a.t / a.duration : 1);
  };
  position = {step(ax_), step(ay_)};
  scale = step(as_);
}

void FlyingCoin::FixedUpdate() {
  if (!flying_ || (position - endPos).Length() >= 0.1f) return;
  flying_ = false;
  if (auto* hud = eng::FindService<HudCounters>()) {
    hud->OnFlyCoinTouchCoinContainer(coin, credited);
    if (isLastCoin) eng::Service<HudActions>().CheckShowEventAndMission();
  }
  PoolManager::Instance()->Recycle(&gameObject());
}
