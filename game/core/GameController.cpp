#include "game/core/GameController.h"

#include "engine/core/Sequence.h"
#include "engine/random/Random.h"
#include "engine/tween/Tween.h"
#include "game/core/ContentCatalogues.h"
#include "game/services/RemoteConfig.h"
#include "game/core/EventDispatcher.h"
#include "game/core/PoolManager.h"
#include "game/persistence/CheckRockInDay.h"
#include "game/ranch/Farm.h"
#include "game/ranch/GiftSlime.h"

namespace {
template <class F, class... A>
void Call(const F& f, A&&... a) {
  if (f) f(std::forward<A>(a)...);
}
}  // namespace

GameControllerLinks& GameController::Links() {
  static GameControllerLinks links;
  return links;
}

void GameController::OnSingletonCreated() {
  gameManager = GameManager::Instance();
  if (gameManager) gameManager->gameController.Reset(this);
  auto& world = gameObject().world();
  if (!cameraController) {
    // The camera controller's gun and muzzle become the firefly gun once the camera exists.
  }
  farms.clear();
  for (auto* f : world.FindObjectsOfType<Farm>(true)) farms.emplace_back(f);
  ApplyTuning(game::LoadContentAsset("Tuning"));
}

void GameController::OnDestroy() { SingletonBind<GameController>::OnDestroy(); }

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

void GameController::Start() {
  if (discarded()) return;
  // Corrals built after this object was created join here.
  for (auto* f : gameObject().world().FindObjectsOfType<Farm>(true)) {
    bool known = false;
    for (auto& h : farms) known = known || h.get() == f;
    if (!known) farms.emplace_back(f);
  }
  auto& links = Links();
  CheckRockInDay::LoadData();
  playerPosition = gameManager ? gameManager->playerPosition : PlayerPosition::Base;
  if (playerPosition == PlayerPosition::Base) {
    PlacePlayer(basePlayerPos);
    Call(links.HudChangeIsland, false);
  } else {
    PlacePlayer(eventIslandPlayerPos);
    Call(links.HudChangeIsland, true);
  }
  bool built = gameManager && gameManager->slimeKingBuilded;
  if (slimeKingStatue) slimeKingStatue->SetActive(built);
  if (contruction) contruction->SetActive(!built);
  auto& remote = eng::Service<RemoteConfig>();
  slimeKingBonusCoins = built ? remote.SlimeKingBonus() : 0;
  if (!gameManager || gameManager->gameState != GameState::GenerateData) {
    bool open = remote.EventIsOpening();
    if (eventIslandAndPortal) eventIslandAndPortal->SetActive(open);
  }
  CheckPetStatus();
  if (christmasTree) christmasTree->SetActive(gameManager && gameManager->christmasTreeBuilded);
  int rewards = links.LoginRewardCount ? links.LoginRewardCount()
                                       : static_cast<int>(game::RewardData::Instance().rewardInfos.size());
  if (gameManager && gameManager->currentReward < rewards) Call(links.StartCheckLoginReward);
  remote.SetUpConfigData();
  width = gameObject().world().input.screenSize.x;
}

void GameController::CheckPetStatus() {
  if (fairyFollwer) fairyFollwer->SetActive(true);
  Call(Links().FairyShowPink);
  fairyBonusCoins = pinkBonusCoins;
}

void GameController::OnPlortTouchShop(float plortPrice) {
  if (!gameManager) return;
  float m = 1 + slimeKingBonusCoins + fairyBonusCoins;
  gameManager->playerCoin += m * plortPrice;
  gameManager->playerAllCoin += m * plortPrice;
  Events::PostEvent(EventID::OnCoinChange);
}

void GameController::PlusSlimeCount(int slimeId) {
  if (!gameManager || slimeId < 0 || slimeId >= kSlimeKinds) return;
  gameManager->plortCount[static_cast<size_t>(slimeId)] += 1;
  Events::PostEvent(EventID::OnSlimeCountChange);
}

