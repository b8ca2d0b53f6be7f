#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Widget.h"
#include "game/seams/Fishing.h"

namespace eng {
class Rigidbody;
}
namespace eng::ui {
class Joystick;
}
namespace game {
class OutfitData;
}
class GameController;
class GameManager;
class PlayerCollision;
class CharacterBoy;

// The model template of an outfit (the character with its gun), or null for an unknown outfit.
const eng::Prefab* CharacterModelTemplate(int outfitId);
// The colour of an outfit's character model.
uint32_t CharacterOutfitColor(int outfitId);

// Moves the player across the island with the joystick and carries out the character's actions.
class PlayerController : public eng::Component, public FishingAngler {
 public:
  eng::Rigidbody* rigid = nullptr;
  float baseSpeed = 5;
  float speed = 5;
  float horizontalMove = 0;
  float verticalMove = 0;
  float m_MovingTurnSpeed = 360;
  float m_StationaryTurnSpeed = 180;
  float m_TurnAmount = 0;
  float m_ForwardAmount = 0;
  uint32_t platformLayerMask = 0;
  eng::Handle<eng::GameObject> checkLeft, checkRight, checkForward, checkBackward;
  bool canMove = false;
  eng::ui::WidgetHandle<eng::ui::Joystick> joystick;  // the HUD stick; without one the input's stick is read
  eng::Handle<PlayerCollision> playerCollision;
  float animSpeed = 0;
  int tossLayer = 1;
  float deceleration = 3;
  std::array<eng::Handle<eng::GameObject>, 4> carrotSpawnPos;
  bool isHoldGun = false;
  bool isToss = false;
  const eng::Prefab* carrot = nullptr;
  float carrotDelay = 0.05f;
  eng::Handle<CharacterBoy> characterBoy;
  // The fishing bridge the player stands at (a FishingSpot); set and cleared by the bridge.
  eng::Handle<eng::Component> bridge;
  float bubbleTime = 0.85f;
  game::OutfitData* outfitData = nullptr;
  // Weight of the toss layer of the model's animation.
  float tossLayerWeight = 0;
  // Dead zone of each stick axis.
  static constexpr float kDeadZone = 0.2f;
  // At a corral with the stick left alone, the gun turns toward the pen's hungry slimes or its
  // plorts at this rate (degrees per second), those within its cone first; the stick, when
  // pushed, turns the player instead.
  bool aimHelp = true;
  float aimTurnSpeed = 270;
  // How far past the muzzle a shot carrot comes down; a carrot whose flight passes over no part
  // of the pen within it is not fired.
  float carrotReach = 3.6f;

  void Walk();
  void Vacuum();
  void Shot();
  void Toss();
  void TossCarrot();

  // --- FishingAngler ---
  bool Present() const override { return true; }
  eng::Vec3 RodTip() const override;
  eng::Vec3 Position() const override { return transform().position(); }
  void SetBridge(eng::Component* spot) override;
  void Fishing() override;
  void FishingAgain() override;
  void StopFishing() override;
  void OnFishAteBait() override;
  void OnFishFly() override;
  void ReleaseHook();
  void PullFishingRod();
  // The spot of the visit under way (kept while it runs, whatever the bridge's volume says).
  FishingSpot* Spot() const;
  bool IsFishing() const { return fishing_; }

  void OnPlayerChooseOutfit(int choosingOutfitID);

  // The stick this frame (widget, or the input when no widget is bound), -1..1 per axis.
  eng::Vec2 Stick() const;
  // Hides or shows the HUD stick; hiding also recentres it.
  void ShowJoystick(bool shown);

  // Counters that tests and the state dump read.
  int carrotsSpawned = 0;
  int carrotsWithheld = 0;  // shot carrots not fired because they would have landed outside the pen
  int fishingPulls = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void FixedUpdate() override;

 private:
  eng::Sequence ShotSequence();
  eng::Sequence TossSequence();
  eng::Sequence FirstBubble();
  // Stops each axis whose probe, `ahead` seconds of this move further on, finds no ground.
  void EdgeGuard(float ahead);
  void Turn(float x, float z, float dt);
  bool GroundBelow(const eng::Handle<eng::GameObject>& probe, eng::Vec3 travel) const;
  void SpawnModel(int outfitId);
  void SpawnCarrot(eng::Vec3 position, eng::Quat rotation);
  // The gun's turn toward what the corral it stands at holds for it, while the stick rests.
  void AimAtCorral(float dt);
  // Whether a carrot from the muzzle lands in the pen of the corral the player stands at.
  bool CarrotLandsInPen(const eng::Transform& muzzle) const;
  enum class GunUse { None, Shot, Vacuum };
  GunUse gunUse_ = GunUse::None;
  GameManager* gameManager = nullptr;
  eng::Handle<GameController> gameController;
  eng::Handle<eng::Component> visitSpot_;
  bool fishing_ = false;
  bool pullKeyHeld_ = false;
};
