/*
 * Covers rerolling an empty corral for a better slime, rain that brings eggs, pay for sold plorts,
 * and gift slimes. For rerolls, EmptyCorral writes the record and builds the corral,
 * CalculateReroll fills the panel from them, and then either Reroll pays or SpawnRerollEgg goes
 * straight to the egg. Prices, chances and counts come from the catalogues, GameManager and
 * GameController, so a test changes those before the call that reads them. Outcomes are read from
 * the corral's record, the purse and posted events.
 */
#include "tests/ranch/ranch_fixture.h"

#include "engine/physics/Physics.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/core/CheckRockInDay.h"
#include "game/player/PlayerCollision.h"
#include "game/ranch/GiftSlime.h"
#include "game/seams/HudPanels.h"
#include "game/ranch/RerollPanel.h"
#include "game/ui/panels/RerollPanelLayout.h"

using eng::Vec3;

namespace {
RerollPanel* Panel(eng::World& w) { return w.FindObjectOfType<RerollPanel>(true); }

// The panel's widgets in a canvas of their own (there is no HUD here).
void BuildPanel(eng::World& w) {
  // EmptyCorral may run twice in one test, as the top-of-ladder test does; the panel already there
  // is kept instead of building a second.
  if (Panel(w)) return;
  eng::GameObject* owner = w.CreateObject("RerollCanvas");
  eng::ui::Canvas* canvas = w.ui().CreateCanvas("RerollCanvas", owner);
  BuildRerollPanel(*owner, *canvas->CreateChild<eng::ui::Widget>("rerollPanel"), nullptr);
}

// Puts an empty corral of the given kind and failed-reroll count in place.
Farm* EmptyCorral(RanchWorld& t, int kind, int rerollCount) {
  // Written before Corral is called, because both the slime kind it builds with and LoadData
  // depend on this record.
  for (auto& f : game::FarmData::Instance().farmInfos)
    if (f.farmId == "0/0") f = {"0/0", kind, static_cast<int>(FarmState::NoEgg), 0, 0, rerollCount};
  BuildPanel(*t.world);
  return t.Corral("0/0", {0, 0, 0});
}
}  // namespace

// One rung of the ladder with its expected offer. Each failure adds 5 points to the rung's chance:
// kind 1 after 2 failures shows 30 + 2 * 5 = 40%, at the higher price of 3.
struct RerollCase {
  int kind;
  int rerollCount;
  int next;
  const char* percent;
  int price;
};
struct RerollLadder : RanchWorld, ::testing::WithParamInterface<RerollCase> {};

// Authored ladder 0, 1, 2, 5, 6 with 60, 30, 20, 10, 0 %; nextRerollGems 2; 3 rock after a failure.
TEST_P(RerollLadder, OfferShowsNextKindChanceAndPrice) {
  const RerollCase& c = GetParam();
  // The daily deal would otherwise replace the price under test with 1.
  gm->firstRerollGems = 0;  // no daily deal here
  Farm* farm = EmptyCorral(*this, c.kind, c.rerollCount);
  farm->CalculateReroll();
  RerollPanel* panel = Panel(*world);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->percentSuccess->text, c.percent);
  EXPECT_EQ(panel->price, c.price);
  EXPECT_EQ(panel->currentSlime->sprite, game::SlimeData::Instance().slimeInfos[static_cast<size_t>(c.kind)].plortSprite);
  EXPECT_EQ(panel->nextSlime->sprite, game::SlimeData::Instance().slimeInfos[static_cast<size_t>(c.next)].plortSprite);
}

INSTANTIATE_TEST_SUITE_P(Ladder, RerollLadder,
                         ::testing::Values(RerollCase{0, 0, 1, "60%", 2}, RerollCase{1, 2, 2, "40%", 3},
                                           RerollCase{2, 1, 5, "25%", 3}, RerollCase{5, 0, 6, "10%", 2}),
                         [](const auto& info) {
                           // Both the kind and the count go into the name, so cases that share a
                           // kind still get distinct names.
                           return "Kind" + std::to_string(info.param.kind) + "After" + std::to_string(info.param.rerollCount) + "Rerolls";
                         });