void GameController::SpawnGiftSlime(Farm& farm, eng::Transform& spawnPos) {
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
  Call(Links().HudOnHavestRockSlime, slime);
  if (followEgg) followEgg->transform.SetPosition(slime.transform().position());
  rockSlime.Reset(&slime);
}

void GameController::ShowTapRockAgainPanel() { Call(Links().HudShowRockAgain); }

void GameController::TapRockAgain() {
  if (rockSlime) Call(Links().RefillRock, *rockSlime);
}

void GameController::CloseTapRock() {
  if (rockSlime) Call(Links().EndRock, *rockSlime);
  Call(Links().HudEndRock);
  rockSlime.Reset();
  Events::PostEvent(EventID::OnEmptyRock);
}

void GameController::OnFeedFireflySlime(eng::Component& slime, eng::GameObject& hair, eng::GameObject& focus) {
  fireflySlime.Reset(&slime);
  crossHair.Reset(&hair);
  focusPoint.Reset(&focus);
  hair.SetActive(true);
  Call(Links().HudOnFeedFireflySlime, slime);
  originLocalPos = hair.transform.localPosition;
}

void GameController::ShotCarrotToFirefly() {
  if (fireflyGun) fireflyGun->SetActive(true);
  isShot = true;
  shotTime = gameObject().world().time.time + delayShotTime;
}

void GameController::ShowFeedFireflyAgain() {
  Call(Links().HudShowFireflyAgain);
  isShot = false;
  fireflyJoystick.Recenter();
  if (fireflyGun) fireflyGun->SetActive(false);
}

void GameController::FeedAgain() {
  if (fireflySlime) Call(Links().RefillFirefly, *fireflySlime);
  if (crossHair) crossHair->SetActive(true);
  ShotCarrotToFirefly();
}

void GameController::CloseFeedFirefly() {
  if (fireflySlime) Call(Links().EndFirefly, *fireflySlime);
  fireflySlime.Reset();
  crossHair.Reset();
  focusPoint.Reset();
  isShot = false;
  if (fireflyGun) fireflyGun->SetActive(false);
  Call(Links().HudEndFirefly);
  fireflyJoystick.Recenter();
  Events::PostEvent(EventID::OnEmptyRock);
}

void GameController::OnHavestBunnySlime(eng::Component& slime) {
  Call(Links().HudOnHavestBunnySlime, slime);
  Call(Links().HudChangeCarrotSlider, 0.f);
  offsetX = 0;
  if (followEgg) followEgg->transform.SetPosition(slime.transform().position());
  bunnySlime.Reset(&slime);
}

void GameController::ShowBunnyAgainPanel() { Call(Links().HudShowBunnyAgain); }

void GameController::FeedBunnyAgain() {
  if (bunnySlime) Call(Links().RefillBunny, *bunnySlime);
  Call(Links().HudChangeCarrotSlider, 0.f);
}

void GameController::CloseFeedBunny() {
  if (bunnySlime) Call(Links().EndBunny, *bunnySlime);
  Call(Links().HudEndBunny);
  bunnySlime.Reset();
  offsetX = 0;
  Events::PostEvent(EventID::OnEmptyRock);
}

// --- every frame ---

void GameController::Update() {
  if (discarded() || !gameManager) return;
  auto& input = gameObject().world().input;
  if (gameManager->gameState == GameState::Rock && input.GetMouseButtonDown() && rockSlime)
    Call(Links().RockAttacked, *rockSlime);
  if (gameManager->gameState == GameState::Firefly && isShot) FireflyFrame();
  if (gameManager->gameState == GameState::Bunny && bunnySlime) BunnyFrame();
}

