/*
 * Runs a corral slime from feeding to bursting. A carrot collision calls CheckCarrot, which grows
 * the slime and calls Explosive once the stage's number is eaten. The farm handle, set on entering
 * a corral's trigger, decides which containers and counters the burst uses. Slimes are pooled, so
 * OnEnable has to undo all that a previous life changed.
 */
#include "game/ranch/Slime.h"

#include "engine/physics/Physics.h"
#include "engine/render/Renderable.h"
#include "engine/random/Random.h"
#include "game/core/GameController.h"
#include "game/core/PoolManager.h"
#include "game/ranch/Farm.h"
#include "game/seams/GameAudio.h"
#include "game/seams/TutorialGuide.h"

void AppearancePush(eng::Rigidbody* body, float strength) {
  if (!body) return;
  auto& rnd = eng::GlobalRandom();
  // Separate declarators fix the draw order as x, y, z; as call arguments the order would be
  // unspecified.
  float x = rnd.Range(-1.f, 1.f), y = rnd.Range(0.f, 1.f), z = rnd.Range(-1.f, 1.f);
  body->AddForce(eng::Vec3(x, y, z) * strength, eng::ForceMode::Force);
}

void Slime::Awake() {
  farmLayer = 10;
  carrotLayer = 14;
  rigid = gameObject().GetComponent<eng::Rigidbody>();
  // Read before any growth, so OnEnable can restore it and growth does not build on an already
  // enlarged scale.
  baseScale = transform().localScale;
  for (auto* child : transform().children())
    if (child->gameObject().name == "FeedProgress") feedLabel = child->gameObject().GetComponent<eng::Renderable>();
}

// The label keeps its size and rides just over the slime as it grows.
void Slime::ShowFeedProgress() {
  if (!feedLabel) return;
  float s = 1 + 0.2f * static_cast<float>(carrotCount);
  feedLabel->text = std::to_string(carrotCount) + "/" + std::to_string(CarrotsNeeded());
  eng::Transform& t = feedLabel->transform();
  // The inverse cancels the parent's growth: after 3 carrots s is 1.6 and the label's scale 0.625,
  // which multiply back to 1.
  t.localScale = {1 / s, 1 / s, 1 / s};
  t.localPosition = {0, feedLabelTop + 0.35f / s, 0};
}

void Slime::OnEnable() {
  // Pooled slimes come back as new ones.
  carrotCount = 0;
  exploded = false;
  transform().localScale = baseScale;
  ShowFeedProgress();
  farm.Reset();
  if (rigid) rigid->velocity = {};
  if (slimeState == SlimeState::Slime4) AppearancePush(rigid, expSpeed);
}

void Slime::OnTriggerEnter(eng::Collider& other) {
  if (other.gameObject().layer != farmLayer) return;
  Farm* f = other.gameObject().GetComponentInParent<Farm>();
  if (!f) return;
  farm.Reset(f);
  if (slimeState == SlimeState::Slime4) f->AddSlime4();
  else f->AddSlime1();
}

void Slime::OnCollisionEnter(const eng::Collision& collision) {
  if (!collision.collider) return;
  eng::GameObject& other = collision.collider->gameObject();
  // An inactive carrot is skipped, so one that has already been eaten is not counted again.
  if (other.layer != carrotLayer || !other.activeInHierarchy()) return;
  // Copied first, because the heart appears where the carrot was and the carrot then goes back to
  // the pool.
  eng::Vec3 at = other.transform.position();
  CheckCarrot();
  if (heart) PoolManager::Instance()->Spawn(heart, at);
  PoolManager::Instance()->Recycle(&other);
}

void Slime::CheckCarrot() {
  carrotCount += 1;
  float s = 1 + 0.2f * static_cast<float>(carrotCount);
  transform().localScale = eng::Scale(baseScale, eng::Vec3(s, s, s));
  ShowFeedProgress();
  // A big slime bursts on its tenth carrot, at three times its base scale, a small one on its
  // fifth, at twice.
  if (carrotCount == CarrotsNeeded()) Explosive();
}

void Slime::Explosive() {
  if (exploded) return;
  exploded = true;
  auto* pool = PoolManager::Instance();
  eng::Vec3 at = transform().position();
  if (explosion) pool->Spawn(explosion, at);
  Sounds().PlaySfxNear("slimeExplode", at, true);
  int kind = slimeInfo ? slimeInfo->sId : 0;
  SlimeKindTemplates t = SlimeTemplates(kind);
  Farm* f = farm.get();
  // Without a prefab nothing appears; without a container the four are spawned unparented. Each is
  // placed 1 unit above the burst.
  auto spawnFour = [&](const eng::Prefab* prefab, eng::Handle<eng::GameObject> container) {
    if (!prefab) return;
    for (int i = 0; i < 4; ++i) {
      eng::GameObject* o = pool->Spawn(prefab, container ? &container->transform : nullptr, {}, {});
      if (o) o->transform.SetPosition(at + eng::Vec3(0, 1, 0));
    }
  };
  if (slimeState == SlimeState::Slime1) {
    spawnFour(t.slime4, f ? f->slimeContainer : eng::Handle<eng::GameObject>());
    GameController* gc = GameController::HasInstance() ? GameController::Instance() : nullptr;
    // A gift needs a corral with none, at most 4 gifts overall beforehand, the player at the base,
    // no tutorial, and a 70% draw.
    if (f && gc && !TutorialGuidePresent() && eng::GlobalRandom().Range(0.f, 1.f) < 0.7f && f->giftCount <= 0 &&
        gc->playerPosition == PlayerPosition::Base && gc->giftCount <= 4) {
      f->giftCount += 1;
      gc->SpawnGiftSlime(*f, transform());
    }
    pool->Recycle(&gameObject());
  } else {
    spawnFour(t.plort, f ? f->plortContainer : eng::Handle<eng::GameObject>());
    // In a corral the farm takes over the small slime's removal; without one it recycles itself.
    if (f) f->MinusSlime4(*this);
    else pool->Recycle(&gameObject());
  }
}
