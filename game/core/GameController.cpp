/*
 * Runs the play scene: places the player, shows or hides scene objects according to the game
 * manager's flags, pays for sold plorts and drives three minigames of tapping, aiming and swiping.
 * Each minigame stores its slime in a handle when it opens and empties that handle in its Close
 * method. In between, Update picks the minigame by gameManager->gameState and turns input into
 * attacks, shots or mesh movement. Building the statue or the tree runs as a coroutine that
 * changes the scene in timed steps and sets the game manager's flag late in the show.
 */
#include "game/core/GameController.h"

#include "engine/core/Sequence.h"
#include "engine/random/Random.h"
#include "engine/tween/Tween.h"
#include "game/core/ContentCatalogues.h"
#include "game/seams/RemoteConfig.h"
#include "game/core/EventDispatcher.h"
#include "game/core/PoolManager.h"
#include "game/core/CheckRockInDay.h"
#include "game/ranch/Farm.h"
#include "game/seams/Cooldowns.h"
#include "game/player/CameraController.h"
#include "game/seams/Pet.h"
#include "game/ranch/GiftSlime.h"
#include "game/ranch/Land.h"
#include "game/seams/MinigameSlime.h"
#include "game/seams/GameAudio.h"
#include "game/seams/HudPanels.h"
#include "game/seams/MinigamePanels.h"
#include "game/seams/NavigationPanels.h"

namespace {
HudPanels& Panels() { return eng::Service<HudPanels>(); }
MinigamePanels& Minigames() { return eng::Service<MinigamePanels>(); }
// The minigame side of a special slime, or null when the component is none.
MinigameSlime* Minigame(const eng::Handle<eng::Component>& slime) { return dynamic_cast<MinigameSlime*>(slime.get()); }
}  // namespace

// Links the two singletons both ways: GameManager tests its handle to this controller before it
// shows the rate panel or the app-open ad.
void GameController::OnSingletonCreated() {
  gameManager = GameManager::Instance();
  if (gameManager) gameManager->gameController.Reset(this);
  auto& world = gameObject().world();
  farms.clear();
  for (auto* f : world.FindObjectsOfType<Farm>(true)) farms.emplace_back(f);
  ApplyTuning(game::LoadContentAsset("Tuning"));
}

void GameController::OnDestroy() { SingletonBind<GameController>::OnDestroy(); }

// Each member is its own default, so a key left out keeps the current value: with only maxX set to
// 4, maxY stays 2.
void GameController::ApplyTuning(const nlohmann::json& tuning) {
  if (!tuning.is_object() || !tuning.contains("GameController")) return;
  const auto& t = tuning["GameController"];
  maxX = t.value("maxX", maxX);
  maxY = t.value("maxY", maxY);
  sensitive = t.value("sensitive", sensitive);
  travelDistance = t.value("travelDistance", travelDistance);
}

void GameController::PlacePlayer(const eng::Handle<eng::GameObject>& at) {
  if (!at || !player) return;
  player->transform.SetPosition(at->transform.position());
}

// Lays the scene out from the game manager's state. Without a manager the player stands at the
// base, the statue counts as unbuilt and no login reward check starts.
void GameController::Start() {
  if (discarded()) return;
  // Corrals built after this object was created join here.
  for (auto* f : gameObject().world().FindObjectsOfType<Farm>(true)) {
    // Farms gathered in OnSingletonCreated turn up again in this search, so pointers are compared
    // to keep each corral in the list once.
    bool known = false;
    for (auto& h : farms) known = known || h.get() == f;
    if (!known) farms.emplace_back(f);
  }
  if (cameraController) {
    fireflyGun = cameraController->gun;
    fireflyGunCarrotSpawner = cameraController->gunSpawner;
  }
  CheckRockInDay::LoadData();
  playerPosition = gameManager ? gameManager->playerPosition : PlayerPosition::Base;
  if (playerPosition == PlayerPosition::Base) {
    PlacePlayer(basePlayerPos);
    eng::Service<NavigationPanels>().ChangeIsland(false);
  } else {
    PlacePlayer(eventIslandPlayerPos);
    eng::Service<NavigationPanels>().ChangeIsland(true);
  }
  // The statue and its construction site are opposites of one flag, and the coin bonus follows the
  // same flag.
  bool built = gameManager && gameManager->slimeKingBuilded;
  if (slimeKingStatue) slimeKingStatue->SetActive(built);
  if (contruction) contruction->SetActive(!built);
  auto& remote = eng::Service<RemoteConfig>();
  slimeKingBonusCoins = built ? remote.SlimeKingBonus() : 0;
  // In the GenerateData state the portals keep whatever visibility they already have.
  if (!gameManager || gameManager->gameState != GameState::GenerateData) {
    bool open = remote.EventIsOpening();
    if (eventIslandAndPortal) eventIslandAndPortal->SetActive(open);
    if (basePotal) basePotal->SetActive(open);
  }
  CheckPetStatus();
  if (christmasTree) christmasTree->SetActive(gameManager && gameManager->christmasTreeBuilded);
  // The check runs only while a reward is left to claim: with 7 rewards, currentReward 6 starts it
  // and 7 does not.
  int rewards = static_cast<int>(game::RewardData::Instance().rewardInfos.size());
  if (gameManager && gameManager->currentReward < rewards)
    eng::Service<Cooldowns>().StartCheckLoginReward();
  remote.SetUpConfigData();
  // BunnyFrame divides pointer travel by this width, so a swipe counts as a share of the screen
  // and not as pixels.
  width = gameObject().world().input.screenSize.x;
}