TEST(RerollPercentText, HalvesGoToTheEvenNeighbour) {
  // Both inputs end in .5, yet one goes up and the other down, which plain rounding up would fail.
  // Values above 100 are shown as they are, not capped.
  EXPECT_EQ(PercentText(37.5f), "38%");
  EXPECT_EQ(PercentText(42.5f), "42%");
  EXPECT_EQ(PercentText(105), "105%");
}

TEST_F(RanchWorld, TopOfTheLadderIsMax) {
  EXPECT_TRUE(EmptyCorral(*this, 6, 0)->CheckSlimeIsMax());
  EXPECT_FALSE(EmptyCorral(*this, 5, 0)->CheckSlimeIsMax());
}

TEST_F(RanchWorld, FirstRerollOfTheDayCostsOneRockThenTheNormalPrice) {
  // The day's data is loaded before the offer is calculated; the daily deal is then still unused
  // and gives the first reroll its price of 1.
  CheckRockInDay::LoadData();
  gm->playerRock = 10;
  Farm* farm = EmptyCorral(*this, 0, 0);
  farm->CalculateReroll();
  RerollPanel* panel = Panel(*world);
  EXPECT_TRUE(panel->greatDeal->activeSelf());
  EXPECT_EQ(panel->price, 1);
  panel->Reroll();
  EXPECT_EQ(gm->playerRock, 9);
  // The paid reroll has moved the corral on, so the state is put back by hand to let the same
  // corral make a second offer on the same day.
  farm->farmInfo->farmState = static_cast<int>(FarmState::NoEgg);
  farm->CalculateReroll();
  EXPECT_FALSE(panel->greatDeal->activeSelf());
  EXPECT_EQ(panel->price, 2);
}

TEST_F(RanchWorld, RerollWithTooLittleRockTakesNothing) {
  gm->firstRerollGems = 0;
  gm->playerRock = 1;
  Farm* farm = EmptyCorral(*this, 0, 0);
  farm->CalculateReroll();
  RerollPanel* panel = Panel(*world);
  EXPECT_EQ(panel->rerollButtonImage->sprite, panel->notEnoughSprite);
  EXPECT_FALSE(panel->underButton->activeSelf());
  // Called although the button already shows the not-enough picture: Reroll itself must refuse 1
  // rock against a price of 2 and leave the corral empty.
  panel->Reroll();
  EXPECT_EQ(gm->playerRock, 1);
  EXPECT_EQ(farm->state(), FarmState::NoEgg);
}

struct RerollOutcome : RanchWorld {
  // Rerolls the corral and hatches the egg; returns the success flag the egg posted.
  bool RerollAndHatch(Farm& farm) {
    // Two flags, because a failed reroll posts false: without the first, failure would look the
    // same as no event at all.
    bool posted = false, success = false;
    Events::RegisterListener(EventID::OnEggHatchedFromReroll, this, [&](const std::any& a) {
      posted = true;
      success = std::any_cast<bool>(a);
    });
    farm.CalculateReroll();
    // Spawns the egg directly and so skips the payment, which lets these tests look at chance
    // alone.
    farm.SpawnRerollEgg();
    EXPECT_EQ(farm.state(), FarmState::ReadyHatch);
    EXPECT_TRUE(FramesUntil([&] { return Hatchable(farm) != nullptr; }, 10));
    HatchableEgg* egg = Hatchable(farm);
    EXPECT_TRUE(egg && egg->isRerollEgg);
    if (egg) egg->PlayAnimation();
    EXPECT_TRUE(FramesUntil([&] { return posted; }));
    // The listener holds references to local variables, so it must be gone before this function
    // returns.
    Events::RemoveListener(EventID::OnEggHatchedFromReroll, this);
    return success;
  }
};

TEST_F(RerollOutcome, ChanceAbove100AlwaysClimbsAndResetsTheFailures) {
  Farm* farm = EmptyCorral(*this, 0, 9);  // 60 + 45 = 105 %
  // At 105% the result does not depend on the random draw. Success moves kind 0 to kind 1 and
  // clears the nine failures.
  EXPECT_TRUE(RerollAndHatch(*farm));
  EXPECT_EQ(farm->farmInfo->slimeType, 1);
  EXPECT_EQ(farm->farmInfo->rerollCount, 0);
  farm->AfterEggHatched();
  EXPECT_EQ(farm->farmBoardMaterial, "board_babyblue");
}

