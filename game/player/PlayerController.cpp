#include "game/player/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Pace.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Preferences.h"
#include "engine/random/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widgets.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameManager.h"
#include "game/core/PoolManager.h"
#include "game/player/AimHelp.h"
#include "game/player/CharacterBoy.h"
#include "game/player/PlayerCollision.h"
#include "game/core/GameController.h"
#include "game/player/CameraController.h"
#include "game/seams/CorralAim.h"
#include "game/seams/GameAudio.h"
#include "engine/math/FloatMath.h"

namespace {
float DeadZone(float v) { return std::fabs(v) < PlayerController::kDeadZone ? 0.f : v; }
const char* kPlantCarrot[] = {"plantCarrot1", "plantCarrot2", "plantCarrot3"};
constexpr int kPullKey = ' ';
}  // namespace

void PlayerController::Awake() {
  gameObject().world().services().Provide<PlayerController>(*this);
  gameObject().world().services().Provide<FishingAngler>(*this);
  gameManager = GameManager::Instance();
  outfitData = &game::OutfitData::Instance();
  rigid = gameObject().GetComponent<eng::Rigidbody>();
  if (auto* pc = gameObject().GetComponent<PlayerCollision>()) {
    playerCollision.Reset(pc);
    pc->playerController.Reset(this);
  }
  tossLayer = 1;
}

void PlayerController::Start() {
  carrot = GameController::Existing() ? GameController::Existing()->carrot : nullptr;
  // The payload must hold an int outfit id; any other type is ignored. The callback captures this,
  // so OnDestroy has to remove it or a later event would reach a dead object.
  Events::RegisterListener(EventID::OnPlayerChooseOutfit, this, [this](const std::any& payload) {
    if (auto* id = std::any_cast<int>(&payload)) OnPlayerChooseOutfit(*id);
  });
  // Until this is set, Update holds the player still with zero velocity.
  canMove = true;
  speed = baseSpeed;
  SpawnModel(eng::Preferences::GetInt("currentOutfit", 0));
}

void PlayerController::OnDestroy() { Events::RemoveListener(EventID::OnPlayerChooseOutfit, this); }

eng::Vec2 PlayerController::Stick() const {
  if (joystick) return joystick->Value();
  return gameObject().world().input.joystick();
}

void PlayerController::ShowJoystick(bool shown) {
  if (!joystick) return;
  // Stick() reads the widget whether it is shown or not, so a tilt held at the moment of hiding
  // would otherwise go on steering the player.
  if (!shown) joystick->Recenter();
  joystick->SetActive(shown);
}

// Spawns the model as a child, slightly raised, but does not bind it. The next Update that finds
// characterBoy empty does so and calls SetUpPlayer. An unknown outfit spawns nothing.
void PlayerController::SpawnModel(int outfitId) {
  const eng::Prefab* model = CharacterModelTemplate(outfitId);
  if (!model) return;
  auto* o = PoolManager::Instance()->Spawn(model, &transform(), {0, 0.1f, 0}, eng::Quat::Identity());
  if (o) o->SetActive(true);
}

void PlayerController::Update() {
  auto& world = gameObject().world();
  if (!characterBoy) {
    // The model was just spawned or replaced: set it up and leave this frame's input alone.
    for (auto* child : transform().children())
      if (auto* boy = child->gameObject().GetComponent<CharacterBoy>()) {
        if (child->gameObject().destroyed()) continue;
        characterBoy.Reset(boy);
        boy->SetUpPlayer(*this);
        break;
      }
    return;
  }
  const float dt = world.time.deltaTime;
  eng::Vec2 raw = Stick();
  if (gameManager && gameManager->gameState == GameState::Playing && canMove) {
    horizontalMove = DeadZone(raw.x) * speed;
    verticalMove = DeadZone(raw.y) * speed;
    EdgeGuard(0);
    if (rigid) rigid->velocity = {horizontalMove, rigid->velocity.y, verticalMove};
    Turn(raw.x, raw.y, dt);
    // A touch on the stick, even one too small to walk, turns the player its own way.
    if (raw.Length() < 0.01f) AimAtCorral(dt);
    if (std::fabs(raw.x) > kDeadZone || std::fabs(raw.y) > kDeadZone) {
      animSpeed = rigid ? rigid->velocity.Length() / baseSpeed : 0;
    } else if (animSpeed > 0.1f) {
      animSpeed -= deceleration * dt;
    } else {
      animSpeed = 0;
    }
  } else {
    horizontalMove = verticalMove = 0;
    if (rigid) rigid->velocity = {0, 0, 0};
    animSpeed = 0;
  }
  characterBoy->speedParam = animSpeed;
  // Each tap while fishing is one pull; on a desktop the space bar pulls as well.
  const bool key = world.input.GetKey(kPullKey);
  const bool keyPressed = key && !pullKeyHeld_;
  pullKeyHeld_ = key;
  if (gameManager && gameManager->gameState == GameState::Fish && (world.input.GetMouseButtonDown() || keyPressed))
    PullFishingRod();
}