// Sets the bonus that OnPlortTouchShop adds, with no condition: the pink one, 0.1 unless changed.
void GameController::CheckPetStatus() {
  if (fairyFollwer) fairyFollwer->SetActive(true);
  eng::Service<Pet>().ShowPink();
  fairyBonusCoins = pinkBonusCoins;
}

void GameController::OnPlortTouchShop(float plortPrice) {
  if (!gameManager) return;
  // The bonuses are added to each other, not multiplied: with no statue and a fairy bonus of 0.1
  // the factor is 1.1, so a plort priced 20 earns 22.
  float m = 1 + slimeKingBonusCoins + fairyBonusCoins;
  gameManager->wallet.Earn(Currency::Coin, m * plortPrice);
}

void GameController::PlusSlimeCount(int slimeId) {
  // The range test must come before the cast, because a negative id would become a huge index. The
  // event follows the increment, so listeners read the new count.
  if (!gameManager || slimeId < 0 || slimeId >= kSlimeKinds) return;
  gameManager->plortCount[static_cast<size_t>(slimeId)] += 1;
  Events::PostEvent(EventID::OnSlimeCountChange);
}

void GameController::SpawnGiftSlime(Farm& farm, eng::Transform& spawnPos) {
  // giftCount is only read here: at 4 one more gift slime may still appear, at 5 none does.
  if (giftCount > 4 || !giftSlime) return;
  auto* pool = PoolManager::Instance();
  if (!pool) return;
  // Spawned inactive first, so the gift slime knows its corral when it wakes up.
  eng::GameObject* o = pool->Spawn(giftSlime, nullptr, spawnPos.position(), {});
  if (!o) return;
  if (auto* g = o->GetComponent<GiftSlime>()) g->farm.Reset(&farm);
  o->SetActive(true);
}

// --- minigame hand-overs ---

void GameController::OnHavestRockSlime(eng::Component& slime) {
  Minigames().OnHavestRockSlime(slime);
  if (followEgg) followEgg->transform.SetPosition(slime.transform().position());
  // Taps reach the slime through this handle; while it is empty, Minigame returns null and
  // Update's taps do nothing.
  rockSlime.Reset(&slime);
}

void GameController::ShowTapRockAgainPanel() { Minigames().ShowRockAgain(); }

void GameController::TapRockAgain() {
  if (auto* s = Minigame(rockSlime)) s->Refill();
}

// End has to run before the handle is emptied, since it is called through it. All three minigames
// post the same OnEmptyRock event when they close.
void GameController::CloseTapRock() {
  if (auto* s = Minigame(rockSlime)) s->End();
  Minigames().EndRock();
  rockSlime.Reset();
  Events::PostEvent(EventID::OnEmptyRock);
}

void GameController::OnFeedFireflySlime(eng::Component& slime, eng::GameObject& hair, eng::GameObject& focus) {
  fireflySlime.Reset(&slime);
  crossHair.Reset(&hair);
  focusPoint.Reset(&focus);
  hair.SetActive(true);
  // The firefly shot frames the slime, as the other two minigames' shots do.
  if (followEgg) followEgg->transform.SetPosition(slime.transform().position());
  Minigames().OnFeedFireflySlime(slime);
  // FireflyFrame adds the stick's offset to this resting place, so the aim follows the stick's
  // position and does not pile up from frame to frame.
  originLocalPos = hair.transform.localPosition;
}

// Opens fire for the first round and for each retry. Setting isShot lets Update run FireflyFrame,
// and carrots wait for the delay: called at time 10 with a delay of 0.2, they start after 10.2.
void GameController::ShotCarrotToFirefly() {
  if (fireflyGun) fireflyGun->SetActive(true);
  isShot = true;
  shotTime = gameObject().world().time.time + delayShotTime;
  shotPaceStarted = false;
}

// Stops the shooting but keeps the slime and cross hair handles, because FeedAgain resumes the
// same round with them.
void GameController::ShowFeedFireflyAgain() {
  Minigames().ShowFireflyAgain();
  isShot = false;
  fireflyJoystick.Recenter();
  if (fireflyGun) fireflyGun->SetActive(false);
}

