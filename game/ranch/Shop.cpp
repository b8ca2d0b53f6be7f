/*
 * Sells the player's plorts while the player stands in the market's volume. Entering registers the
 * market and resets the counters, then FixedUpdate does the selling until the stock is empty or
 * the player leaves. intParam picks the kind, counted from the end of slimeInfos, and plortCount
 * counts the steps spent on that kind. The first hundred go singly through SellSlime and the rest
 * as one bundle through LastSlimeSequence.
 */
#include "game/ranch/Shop.h"

#include "engine/camera/CameraRig.h"
#include "engine/format/Format.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderable.h"
#include "engine/ui/Widget.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameManager.h"
#include "game/core/PoolManager.h"
#include "game/seams/TrackingEvent.h"
#include "game/seams/PlayerView.h"
#include "game/core/GameController.h"
#include "game/ranch/LastFlyPlort.h"
#include "game/seams/HudCounters.h"

namespace {
// The sale-plort templates of a kind, from the world controller.
const eng::Prefab* FlyPlortModel(int id) {
  auto* gc = GameController::Existing();
  // Null without a controller or for a kind out of range; callers then spawn nothing.
  return gc && id >= 0 && id < kSlimeKinds ? gc->flyPlortModels[size_t(id)] : nullptr;
}
const eng::Prefab* LastFlyPlortModel(int id) {
  auto* gc = GameController::Existing();
  return gc && id >= 0 && id < kSlimeKinds ? gc->lastFlyPlortModels[size_t(id)] : nullptr;
}
// Plorts of one kind above this leave as one bundle.
constexpr int kSingleSales = 100;
}

void Shop::Start() { LoadSign(); }

void Shop::LoadSign() {
  // Both lists are rebuilt from empty, so loading the sign again does not double the entries.
  plortImages.clear();
  plortPrices.clear();
  for (size_t i = 0; i < slimeInfos.size(); ++i) {
    const auto& info = slimeInfos[i];
    plortImages.push_back(info.plortSprite);
    plortPrices.push_back(eng::fmt::SignText(info.price, 'K'));
    if (i < plortPriceObjects.size() && plortPriceObjects[i])
      if (auto* r = plortPriceObjects[i]->GetComponent<eng::Renderable>()) r->text = plortPrices.back();
  }
}

void Shop::OnTriggerEnter(eng::Collider& other) { EnterVolume(other.gameObject()); }
void Shop::OnTriggerExit(eng::Collider& other) { ExitVolume(other.gameObject()); }

void Shop::EnterVolume(eng::GameObject& other) {
  if (other.layer != playerLayer) return;
  eng::Service<PlayerView>().SetMarket(&gameObject());
  Selling();
}

void Shop::ExitVolume(eng::GameObject& other) {
  if (other.layer != playerLayer) return;
  isSelling = false;
  PlayerView& player = eng::Service<PlayerView>();
  // Cleared only if this market is still the registered one, so leaving it does not wipe out
  // another market entered meanwhile.
  if (player.Market() == &gameObject()) player.SetMarket(nullptr);
  eng::Service<HudActions>().CheckShowEventAndMission();
}

void Shop::Selling() {
  intParam = 1;
  plortCount = 0;
  isSelling = true;
  TrackingEvent::LogEventSell();
}

void Shop::StopSelling() { isSelling = false; }

// Counts only the kinds this market lists; plorts of other kinds do not keep the sale going. A
// missing game manager counts as empty.
bool Shop::CheckPlortEmpty() const {
  GameManager* gm = GameManager::Instance();
  if (!gm) return true;
  for (auto& info : slimeInfos)
    if (info.sId >= 0 && info.sId < kSlimeKinds && gm->plortCount[size_t(info.sId)] > 0) return false;
  return true;
}

void Shop::FixedUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->gameState != GameState::Playing || !isSelling) return;
  if (CheckPlortEmpty()) {
    isSelling = false;
    return;
  }
  // With 5 kinds, intParam 1 gives index 4, the last kind, and intParam 5 gives index 0. An empty
  // list never gets here, because CheckPlortEmpty is true for it.
  int index = int(slimeInfos.size()) - intParam;
  if (index < 0) {
    // Plorts of a kind already passed arrived while the player stood here: go round again
    // from the last kind instead of reading before the first.
    intParam = 1;
    plortCount = 0;
    index = int(slimeInfos.size()) - 1;
  }
  const game::SlimeInfo& kind = slimeInfos[size_t(index)];
  // Moving on to the next kind uses up a whole step, and the single-sale count starts again for
  // it.
  if (gm->plortCount[size_t(kind.sId)] < 1) {
    intParam += 1;
    plortCount = 0;
    return;
  }
  // A stock of 250 sells 100 singly on counts 0 to 99, then bundles 150 on count 100. Higher
  // counts sell nothing, so the bundle is not started twice while its sequence is still waiting to
  // clear the stock.
  if (plortCount < kSingleSales) SellSlime(kind.sId);
  else if (plortCount == kSingleSales) SellLastSlime(kind.sId);
  plortCount += 1;
}

// Starts from the kind's HUD counter, or the screen centre if it has none, then goes 10 units
// along the camera ray and 1 unit towards negative world x.
eng::Vec3 Shop::PlortSpawnPoint(int id) const {
  eng::Vec2 screen = gameObject().world().input.screenSize * 0.5f;
  if (auto at = eng::Service<HudCounters>().PlortCounterAt(id)) screen = *at;
  eng::Ray ray = gameObject().world().cameras().ScreenToWorldRay(screen);
  return ray.origin + ray.direction * 10.f + eng::Vec3{-1, 0, 0};
}

void Shop::SellSlime(int id) {
  GameManager* gm = GameManager::Instance();
  if (gm && id >= 0 && id < kSlimeKinds && gm->plortCount[size_t(id)] >= 1) {
    gm->plortCount[size_t(id)] -= 1;
    if (const eng::Prefab* fly = FlyPlortModel(id))
      if (auto* o = PoolManager::Instance()->Spawn(fly, PlortSpawnPoint(id))) o->SetActive(true);
  }
  Events::PostEvent(EventID::OnSlimeCountChange);
}

void Shop::SellLastSlime(int id) { StartSequence(LastSlimeSequence(id)); }

eng::Sequence Shop::LastSlimeSequence(int id) {
  GameManager* gm = GameManager::Instance();
  int n = gm && id >= 0 && id < kSlimeKinds ? gm->plortCount[size_t(id)] : 0;
  if (n > 0) {
    if (const eng::Prefab* last = LastFlyPlortModel(id)) {
      auto* o = PoolManager::Instance()->Spawn(last, PlortSpawnPoint(id));
      if (o) {
        // The amount is set before the object is activated, so it is already there when the bundle
        // starts to act.
        if (auto* lastPlort = o->GetComponent<LastFlyPlort>()) lastPlort->lastCount = n;
        o->SetActive(true);
      }
    }
  }
  co_await eng::NextFrame();
  // With nothing to sell, the stock is left alone and only the change event follows.
  if (n > 0) {
    if (GameManager* g = GameManager::Instance()) g->plortCount[size_t(id)] = 0;
    co_await eng::NextFrame();
  }
  Events::PostEvent(EventID::OnSlimeCountChange);
}
