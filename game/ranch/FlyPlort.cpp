/*
 * Moves a sold plort to the market and pays for it on touching the shop layer. Enabling starts the
 * position tweens; the trigger leads to the arrival, which credits the price and any mission
 * progress, then recycles the object. Disabling kills the tweens so that none keeps moving a
 * pooled plort.
 */
#include "game/ranch/FlyPlort.h"

#include "engine/physics/Collider.h"
#include "engine/random/Random.h"
#include "game/core/GameController.h"
#include "game/core/PoolManager.h"
#include "game/seams/PlayerView.h"
#include "game/seams/GameAudio.h"
#include "game/seams/Missions.h"

void FlyPlort::Awake() {
  RefreshController(gameController);
}

void FlyPlort::OnEnable() {
  RefreshController(gameController);
  arrived_ = false;
  StartFlight();
}

void FlyPlort::OnDisable() {
  for (auto& t : tweens_) t.Kill();
  tweens_.clear();
}

void FlyPlort::StartFlight() {
  for (auto& t : tweens_) t.Kill();
  tweens_.clear();
  eng::GameObject* market = eng::Service<PlayerView>().Market();
  if (!market) return;
  eng::Vec3 to = market->transform.position();
  auto& rnd = eng::GlobalRandom();
  auto ease = [&] {
    return easeTypes.empty() ? eng::EaseType::Linear
                             : easeTypes[static_cast<size_t>(rnd.Range(0, static_cast<int>(easeTypes.size())))];
  };
  // Each axis draws its own ease and a duration around one second, so paths bend and differ; the
  // target stays where the market was at launch.
  auto& t = transform();
  tweens_.push_back(eng::DOMoveX(t, to.x, rnd.Range(0.9f, 1.1f)).SetEase(ease()));
  tweens_.push_back(eng::DOMoveY(t, to.y, rnd.Range(0.9f, 1.1f)).SetEase(ease()));
  tweens_.push_back(eng::DOMoveZ(t, to.z, rnd.Range(0.9f, 1.1f)).SetEase(ease()));
}

void FlyPlort::OnTriggerEnter(eng::Collider& other) {
  if (other.gameObject().layer != shopLayer) return;
  Arrive();
}

void FlyPlort::Arrive() {
  // One flight pays once, however many shop colliders it touches; OnEnable rearms it.
  if (arrived_ || !gameObject().activeInHierarchy()) return;
  arrived_ = true;
  if (!IsBundle()) {
    for (auto& t : tweens_) t.Kill();
    tweens_.clear();
  }
  float price = slimeInfo ? slimeInfo->price : 0;
  if (gameController) gameController->OnPlortTouchShop(price * static_cast<float>(Count()));
  if (!IsBundle()) {
    Sounds().PlaySfx("sell");
    Sounds().PlaySfx("coin");
  }
  if (slimeInfo) {
    Missions& missions = eng::Service<Missions>();
    int m = missions.CurrentMission();
    // With the default table, mission 0 counts slime id 3, and an index of 6 or more counts
    // nothing.
    if (m >= 0 && m < static_cast<int>(missionType.size()) && missionType[static_cast<size_t>(m)] == slimeInfo->sId)
      missions.PlusCount(Count());
  }
  PoolManager::Instance()->Recycle(&gameObject());
}