void GameController::FeedAgain() {
  if (auto* s = Minigame(fireflySlime)) s->Refill();
  if (crossHair) crossHair->SetActive(true);
  ShotCarrotToFirefly();
}

// Ends the slime's side first, then drops the handles and stops FireflyFrame through isShot.
void GameController::CloseFeedFirefly() {
  if (auto* s = Minigame(fireflySlime)) s->End();
  fireflySlime.Reset();
  crossHair.Reset();
  focusPoint.Reset();
  isShot = false;
  if (fireflyGun) fireflyGun->SetActive(false);
  Minigames().EndFirefly();
  fireflyJoystick.Recenter();
  Events::PostEvent(EventID::OnEmptyRock);
}

void GameController::OnHavestBunnySlime(eng::Component& slime) {
  Minigames().OnHavestBunnySlime(slime);
  Minigames().ChangeCarrotSlider(0.f);
  // The swipe starts from the middle, with nothing left over from an earlier bunny.
  offsetX = 0;
  if (followEgg) followEgg->transform.SetPosition(slime.transform().position());
  bunnySlime.Reset(&slime);
}

void GameController::ShowBunnyAgainPanel() { Minigames().ShowBunnyAgain(); }

void GameController::FeedBunnyAgain() {
  if (auto* s = Minigame(bunnySlime)) s->Refill();
  Minigames().ChangeCarrotSlider(0.f);
}

void GameController::CloseFeedBunny() {
  if (auto* s = Minigame(bunnySlime)) s->End();
  Minigames().EndBunny();
  bunnySlime.Reset();
  offsetX = 0;
  Events::PostEvent(EventID::OnEmptyRock);
}

// --- every frame ---

void GameController::Update() {
  if (discarded() || !gameManager) return;
  auto& input = gameObject().world().input;
  // Turns a held space bar into a single tap. The held state is refreshed in every game state, so
  // a key already down when the Rock state begins does not count as a tap.
  const bool key = input.GetKey(' ');
  const bool keyPressed = key && !tapKeyHeld_;
  tapKeyHeld_ = key;
  if (gameManager->gameState == GameState::Rock && (input.GetMouseButtonDown() || keyPressed))
    if (auto* s = Minigame(rockSlime)) s->Attacked();
  if (gameManager->gameState == GameState::Firefly && isShot) FireflyFrame();
  if (gameManager->gameState == GameState::Bunny && bunnySlime) BunnyFrame();
}

void GameController::FireflyFrame() {
  auto& world = gameObject().world();
  double now = world.time.time;
  if (now > shotTime) {
    // The pace is made anew on the first frame past the delay, from that frame's time, so time
    // spent waiting or on the retry panel owes no carrots.
    if (!shotPaceStarted) shotPace = eng::Pace(0.2, now, true);
    shotPaceStarted = true;
    // A long frame shoots every carrot its time owes.
    const int shots = shotPace.Due(now);
    for (int n = 0; n < shots; ++n) {
      if (fireflyCarrot && fireflyGunCarrotSpawner) {
        auto& muzzle = fireflyGunCarrotSpawner->transform;
        if (auto* pool = PoolManager::Instance()) pool->Spawn(fireflyCarrot, muzzle.position(), muzzle.rotation());
      }
    }
    static const char* kShots[] = {"shot1", "shot2", "shot3"};
    // One random sound plays per frame, however many carrots left in it.
    if (shots > 0) Sounds().PlaySfx(kShots[eng::GlobalRandom().Range(0, 3)]);
  }
  // The stick is scaled to the aim's reach: 0.5 to the side with maxX 3 moves the cross hair 1.5
  // units. The gun turns after the shots above, so those used the muzzle as it stood before this
  // frame's aim.
  verticalMove = fireflyJoystick.Vertical * maxY;
  horizontalMove = fireflyJoystick.Horizontal * maxX;
  if (crossHair) {
    crossHair->transform.localPosition = originLocalPos + eng::Vec3(horizontalMove, verticalMove, 0);
    if (fireflyGun) fireflyGun->transform.LookAt(crossHair->transform.position());
  }
}