void GameController::FireflyFrame() {
  auto& world = gameObject().world();
  double now = world.time.time;
  if (now > shotTime) {
    if (fireflyCarrot && fireflyGunCarrotSpawner) {
      auto& muzzle = fireflyGunCarrotSpawner->transform;
      if (auto* pool = PoolManager::Instance()) pool->Spawn(fireflyCarrot, muzzle.position(), muzzle.rotation());
    }
    static const char* kShots[] = {"shot1", "shot2", "shot3"};
    Call(Links().PlaySfx, kShots[eng::GlobalRandom().Range(0, 3)]);
    shotTime = now + 0.2;
  }
  verticalMove = fireflyJoystick.Vertical * maxY;
  horizontalMove = fireflyJoystick.Horizontal * maxX;
  if (crossHair) {
    crossHair->transform.localPosition = originLocalPos + eng::Vec3(horizontalMove, verticalMove, 0);
    if (fireflyGun) fireflyGun->transform.LookAt(crossHair->transform.position());
  }
}

void GameController::BunnyFrame() {
  auto& links = Links();
  eng::Component& bunny = *bunnySlime;
  if (links.BunnyIsEating && !links.BunnyIsEating(bunny)) {
    offsetX = 0;
    return;
  }
  auto& input = gameObject().world().input;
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
      float w = width > 0 ? width : 1;
      if (dx != 0) {
        float target = dx > 0 ? std::min(travelDistance, offsetX + dx / w * sensitive)
                              : std::max(-travelDistance, offsetX + dx / w * sensitive);
        offsetX = eng::LerpF(offsetX, target, 0.5f);
        lastMousePos = newMousePos;
      }
    }
  }
  if (links.BunnyMesh)
    if (eng::Transform* mesh = links.BunnyMesh(bunny)) mesh->localPosition = {-offsetX, 0, 0};
}

// --- statue and tree ---

void GameController::BuildSlimeKing(eng::Component*) { StartSequence(SlimeKingSequence()); }

eng::Sequence GameController::SlimeKingSequence() {
  auto& links = Links();
  Call(links.SlimeKingCamera);
  co_await eng::Wait(1.0);
  co_await eng::Wait(0.5);
  if (slimeKingStatue) slimeKingStatue->SetActive(true);
  if (contruction) contruction->SetActive(false);
  Call(links.PlaySfx, "upgrade2");
  co_await eng::Wait(1.0);
  GameManager* gm = gameManager;
  auto done = [gm] {
    if (gm) gm->slimeKingBuilded = true;
  };
  if (vcam7Follower) {
    auto& t = vcam7Follower->transform;
    eng::Quat start = t.localRotation;
    // A full turn cannot be tweened as an orientation (start and end coincide), so the angle is.
    eng::To([] { return 0.f; },
            [&t, start](float a) { t.localRotation = start * eng::Quat::AngleAxis(a, eng::Vec3::Up()); }, -360.f, 5.f)
        .SetEase(eng::EaseType::Linear)
        .SetLink(vcam7Follower.get())
        .OnComplete(done);
  } else {
    eng::DelayedCall(5.f, done);
  }
  Call(links.ShowSlimeKingCoin);
  slimeKingBonusCoins = eng::Service<RemoteConfig>().SlimeKingBonus();
}

void GameController::BuildChristmasTree(eng::Component*) { StartSequence(ChristmasTreeSequence()); }

eng::Sequence GameController::ChristmasTreeSequence() {
  auto& links = Links();
  if (christmasTreeLand) {
    Land& land = *christmasTreeLand;
    if (!links.LandHasPrice || links.LandHasPrice(land)) Call(links.OpenLandBySpecialEventStatue, land);
  }
  Call(links.ChristmasTreeCamera);
  co_await eng::Wait(1.0);
  co_await eng::Wait(0.5);
  if (christmasTree) christmasTree->SetActive(true);
  if (christmasCoinParticle) christmasCoinParticle->SetActive(true);
  co_await eng::Wait(1.0);
  if (gameManager) gameManager->christmasTreeBuilded = true;
  Call(links.ShowChristmasCoin);
}
