/*
 * Drives corrals through their states with direct calls, without a HUD or player: hatch, feed,
 * burst, collect, empty. A burst or a hatch only shows up in the corral's state some frames later,
 * so the tests alternate calls such as CheckCarrot and MinusPlort with Frames or FramesUntil
 * before they look. The corral's record (farmInfo), its child objects and GameManager's plort
 * count are checked against each other. The remaining tests cover plorts that leave the pen,
 * collection by a worker, rebuilding from a saved record and clearing leftover carrots.
 */
#include "tests/ranch/ranch_fixture.h"

#include "engine/physics/Physics.h"
#include "game/ranch/Carrot.h"
#include "game/seams/CorralWorker.h"

using eng::Vec3;

namespace {
// The expected total is four small slimes times 4 plorts each, plus the tool level: level 3 gives
// 4 * 4 + 3 = 19.
struct CycleCase {
  int toolLevel;
  int plorts;
};
// RanchWorld is a plain fixture, so the parameter interface is mixed in here; TEST_P needs both.
struct CorralCycle : RanchWorld, ::testing::WithParamInterface<CycleCase> {};
}  // namespace

// The whole road of one corral: hatch, one big slime, four small ones, plorts, collect, empty.
TEST_P(CorralCycle, YieldsSixteenPlortsPlusTheToolLevel) {
  // Has to be set before the small slimes are fed, because the bonus plorts come with the last of
  // them.
  gm->toolLevel = GetParam().toolLevel;
  Farm* farm = Corral("0/0", {0, 0, 0});
  ASSERT_EQ(farm->state(), FarmState::ReadyHatch);
  EXPECT_TRUE(farm->farmFog->activeSelf());
  EXPECT_EQ(farm->farmBoardMaterial, "board_nothing");

  int hatched = 0;
  Events::RegisterListener(EventID::OnEggHatched, this, [&](const std::any&) { ++hatched; });
  HatchFirstEgg(*farm);
  EXPECT_EQ(hatched, 1);
  EXPECT_EQ(farm->state(), FarmState::OneSlime);
  EXPECT_EQ(farm->farmBoardMaterial, "board_pink");
  EXPECT_EQ(farm->specialMinimap, "plort_icon_pink");
  EXPECT_TRUE(game::SlimeData::Instance().slimeInfos[0].isHatched);

  FeedBigSlime(*farm);
  ASSERT_TRUE(FramesUntil([&] { return farm->state() == FarmState::FourSlimes; }));
  EXPECT_EQ(farm->farmInfo->slime4Count, 4);
  // BigSlime looks only at direct children of the corral. The four small slimes hang under
  // slimeContainer, so they are not mistaken for a big one.
  EXPECT_EQ(BigSlime(*farm), nullptr);

  FeedSmallSlimes(*farm);
  ASSERT_TRUE(FramesUntil([&] { return farm->state() == FarmState::Plort; }));
  // The Plort state can begin while one small slime is still there, so a few more frames pass
  // before the slime count must be 0.
  Frames(5);
  EXPECT_EQ(farm->SlimeChildren(), 0);
  EXPECT_EQ(farm->farmInfo->slime4Count, 0);
  EXPECT_EQ(farm->PlortChildren(), GetParam().plorts);

  int countEvents = 0;
  // Registered only now, so that hatching and feeding cannot add to the count: the test wants
  // exactly one event for each plort collected.
  Events::RegisterListener(EventID::OnSlimeCountChange, this, [&](const std::any&) { ++countEvents; });
  EXPECT_EQ(CollectAll(*farm), GetParam().plorts);
  EXPECT_EQ(gm->plortCount[0], GetParam().plorts);
  EXPECT_EQ(countEvents, GetParam().plorts);
  EXPECT_EQ(farm->state(), FarmState::NoEgg);
  EXPECT_EQ(farm->farmInfo->plortCount, 0);

  // The next egg hatches by itself and starts the cycle again.
  farm->AddEgg();
  EXPECT_EQ(farm->state(), FarmState::Egg);
  ASSERT_TRUE(FramesUntil([&] { return farm->state() == FarmState::OneSlime; }));
}

// The generated names must be unique within the suite, so a tool level can appear in only one
// case.
INSTANTIATE_TEST_SUITE_P(ToolLevels, CorralCycle, ::testing::Values(CycleCase{0, 16}, CycleCase{1, 17}, CycleCase{3, 19}),
                         [](const auto& info) { return "Tool" + std::to_string(info.param.toolLevel); });