// A probe stands beside the player where its follower puts it; measured from where the body is
// now (the follower moves only once a frame) and as far again as `travel` carries it.
bool PlayerController::GroundBelow(const eng::Handle<eng::GameObject>& probe, eng::Vec3 travel) const {
  if (!probe) return true;
  eng::Vec3 offset = probe->transform.position();
  if (auto* follower = probe->transform.parent()) offset = offset - follower->position();
  return eng::Physics::Raycast(transform().position() + offset + travel, {0, -1, 0}, 10.f, platformLayerMask);
}

void PlayerController::EdgeGuard(float ahead) {
  if (horizontalMove < 0 && !GroundBelow(checkLeft, {horizontalMove * ahead, 0, 0})) horizontalMove = 0;
  if (horizontalMove > 0 && !GroundBelow(checkRight, {horizontalMove * ahead, 0, 0})) horizontalMove = 0;
  if (verticalMove < 0 && !GroundBelow(checkBackward, {0, 0, verticalMove * ahead})) verticalMove = 0;
  if (verticalMove > 0 && !GroundBelow(checkForward, {0, 0, verticalMove * ahead})) verticalMove = 0;
}

// The frame's check holds only while the body moves less than a probe's reach before the next
// one; a long frame (a busy phone draws a few a second) carried the player past the ledge. Each
// physics step checks again the ground its own move reaches.
void PlayerController::FixedUpdate() {
  if (!rigid || (horizontalMove == 0 && verticalMove == 0)) return;
  EdgeGuard(gameObject().world().time.fixedDeltaTime);
  if (horizontalMove == 0) rigid->velocity.x = 0;
  if (verticalMove == 0) rigid->velocity.z = 0;
}

// Turns toward the stick direction by a share of the remaining angle, so the turn slows as it
// closes in. With the stick 90 degrees to the right, the angle is 1.57 radians, the forward part 0
// and the rate 180; a 0.02 second frame then turns about 5.7 degrees. The rate climbs to 360 as
// the target comes to lie straight ahead. It takes the raw stick, so a tilt inside the dead zone
// turns the player without moving it.
void PlayerController::Turn(float x, float z, float dt) {
  eng::Vec3 move{x, 0, z};
  if (move.Length() > 1) move = move.Normalized();
  // Into the player's frame, flattened onto the ground plane.
  eng::Vec3 local = transform().rotation().Inverse() * move;
  local.y = 0;
  m_TurnAmount = eng::Atan2(local.x, local.z);
  m_ForwardAmount = local.z;
  if (move.Length() <= 0) {
    m_TurnAmount = 0;
    return;
  }
  float rate = m_StationaryTurnSpeed + (m_MovingTurnSpeed - m_StationaryTurnSpeed) * std::clamp(m_ForwardAmount, 0.f, 1.f);
  float degrees = m_TurnAmount * rate * dt;
  transform().SetRotation(eng::Quat::AngleAxis(degrees, eng::Vec3::Up()) * transform().rotation());
}

void PlayerController::AimAtCorral(float dt) {
  const CorralTargets* pen = playerCollision ? playerCollision->CorralAim() : nullptr;
  if (!aimHelp || gunUse_ == GunUse::None || !pen) return;
  const CorralTargets& corral = *pen;
  std::vector<eng::Vec3> targets = gunUse_ == GunUse::Shot ? corral.HungrySlimes() : corral.LyingPlorts();
  eng::Vec3 at = transform().position(), facing = transform().forward();
  if (gunUse_ == GunUse::Shot) {
    // A slime the pen's check would never let a carrot fly at (one in a corner, seen along the
    // fence) would hold the gun on it with nothing fired; the pen's middle is always fed.
    std::erase_if(targets, [&](eng::Vec3 t) {
      eng::Vec3 way{t.x - at.x, 0, t.z - at.z};
      return way.Length() <= 0 || !aim::LandsInPen(at, way.Normalized(), corral.PenCentre(), corral.PenHalfSize(), carrotReach);
    });
    if (targets.empty()) targets.push_back(corral.PenCentre());
  }
  // Ahead first, so the player does not swing round to a nearer one behind; with none ahead the
  // player at the pen still wants it fed, so the gun comes round to the nearest.
  std::optional<eng::Vec3> target = aim::Pick(at, facing, targets);
  if (!target) target = aim::Pick(at, facing, targets, 180.f);
  if (!target) return;
  float turn = aim::TurnTo(at, facing, *target);
  float most = aimTurnSpeed * dt;
  transform().SetRotation(eng::Quat::AngleAxis(std::clamp(turn, -most, most), eng::Vec3::Up()) * transform().rotation());
}