TEST_F(RerollOutcome, ChanceZeroNeverClimbsAndCountsTheFailure) {
  game::FarmData::Instance().percentSucess[0] = 0;
  Farm* farm = EmptyCorral(*this, 0, 0);
  EXPECT_FALSE(RerollAndHatch(*farm));
  EXPECT_EQ(farm->farmInfo->slimeType, 0);
  EXPECT_EQ(farm->farmInfo->rerollCount, 1);
  farm->farmInfo->farmState = static_cast<int>(FarmState::NoEgg);
  farm->CalculateReroll();
  // One failure adds 5 points to the base chance, here set to 0, so the next offer stands at 5%.
  EXPECT_FLOAT_EQ(farm->percentSuccess, 5);
}

// --- rain ---

TEST_F(RanchWorld, RainGivesFreeEggsNearbyAndSpendsEventEggs) {
  auto* player = world->CreateObject("Player");
  player->layer = Layer(LayerIngame::Player);
  gc->playerCollision.Reset(player->AddComponent<PlayerCollision>());
  auto setEmpty = [](const char* id) {
    for (auto& f : game::FarmData::Instance().farmInfos)
      if (f.farmId == id) f.farmState = static_cast<int>(FarmState::NoEgg);
  };
  // Set before the corrals are built, so that they load as empty. The plot 20/60 is left out on
  // purpose and stays in ReadyHatch.
  for (const char* id : {"0/0", "-20/-40", "20/-40", "0/60"}) setEmpty(id);
  Farm* pink = Corral("0/0", {0, 0, 0});
  // The player stands at the origin, so this corral is about 36 units away and still gets rain,
  // while the one at z = 60 does not.
  Farm* air = Corral("-20/-40", {-20, 0, -30});    // an event kind; the player holds one egg
  Farm* earth = Corral("20/-40", {20, 0, -30});    // an event kind; none held
  Farm* far = Corral("0/60", {0, 0, 60});          // out of rain range
  Farm* hatching = Corral("20/60", {10, 0, 10});   // still in ReadyHatch
  gm->eggCount[11] = 1;
  Frames(2);
  // The listeners run inside this call, so the results can be checked without running another
  // frame.
  Events::PostEvent(EventID::OnRain);
  EXPECT_EQ(pink->state(), FarmState::Egg);
  EXPECT_TRUE(pink->cloud->activeSelf());
  EXPECT_EQ(air->state(), FarmState::Egg);
  EXPECT_EQ(gm->eggCount[11], 0);
  EXPECT_EQ(earth->state(), FarmState::NoEgg);
  EXPECT_FALSE(earth->cloud->activeSelf());
  EXPECT_EQ(far->state(), FarmState::NoEgg);
  EXPECT_EQ(hatching->state(), FarmState::ReadyHatch);
  EXPECT_FALSE(hatching->cloud->activeSelf());
}

// --- coins ---

TEST_F(RanchWorld, SoldPlortPaysWithStatueAndFairyBonus) {
  EXPECT_FLOAT_EQ(gc->fairyBonusCoins, 0.1f);  // the pink fairy is always there
  gc->slimeKingBonusCoins = 0.1f;
  gm->playerCoin = 30;
  gm->playerAllCoin = 100;
  int coinEvents = 0;
  Events::RegisterListener(EventID::OnCoinChange, this, [&](const std::any&) { ++coinEvents; });
  // The two bonuses are added together, not multiplied in turn: 10 * (1 + 0.1 + 0.1) = 12, so 30
  // becomes 42 and the running total 112.
  gc->OnPlortTouchShop(10);
  EXPECT_FLOAT_EQ(gm->playerCoin, 42);
  EXPECT_FLOAT_EQ(gm->playerAllCoin, 112);
  EXPECT_EQ(coinEvents, 1);
}

TEST_F(RanchWorld, PlusSlimeCountAddsOneOfThatKind) {
  gc->PlusSlimeCount(15);
  gc->PlusSlimeCount(15);
  EXPECT_EQ(gm->plortCount[15], 2);
  gc->PlusSlimeCount(16);  // out of range: ignored
}