TEST_F(RanchWorld, CorralSwitchesToCollectOnlyOnceAtMostOneSmallSlimeIsLeft) {
  Farm* farm = Corral("0/0", {0, 0, 0});
  HatchFirstEgg(*farm);
  FeedBigSlime(*farm);
  ASSERT_TRUE(FramesUntil([&] { return farm->state() == FarmState::FourSlimes; }));
  auto smalls = ChildrenWith<Slime>(*farm->slimeContainer);
  ASSERT_EQ(smalls.size(), 4u);
  // Two bursts give 8 plorts; 8 more push the count past 15 while two small slimes remain.
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < 5; ++i) smalls[static_cast<size_t>(s)]->CheckCarrot();
  Frames(10);
  // These plorts are put in without a burst, which raises the plort count to 8 + 8 = 16 without
  // using up a slime. That separates the two conditions: many plorts alone must not end
  // FourSlimes.
  for (int i = 0; i < 8; ++i) farm->SpawnInContainer(&RanchPrefabs::Plort(0), farm->plortContainer->transform);
  Frames(10);
  EXPECT_EQ(farm->SlimeChildren(), 2);
  EXPECT_GT(farm->PlortChildren(), 15);
  EXPECT_EQ(farm->state(), FarmState::FourSlimes);
  // The third burst leaves 4 - 3 = 1 small slime, which is few enough for the corral to move on.
  // The fourth slime is never fed.
  for (int i = 0; i < 5; ++i) smalls[2]->CheckCarrot();
  ASSERT_TRUE(FramesUntil([&] { return farm->state() == FarmState::Plort; }));
  EXPECT_EQ(farm->SlimeChildren(), 1);
}

TEST_F(RanchWorld, SlimesBurstOnExactlyTheirLastCarrotAndGrowOnTheWay) {
  Farm* farm = Corral("0/0", {0, 0, 0});
  HatchFirstEgg(*farm);
  Slime* big = BigSlime(*farm);
  ASSERT_NE(big, nullptr);
  for (int i = 1; i <= 9; ++i) {
    big->CheckCarrot();
    // Each carrot adds 0.2 to the starting scale of 1, so the ninth leaves the big slime at 2.8,
    // still whole.
    EXPECT_FLOAT_EQ(big->transform().localScale.x, 1 + 0.2f * i);
  }
  // SlimeChildren leaves out the big slime, so it stays 0 until the tenth carrot bursts it into
  // four.
  EXPECT_EQ(farm->SlimeChildren(), 0);
  big->CheckCarrot();
  EXPECT_EQ(farm->SlimeChildren(), 4);
  ASSERT_TRUE(FramesUntil([&] { return farm->state() == FarmState::FourSlimes; }));

  Slime* small = ChildrenWith<Slime>(*farm->slimeContainer).front();
  for (int i = 0; i < 4; ++i) small->CheckCarrot();
  EXPECT_EQ(farm->PlortChildren(), 0);
  small->CheckCarrot();
  EXPECT_EQ(farm->PlortChildren(), 4);
  // The fifth carrot still counts for growth: 1 + 5 * 0.2 = 2.0, even though it is the one that
  // bursts the slime.
  EXPECT_FLOAT_EQ(small->transform().localScale.x, 2.0f);
  // Still there until the next frame: another carrot does not burst it again.
  small->CheckCarrot();
  EXPECT_EQ(farm->PlortChildren(), 4);
  Frames(3);
  EXPECT_EQ(farm->SlimeChildren(), 3);
}

TEST_F(RanchWorld, ASlimeEatsACarrotThatTouchesIt) {
  Farm* farm = Corral("0/0", {0, 0, 0});
  HatchFirstEgg(*farm);
  Frames(60);  // the slime settles on the floor
  Slime* big = BigSlime(*farm);
  ASSERT_NE(big, nullptr);
  // Dropped from 2 units above the slime, so the meal has to come from physics contact and not
  // from a direct CheckCarrot call. The wait below allows 120 frames, two seconds.
  eng::GameObject* carrot = PoolManager::Instance()->Spawn(gc->carrotInRain, big->transform().position() + Vec3(0, 2, 0));
  ASSERT_NE(carrot, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return big->carrotCount == 1; }, 120));
  EXPECT_FALSE(carrot->activeSelf());
}

TEST_F(RanchWorld, PlortCollectedOutsideTheCollectStateChangesNothing) {
  Farm* farm = Corral("0/0", {0, 0, 0});
  HatchFirstEgg(*farm);
  eng::GameObject* o = farm->SpawnInContainer(&RanchPrefabs::Plort(0), farm->plortContainer->transform);
  Frames(2);
  // The corral is in OneSlime, not Plort, so even a collection by the player (true) must leave the
  // plort lying and the count alone.
  farm->MinusPlort(*o->GetComponent<Plort>(), true);
  Frames(3);
  EXPECT_TRUE(o->activeSelf());
  EXPECT_EQ(gm->plortCount[0], 0);
  EXPECT_EQ(farm->state(), FarmState::OneSlime);
}