bool PlayerController::CarrotLandsInPen(const eng::Transform& muzzle) const {
  const CorralTargets* pen = playerCollision ? playerCollision->CorralAim() : nullptr;
  if (!pen) return true;
  const CorralTargets& corral = *pen;
  // Carrots leave along the muzzle's right.
  return aim::LandsInPen(muzzle.position(), muzzle.right(), corral.PenCentre(), corral.PenHalfSize(), carrotReach);
}

void PlayerController::Walk() {
  StopAllSequences();
  gunUse_ = GunUse::None;
  if (characterBoy && characterBoy->gun) {
    characterBoy->gun->gameObject().SetActive(false);
    if (characterBoy->gun->tornado) characterBoy->gun->tornado->SetActive(false);
  }
  if (characterBoy) characterBoy->isAction = false;
  tossLayerWeight = 0;
  isHoldGun = isToss = false;
  speed = baseSpeed;
  Sounds().StopLoop();
}

void PlayerController::Vacuum() {
  StopAllSequences();
  gunUse_ = GunUse::Vacuum;
  if (characterBoy && characterBoy->gun) {
    characterBoy->gun->VacuumColor();
    characterBoy->gun->gameObject().SetActive(true);
    if (characterBoy->gun->tornado) characterBoy->gun->tornado->SetActive(true);
  }
  if (characterBoy) characterBoy->isAction = true;
  isHoldGun = true;
  speed = baseSpeed * 0.5f;
  Sounds().PlayLoop("collectLoop");
}

void PlayerController::Shot() {
  StopAllSequences();
  gunUse_ = GunUse::Shot;
  if (characterBoy && characterBoy->gun) {
    characterBoy->gun->gameObject().SetActive(true);
    characterBoy->gun->ShotColor();
    if (characterBoy->gun->tornado) characterBoy->gun->tornado->SetActive(false);
  }
  if (characterBoy) characterBoy->isAction = true;
  isHoldGun = true;
  speed = baseSpeed * 0.5f;
  StartSequence(ShotSequence());
}

void PlayerController::Toss() {
  gunUse_ = GunUse::None;
  if (characterBoy && characterBoy->gun) characterBoy->gun->gameObject().SetActive(false);
  tossLayerWeight = 1;
  isToss = true;
  speed = baseSpeed * 0.5f;
}

void PlayerController::TossCarrot() {
  StartSequence(TossSequence());
  Sounds().PlaySfx(kPlantCarrot[eng::GlobalRandom().Range(0, 3)]);
}

void PlayerController::SpawnCarrot(eng::Vec3 position, eng::Quat rotation) {
  // Counts requests, so the number rises even when there is no carrot template to spawn.
  ++carrotsSpawned;
  if (!carrot) return;
  if (auto* o = PoolManager::Instance()->Spawn(carrot, position, rotation)) o->SetActive(true);
}

// A long frame fires every carrot its time owes, so the stream keeps its rate on a slow phone.
eng::Sequence PlayerController::ShotSequence() {
  const eng::Time& time = gameObject().world().time;
  eng::Pace pace(carrotDelay, time.time, true);
  while (true) {
    if (!characterBoy || !characterBoy->gun || !characterBoy->gun->gameObject().activeSelf()) {
      co_await eng::NextFrame();
      co_return;
    }
    Gun& gun = *characterBoy->gun;
    eng::Transform& muzzle = gun.spawnPoint ? gun.spawnPoint->transform : gun.transform();
    bool fired = false;
    for (int n = pace.Due(time.time); n > 0; --n) {
      if (CarrotLandsInPen(muzzle)) {
        SpawnCarrot(muzzle.position(), muzzle.rotation());
        fired = true;
      } else {
        ++carrotsWithheld;
      }
    }
    if (fired) gameObject().world().audio().PlayOneShot("collectPop");
    co_await eng::Wait(pace.UntilNext());
  }
}