// --- gift slimes ---

TEST_F(RanchWorld, NoSixthGiftSlimeWhileFiveAreOut) {
  Farm* farm = Corral("0/0", {0, 0, 0});
  std::vector<GiftSlime*> gifts;
  // All six calls name the same corral and five succeed, so SpawnGiftSlime enforces only the
  // world's limit. The limit of one per corral applies when a slime bursts.
  for (int i = 0; i < 6; ++i) gc->SpawnGiftSlime(*farm, farm->transform());
  EXPECT_EQ(gc->giftCount, 5);
  EXPECT_EQ(world->FindObjectsOfType<GiftSlime>().size(), 5u);
}

TEST_F(RanchWorld, GiftSlimeGoesAfterThirtySecondsAndFreesItsCorral) {
  Farm* farm = Corral("0/0", {0, 0, 0});
  // Set by hand because SpawnGiftSlime is called directly here; the departing gift slime has to
  // bring it back to 0.
  farm->giftCount = 1;
  gc->SpawnGiftSlime(*farm, farm->transform());
  ASSERT_EQ(gc->giftCount, 1);
  Frames(29 * 60);
  EXPECT_EQ(gc->giftCount, 1);
  // 29 seconds have passed; 90 more frames make 30.5, just past the slime's lifetime.
  Frames(90);
  EXPECT_EQ(gc->giftCount, 0);
  EXPECT_EQ(farm->giftCount, 0);
}

TEST_F(RanchWorld, BurstGivesAGiftOnlyWithoutTheGuideAndOnePerCorral) {
  Farm* farm = Corral("0/0", {0, 0, 0});
  auto* guide = world->CreateObject("Indicator");
  // Having an object in this reference is enough to count as a guide, and no burst may then give a
  // gift.
  gc->indicator.Reset(guide);
  int spawned = 0;
  for (int round = 0; round < 20; ++round) {
    auto* o = farm->SpawnInCorral(&RanchPrefabs::Slime1(0));
    Frames(2);
    for (int i = 0; i < 10; ++i) o->GetComponent<Slime>()->CheckCarrot();
    Frames(2);
  }
  spawned = gc->giftCount;
  EXPECT_EQ(spawned, 0);
  gc->indicator.Reset();
  // With the guide gone, the chance that 20 bursts at 70% all give nothing is 0.3 to the power of
  // 20, about 3 in 100 billion.
  for (int round = 0; round < 20; ++round) {
    auto* o = farm->SpawnInCorral(&RanchPrefabs::Slime1(0));
    Frames(2);
    for (int i = 0; i < 10; ++i) o->GetComponent<Slime>()->CheckCarrot();
    Frames(2);
  }
  // 70 % a burst over 20 bursts: one comes, and no second while it is out.
  EXPECT_EQ(gc->giftCount, 1);
  EXPECT_EQ(farm->giftCount, 1);
}

TEST_F(RanchWorld, GiftPanelOpensOnlyAfterTheFirstSecond) {
  // Stands in for the HUD and only counts requests to open the panel.
  struct GiftPanel : HudPanels {
    int shown = 0;
    void ShowGiftPanel(GiftSlime&) override { ++shown; }
  } panels;
  auto served = world->services().ProvideScoped<HudPanels>(panels);
  auto* player = world->CreateObject("Player");
  player->layer = Layer(LayerIngame::Player);
  // Without gravity the player stays at the spawn point and touches the gift slime from the start,
  // so only the slime's age can delay the panel.
  player->AddComponent<eng::Rigidbody>()->useGravity = false;
  player->AddComponent<eng::SphereCollider>(0.5f);
  player->transform.SetPosition({30, 0.5f, 30});
  Farm* farm = Corral("0/0", {0, 0, 0});
  eng::GameObject* holder = world->CreateObject("Spawn");
  holder->transform.SetPosition({30, 0.5f, 30});
  gc->SpawnGiftSlime(*farm, holder->transform);
  Frames(30);
  EXPECT_EQ(panels.shown, 0);
  // The first check falls at half a second and this one at a second and a half. A count of exactly
  // 1 also shows that lasting contact does not open the panel again.
  Frames(60);
  EXPECT_EQ(panels.shown, 1);
}