TEST_F(RanchWorld, PlortPushedOutOfTheSquareReturnsToTheCentre) {
  Farm* farm = Corral("0/0", {0, 0, 0});
  // Past a side of the square, or fallen through the floor (it would fall for ever and the corral
  // would wait for it for ever).
  for (eng::Vec3 out : {eng::Vec3{2.5f, 0.5f, 0}, eng::Vec3{0, 0.5f, -2.4f}, eng::Vec3{0.5f, -3.f, 0.5f}}) {
    eng::GameObject* o = farm->SpawnInContainer(&RanchPrefabs::Plort(0), farm->plortContainer->transform);
    Frames(1);
    // The position is relative to the plort container, so x = 2.5 or z = -2.4 lies beyond a side
    // of the pen wherever the corral stands.
    o->transform.localPosition = out;
    Frames(2);  // a fixed step falls in every frame or two
    EXPECT_NEAR(o->transform.localPosition.x, 0, 0.2f) << out.x << "," << out.y << "," << out.z;
    EXPECT_NEAR(o->transform.localPosition.z, 0, 0.2f) << out.x << "," << out.y << "," << out.z;
    // The plort must come back above the floor, not just slide sideways; the third case starts at
    // y = -3.
    EXPECT_GT(o->transform.localPosition.y, 0.5f) << out.x << "," << out.y << "," << out.z;
  }
}

namespace {
// A worker that only counts what the corral tells it.
struct BackpackWorker : eng::Component, CorralWorker {
  int backpack = 0, walks = 0;
  int WorkerSlimeType() const override { return 0; }
  void Shot() override {}
  void Vacuum() override {}
  void Walk() override { ++walks; }
  void OnPlortCollected() override { ++backpack; }
};
}  // namespace

TEST_F(RanchWorld, WorkerCollectionFillsTheBackpackNotThePlayersCount) {
  Farm* farm = Corral("0/0", {0, 0, 0});
  HatchFirstEgg(*farm);
  FeedBigSlime(*farm);
  ASSERT_TRUE(FramesUntil([&] { return farm->state() == FarmState::FourSlimes; }));
  FeedSmallSlimes(*farm);
  ASSERT_TRUE(FramesUntil([&] { return farm->state() == FarmState::Plort; }));
  auto* worker = world->CreateObject("Worker")->AddComponent<BackpackWorker>();
  farm->worker.Reset(worker);
  Frames(3);
  // False marks a collection by someone other than the player, so each plort goes to the worker's
  // backpack. ChildrenWith returns a separate list, so plorts leaving the container do not upset
  // the loop.
  for (Plort* p : ChildrenWith<Plort>(*farm->plortContainer)) farm->MinusPlort(*p, false);
  Frames(3);
  EXPECT_EQ(worker->backpack, 16);
  // The worker is sent on once for the whole pen, not once for each of the 16 plorts.
  EXPECT_EQ(worker->walks, 1);
  EXPECT_EQ(gm->plortCount[0], 0);
  EXPECT_EQ(farm->state(), FarmState::NoEgg);
}

// A corral saved mid-cycle comes back from its record.
TEST_F(RanchWorld, ReloadingRebuildsTheCorralFromItsRecord) {
  // The records must be changed before Corral runs: it takes the slime kind from them, and
  // LoadData then rebuilds the rest.
  auto& infos = game::FarmData::Instance().farmInfos;
  for (auto& f : infos) {
    // The values are id, kind, state, small slimes, plorts and failed rerolls. The second record
    // therefore has to come back with 3 slimes and 5 plorts.
    if (f.farmId == "-20/0") f = {"-20/0", 1, static_cast<int>(FarmState::Egg), 0, 0, 0};
    if (f.farmId == "40/0") f = {"40/0", 1, static_cast<int>(FarmState::FourSlimes), 3, 5, 0};
  }
  Farm* egg = Corral("-20/0", {-20, 0, 0});
  Farm* four = Corral("40/0", {40, 0, 0});
  EXPECT_NE(BigSlime(*egg), nullptr);  // an unhatched egg comes back hatched
  EXPECT_EQ(egg->farmBoardMaterial, "board_babyblue");
  EXPECT_FALSE(egg->farmFog->activeSelf());
  ASSERT_TRUE(FramesUntil([&] { return egg->state() == FarmState::OneSlime; }));
  EXPECT_EQ(four->SlimeChildren(), 3);
  EXPECT_EQ(four->PlortChildren(), 5);
}

// Carrots left in the pen when its slimes are done are cleared, so they cannot feed the next slime
// before the corral has taken it in.
TEST_F(RanchWorld, CarrotsLeftInThePenGoWhenTheSlimesAreDone) {
  Farm* farm = Corral("0/0", {0, 0, 0});
  HatchFirstEgg(*farm);
  FeedBigSlime(*farm);
  ASSERT_TRUE(FramesUntil([&] { return farm->state() == FarmState::FourSlimes; }));
  auto* pool = PoolManager::Instance();
  eng::GameObject* inPen = pool->Spawn(&RanchPrefabs::CarrotInRain(), Vec3(1, 0.3f, -1), {});
  // Lies 12 units from the corral's centre, so it shows that the clearing stops at the pen and
  // does not take carrots elsewhere.
  eng::GameObject* away = pool->Spawn(&RanchPrefabs::CarrotInRain(), Vec3(12, 0.3f, 0), {});
  ASSERT_TRUE(inPen && away);
  inPen->SetActive(true);
  away->SetActive(true);
  FeedSmallSlimes(*farm);
  ASSERT_TRUE(FramesUntil([&] { return farm->state() == FarmState::Plort; }));
  EXPECT_FALSE(inPen->activeSelf());
  EXPECT_TRUE(away->activeSelf());
}
