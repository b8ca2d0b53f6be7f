#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Pace.h"
#include "engine/core/Prefab.h"
#include "engine/math/Vec.h"
#include "game/core/GameEnums.h"
#include "game/core/GameManager.h"
#include "game/core/Singleton.h"
#include "game/seams/TutorialGuide.h"

class PlayCanvas;
class CameraController;
class PlayerController;
class PlayerCollision;
class Land;
class Farm;

// The aiming stick of the firefly minigame; the HUD's joystick widget writes it.
struct AimJoystick {
  float Horizontal = 0;
  float Vertical = 0;
  void Recenter() { Horizontal = Vertical = 0; }
};

// The world controller of the play scene: the hub that holds the scene's references, lays the
// world out from the saved state, pays for sold plorts and hands minigames to the HUD.
class GameController : public SingletonBind<GameController> {
 public:
  // --- HUD and camera ---
  eng::Handle<PlayCanvas> playCanvas;
  eng::Handle<CameraController> cameraController;
  // The camera rig's carrot gun and its muzzle, taken from the camera controller.
  eng::Handle<eng::GameObject> fireflyGun, fireflyGunCarrotSpawner;
  AimJoystick fireflyJoystick;
  eng::Handle<eng::GameObject> crossHair, focusPoint, followEgg, vcam7Follower;

  // --- icons (HUD targets of flying plorts, rock and coins), by screen position in pixels ---
  std::array<eng::Vec2, kSlimeKinds> plortImages{};
  eng::Vec2 rockImage{}, coinImage{};

  // --- world ---
  std::vector<eng::Handle<Land>> lands;
  std::vector<eng::Handle<Farm>> farms;
  eng::Handle<PlayerController> playerController;
  eng::Handle<PlayerCollision> playerCollision;
  eng::Handle<eng::GameObject> player;  // the player's root object
  // The tutorial guide's object; empty once the tutorial is done.
  eng::Handle<eng::GameObject> indicator;
  eng::Handle<eng::GameObject> carrotRain, eventIslandAndPortal, basePotal, basePlayerPos, eventIslandPlayerPos;
  eng::Handle<eng::GameObject> slimeKingStatue, contruction, christmasTree, christmasCoinParticle;
  eng::Handle<Land> christmasTreeLand;
  eng::Handle<eng::GameObject> fairyFollwer;

  // --- templates read by other parts ---
  const eng::Prefab* carrot = nullptr;
  const eng::Prefab* carrotInRain = nullptr;
  const eng::Prefab* fireflyCarrot = nullptr;
  const eng::Prefab* bunnyCarrot = nullptr;
  std::array<const eng::Prefab*, kSlimeKinds> flyPlortModels{};
  std::array<const eng::Prefab*, kSlimeKinds> lastFlyPlortModels{};
  std::array<const eng::Prefab*, kSlimeKinds> barnPlortModels{};
  const eng::Prefab* rockPlort = nullptr;
  const eng::Prefab* rockPlortOpenLand = nullptr;
  std::array<const eng::Prefab*, kSlimeKinds> groundPlort{};  // per slime kind
  const eng::Prefab* giftSlime = nullptr;

  // --- live state ---
  PlayerPosition playerPosition = PlayerPosition::Base;
  int32_t giftCount = 0;
  bool isFishShopOpened = false;
  eng::Handle<eng::Component> rockSlime, fireflySlime, bunnySlime;

  // --- market multipliers ---
  float slimeKingBonusCoins = 0;
  float fairyBonusCoins = 0;
  float pinkBonusCoins = 0.1f;

  // --- firefly aiming ---
  float maxX = 3, maxY = 2;
  eng::Vec3 originLocalPos{};
  float verticalMove = 0, horizontalMove = 0;
  bool isShot = false;
  float delayShotTime = 0.2f;
  double shotTime = 0;  // the first carrot leaves after this; then one each 0.2 s of play
  eng::Pace shotPace{0.2, 0};
  bool shotPaceStarted = false;

  // --- bunny swiping ---
  float sensitive = 6, travelDistance = 2.5f;
  bool isSwiping = false;
  float offsetX = 0;
  float width = 1080;
  eng::Vec2 lastMousePos{}, newMousePos{};

  GameManager* gameManager = nullptr;

  // --- called by other parts ---
  void OnPlortTouchShop(float plortPrice);
  void PlusSlimeCount(int slimeId);
  void SpawnGiftSlime(Farm& farm, eng::Transform& spawnPos);

  void OnHavestRockSlime(eng::Component& rockSlime);
  void ShowTapRockAgainPanel();
  void TapRockAgain();
  void CloseTapRock();
  void OnFeedFireflySlime(eng::Component& fireflySlime, eng::GameObject& crossHair, eng::GameObject& focusPoint);
  void ShotCarrotToFirefly();
  void ShowFeedFireflyAgain();
  void FeedAgain();
  void CloseFeedFirefly();
  void OnHavestBunnySlime(eng::Component& bunnySlime);
  void ShowBunnyAgainPanel();
  void FeedBunnyAgain();
  void CloseFeedBunny();
  void BuildSlimeKing(eng::Component* brickShop);
  void BuildChristmasTree(eng::Component* brickShop);
  void CheckPetStatus();

  // Designer values (aim reach, swipe) from the tuning content.
  void ApplyTuning(const nlohmann::json& tuning);

  void Start() override;
  void Update() override;

 protected:
  void OnSingletonCreated() override;
  void OnDestroy() override;

 private:
  eng::Sequence SlimeKingSequence();
  eng::Sequence ChristmasTreeSequence();
  void FireflyFrame();
  void BunnyFrame();
  void PlacePlayer(const eng::Handle<eng::GameObject>& at);
  bool tapKeyHeld_ = false;  // the space bar, which taps the rock slime on a desktop
};

// A guide leads the game: one serves the seam, or the world controller still holds its object.
bool TutorialGuidePresent();

// The saved step has reached `step` (features that open late in the tutorial, or after it, ask
// this; a game whose guide was skipped at start stands at GoToBarn or Done).
bool TutorialReached(TutorialState step);

// Points `held` at the running world controller when it holds no live one: objects that outlive
// a scene (pooled ones under the persistent pool root) call this when they wake again.
inline void RefreshController(eng::Handle<GameController>& held) {
  if (!held) held.Reset(GameController::Existing());
}