// Turns a horizontal drag into a sideways shift of the bunny's mesh. While the bunny is not
// eating, the offset returns to 0 and the mesh is left alone.
void GameController::BunnyFrame() {
  MinigameSlime* bunny = Minigame(bunnySlime);
  if (!bunny || !bunny->IsEating()) {
    offsetX = 0;
    return;
  }
  auto& input = gameObject().world().input;
  // A press only records where the drag begins; movement counts from the next frame on, until
  // release.
  if (input.GetMouseButtonDown()) {
    isSwiping = true;
    lastMousePos = input.mousePosition();
  }
  if (input.GetMouseButtonUp()) {
    isSwiping = false;
  } else if (isSwiping) {
    newMousePos = input.mousePosition();
    if (offsetX >= -travelDistance && offsetX <= travelDistance) {
      float dx = newMousePos.x - lastMousePos.x;
      // Guards the division when no screen width is known.
      float w = width > 0 ? width : 1;
      if (dx != 0) {
        // Each frame covers half the way to a target held within travelDistance. A drag of 108
        // pixels on a width of 1080 with sensitive 6 asks for 0.6, so an offset of 0 becomes 0.3;
        // from 2.4 the target stops at 2.5 and the offset becomes 2.45.
        float target = dx > 0 ? std::min(travelDistance, offsetX + dx / w * sensitive)
                              : std::max(-travelDistance, offsetX + dx / w * sensitive);
        offsetX = eng::LerpF(offsetX, target, 0.5f);
        lastMousePos = newMousePos;
      }
    }
  }
  // The sign is flipped: a drag to the right gives the mesh a negative local x.
  if (eng::Transform* mesh = bunny->Mesh()) mesh->localPosition = {-offsetX, 0, 0};
}

// --- statue and tree ---

void GameController::BuildSlimeKing(eng::Component*) { StartSequence(SlimeKingSequence()); }

// The statue replaces the construction site 1.5 s after the camera call, and the camera follower's
// turn starts 1 s later. The coin panel and the bonus come as the turn begins, while
// slimeKingBuilded is set only when its 5 s are over.
eng::Sequence GameController::SlimeKingSequence() {
  if (cameraController) cameraController->SlimeKingCamera();
  co_await eng::Wait(1.0);
  co_await eng::Wait(0.5);
  if (slimeKingStatue) slimeKingStatue->SetActive(true);
  if (contruction) contruction->SetActive(false);
  Sounds().PlaySfx("upgrade2");
  co_await eng::Wait(1.0);
  GameManager* gm = gameManager;
  // Runs after this coroutine has finished, so it holds its own copy of the manager pointer and
  // uses neither the controller nor the coroutine's locals.
  auto done = [gm] {
    if (gm) gm->slimeKingBuilded = true;
  };
  if (vcam7Follower) {
    auto& t = vcam7Follower->transform;
    // Each angle is applied to this starting rotation, not to the previous frame's. At 2.5 s the
    // angle is -180, and -360 lands back on the start.
    eng::Quat start = t.localRotation;
    // A full turn cannot be tweened as an orientation (start and end coincide), so the angle is.
    eng::To([] { return 0.f; },
            [&t, start](float a) { t.localRotation = start * eng::Quat::AngleAxis(a, eng::Vec3::Up()); }, -360.f, 5.f)
        .SetEase(eng::EaseType::Linear)
        .SetLink(vcam7Follower.get())
        .OnComplete(done);
  } else {
    // With no follower to turn, the flag still waits the same 5 s.
    eng::DelayedCall(5.f, done);
  }
  Panels().ShowSlimeKingCoin();
  slimeKingBonusCoins = eng::Service<RemoteConfig>().SlimeKingBonus();
}

void GameController::BuildChristmasTree(eng::Component*) { StartSequence(ChristmasTreeSequence()); }

eng::Sequence GameController::ChristmasTreeSequence() {
  if (Land* land = christmasTreeLand.get(); land && land->landInfo) {
    const auto& price = land->landInfo->landIndex;
    // A price left in either coins or rock means the land is still closed, so it is opened before
    // the tree appears on it; with both at 0 the call is skipped.
    if (price.currentPrice != 0 || price.currentRock != 0) land->OpenLandBySpecialEventStatue();
  }
  if (cameraController) cameraController->ChristmasTreeCamera();
  co_await eng::Wait(1.0);
  co_await eng::Wait(0.5);
  if (christmasTree) christmasTree->SetActive(true);
  if (christmasCoinParticle) christmasCoinParticle->SetActive(true);
  co_await eng::Wait(1.0);
  // Set 2.5 s after the camera call; Start reads this flag to show the tree.
  if (gameManager) gameManager->christmasTreeBuilded = true;
  Panels().ShowChristmasCoin();
}

bool TutorialGuidePresent() {
  if (eng::FindService<TutorialGuide>()) return true;
  // Instance() is asked for only once a world is running and a controller is known to exist.
  auto* gc = eng::World::HasCurrent() && GameController::HasInstance() ? GameController::Instance() : nullptr;
  return gc && static_cast<bool>(gc->indicator);
}

// Steps compare by their enum order, and the step itself counts as reached. Without a game manager
// the answer is false.
bool TutorialReached(TutorialState step) {
  GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
  return gm && gm->tutorialState >= static_cast<int>(step);
}
