#include "game/player/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Pace.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Preferences.h"
#include "engine/random/Random.h"
#include "engine/ui/Widgets.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameManager.h"
#include "game/core/PoolManager.h"
#include "game/player/CharacterBoy.h"
#include "game/player/PlayerCollision.h"
#include "game/core/GameController.h"
#include "game/player/CameraController.h"
#include "game/ranch/Farm.h"
#include "game/ranch/HatchableEgg.h"
#include "game/seams/GameAudio.h"
#include "game/ui/PlayCanvas.h"
#include "engine/math/FloatMath.h"

namespace {
constexpr float kPi = 3.14159265358979f;
float DeadZone(float v) { return std::fabs(v) < PlayerController::kDeadZone ? 0.f : v; }
const char* kPlantCarrot[] = {"plantCarrot1", "plantCarrot2", "plantCarrot3"};
}  // namespace

void PlayerController::Awake() {
  gameObject().world().services().Provide<PlayerController>(*this);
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
  Events::RegisterListener(EventID::OnPlayerChooseOutfit, this, [this](const std::any& payload) {
    if (auto* id = std::any_cast<int>(&payload)) OnPlayerChooseOutfit(*id);
  });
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
  if (!shown) joystick->Recenter();
  joystick->SetActive(shown);
}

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
  if (gameManager && gameManager->gameState == GameState::Fish && world.input.GetMouseButtonDown()) PullFishingRod();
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

void PlayerController::Walk() {
  StopAllSequences();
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
  if (characterBoy && characterBoy->gun) characterBoy->gun->gameObject().SetActive(false);
  tossLayerWeight = 1;
  isToss = true;
  speed = baseSpeed * 0.5f;
}

void PlayerController::TossCarrot() {
  StartSequence(TossSequence());
  Sounds().PlaySfx(kPlantCarrot[eng::GlobalRandom().Range(0, 3)]);
}

void PlayerController::PlaceEgg() {
  if (playerCollision && playerCollision->farm) playerCollision->farm->AddEgg();
}

void PlayerController::SpawnCarrot(eng::Vec3 position, eng::Quat rotation) {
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
    for (int n = pace.Due(time.time); n > 0; --n) SpawnCarrot(muzzle.position(), muzzle.rotation());
    gameObject().world().audio().PlayOneShot("collectPop");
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

// Fishing belongs to the bridge; the controller's side runs only once a bridge has set itself.
void PlayerController::Fishing() {}
void PlayerController::FishingAgain() {
  if (characterBoy) characterBoy->SetTrigger("StartFishing");
}
void PlayerController::StopFishing() {
  if (characterBoy) {
    characterBoy->SetTrigger("StopFishing");
    if (characterBoy->fishingRod) characterBoy->fishingRod->SetActive(false);
    if (characterBoy->hook) characterBoy->hook->SetActive(false);
  }
  Sounds().StopLoop();
}
void PlayerController::ReleaseHook() {
  if (characterBoy && characterBoy->fishingLine) characterBoy->fishingLine->SetActive(true);
}
void PlayerController::OnFishAteBait() {}
void PlayerController::OnFishFly() {
  if (characterBoy && characterBoy->fishingLine) characterBoy->fishingLine->SetActive(false);
}
void PlayerController::PullFishingRod() { ++fishingPulls; }

eng::Sequence PlayerController::FirstBubble() {
  co_await eng::Wait(bubbleTime);
  co_await eng::Wait(bubbleTime);
  Sounds().PlayLoop("underWater");
}

void PlayerController::OnPlayerChooseOutfit(int choosingOutfitID) {
  if (characterBoy) gameObject().world().Destroy(&characterBoy->gameObject());
  characterBoy.Reset();
  SpawnModel(choosingOutfitID);
}