eng::Sequence PlayerController::TossSequence() {
  const eng::Time& time = gameObject().world().time;
  eng::Pace pace(0.05, time.time, true);
  for (size_t i = 0; i < carrotSpawnPos.size();) {
    for (int n = pace.Due(time.time); n > 0 && i < carrotSpawnPos.size(); --n, ++i) {
      if (carrotSpawnPos[i]) SpawnCarrot(carrotSpawnPos[i]->transform.position(), carrotSpawnPos[i]->transform.rotation());
      else SpawnCarrot(transform().position(), transform().rotation());
    }
    if (i < carrotSpawnPos.size()) co_await eng::Wait(pace.UntilNext());
  }
}

// ---------------------------------------------------------------- fishing

FishingSpot* PlayerController::Spot() const {
  eng::Component* c = fishing_ ? visitSpot_.get() : bridge.get();
  return c ? dynamic_cast<FishingSpot*>(c) : nullptr;
}

// Leaving the bridge's volume during a visit (the walk to the fishing place can cross its edge)
// keeps the visit's spot: the visit still has to be closed there.
void PlayerController::SetBridge(eng::Component* spot) { bridge.Reset(spot); }

eng::Vec3 PlayerController::RodTip() const {
  if (characterBoy && characterBoy->rodTip) return characterBoy->rodTip->transform.position();
  return transform().position() + eng::Vec3{0, 2, 0};
}

void PlayerController::Fishing() {
  FishingSpot* spot = Spot();
  if (!spot || fishing_) return;
  fishing_ = true;
  visitSpot_ = bridge;
  if (rigid) rigid->velocity = {};
  eng::DOMove(transform(), spot->FishingPosition(), 0.5f);
  eng::Handle<PlayerController> self(this);
  eng::DORotate(transform(), spot->FishingDirection(), 0.5f).OnComplete([self] {
    PlayerController* p = self.get();
    FishingSpot* at = p ? p->Spot() : nullptr;
    if (!at || !p->fishing_) return;
    if (p->characterBoy) {
      p->characterBoy->SetTrigger("StartFishing");
      if (p->characterBoy->fishingRod) p->characterBoy->fishingRod->SetActive(true);
    }
    at->ShowHook(true);
    at->HookOnFishing();
    at->FollowRod();
    p->StartSequence(p->FirstBubble());
  });
  spot->ActiveFlock();
  spot->OnFishing();
}

void PlayerController::FishingAgain() {
  if (fishing_ && characterBoy) characterBoy->SetTrigger("StartFishing");
}

void PlayerController::StopFishing() {
  FishingSpot* spot = Spot();
  if (!fishing_) return;
  if (spot) spot->DeactiveFlock();
  if (characterBoy) {
    characterBoy->SetTrigger("StopFishing");
    characterBoy->isPullRod = false;
    if (characterBoy->fishingRod) characterBoy->fishingRod->SetActive(false);
  }
  if (spot) {
    spot->ShowHook(false);
    spot->ShowLine(false);
    spot->ShowBubble(false);
  }
  Sounds().StopLoop();
  fishing_ = false;
  visitSpot_.Reset();
}

void PlayerController::ReleaseHook() {
  FishingSpot* spot = Spot();
  if (!fishing_ || !spot) return;
  spot->ShowLine(true);
  spot->Release();
}

void PlayerController::OnFishAteBait() {
  if (characterBoy) characterBoy->isPullRod = true;
}

void PlayerController::OnFishFly() {
  if (characterBoy) characterBoy->isPullRod = false;
  if (FishingSpot* spot = Spot()) spot->ShowLine(false);
}

void PlayerController::PullFishingRod() {
  ++fishingPulls;
  if (FishingSpot* spot = Spot()) spot->PullFishingRod();
}

eng::Sequence PlayerController::FirstBubble() {
  co_await eng::Wait(bubbleTime);
  if (FishingSpot* spot = Spot()) spot->ShowBubble(true);
  co_await eng::Wait(bubbleTime);
  Sounds().PlayLoop("underWater");
}

// The handle is cleared right away so that the next Update binds the new model instead of using
// the old one.
void PlayerController::OnPlayerChooseOutfit(int choosingOutfitID) {
  if (characterBoy) gameObject().world().Destroy(&characterBoy->gameObject());
  characterBoy.Reset();
  SpawnModel(choosingOutfitID);
}
