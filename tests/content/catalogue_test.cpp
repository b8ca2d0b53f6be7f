/*
 * Holds the authored content to the rules the game relies on, by comparing the raw JSON assets
 * with the typed catalogues that Instance() hands out. The fixture parses the island layout and
 * the tuning for each test, and plots are matched to land and corral records through an id made
 * from their coordinates, barns through their number. The last tests turn to the catalogues
 * themselves: how they are shared within a world, what Reload and ToJson do, and how incomplete
 * JSON is read. The test that alters records works inside a world of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/ContentAssets.h"
#include "engine/core/World.h"
#include "game/core/ContentCatalogues.h"

using nlohmann::json;
using namespace game;

namespace {

// An unknown name gives a JSON null instead of an exception, so a comparison with it fails and can
// still print the name.
json Asset(const std::string& name) {
  auto text = content::Asset(name);
  if (!text) return nullptr;
  return json::parse(text->begin(), text->end());
}

// Plot ids are the default text of the float coordinates; whole-number coordinates print bare.
std::string PlotId(const json& plot) {
  // The cast drops any fraction, so x 12 and z -4 give "12/-4" but 12.5 would also give 12. Plots
  // therefore need whole coordinates to keep their ids apart.
  auto text = [](float v) { return std::to_string(static_cast<long>(v)); };
  return text(plot.at("x").get<float>()) + "/" + text(plot.at("z").get<float>());
}

// Same x or same z, and one plot size apart: diagonal plots are not neighbours.
bool Touching(const json& a, const json& b, float size) {
  // With a size of 10, the plot at 0/0 touches 10/0 and 0/10, but neither 10/10, where both
  // coordinates differ, nor 20/0, which is two sizes away. A plot does not touch itself, since its
  // distance is 0.
  float ax = a.at("x"), az = a.at("z"), bx = b.at("x"), bz = b.at("z");
  return (ax == bx && std::abs(az - bz) == size) || (az == bz && std::abs(ax - bx) == size);
}

class CatalogueTest : public ::testing::Test {
 protected:
  // Parsed anew for every test, independently of the catalogues, so it can serve as the reference
  // they are measured against.
  json layout = Asset("IslandLayout");
  json tuning = Asset("Tuning");
  // Returns a reference into `layout`, not a copy, so the address of a plot identifies it across
  // nested loops.
  const json& plots() const { return layout.at("plots"); }
};

TEST_F(CatalogueTest, SlimeIdsEqualListPositionsAndCoverEveryKind) {
  const auto& slimes = SlimeData::Instance().slimeInfos;
  // Stops the test on a wrong count, since the ids 11 to 14 are used as indexes further down.
  ASSERT_EQ(slimes.size(), 16u);
  for (std::size_t i = 0; i < slimes.size(); ++i) {
    // Code can look a kind up by its id as an index, as the loop below does, only while id and
    // position agree.
    EXPECT_EQ(slimes[i].sId, static_cast<int>(i)) << slimes[i].sname;
    EXPECT_FALSE(slimes[i].sname.empty());
    EXPECT_EQ(slimes[i].color.size(), 7u) << slimes[i].sname;
    EXPECT_FALSE(slimes[i].isHatched) << "a new game has hatched nothing";
  }
  // Event kinds trade for bricks: their price is a whole brick count of 1 to 3.
  for (int id = 11; id <= 14; ++id) {
    float price = slimes[id].price;
    EXPECT_GE(price, 1.f);
    EXPECT_LE(price, 3.f);
    // Going to int and back drops a fraction: 2.5 would come back as 2 and fail.
    EXPECT_EQ(price, static_cast<float>(static_cast<int>(price)));
  }
}

TEST_F(CatalogueTest, EveryLayoutPlotHasExactlyOneLandRecordWithItsPositionId) {
  std::map<std::string, const LandInfo*> records;
  for (const auto& land : LandData::Instance().landInfos) {
    // emplace leaves an existing entry alone and returns false, which exposes a second record with
    // the same id.
    EXPECT_TRUE(records.emplace(land.landIndex.id, &land).second) << "duplicate " << land.landIndex.id;
  }
  std::set<std::string> layoutIds;
  for (const auto& plot : plots()) {
    std::string id = PlotId(plot);
    // The id is also written out in the layout; it has to be the one the coordinates give.
    EXPECT_EQ(plot.at("id").get<std::string>(), id);
    EXPECT_TRUE(layoutIds.insert(id).second) << "two plots at " << id;
    auto it = records.find(id);
    // Must stop the test here, because the iterator is dereferenced next.
    ASSERT_NE(it, records.end()) << "no land record for plot " << id;
    const LandIndex& index = it->second->landIndex;
    EXPECT_EQ(index.basePrice, plot.at("basePrice").get<float>()) << id;
    // In the authored data nothing has been paid off yet, so the current price and rock start at
    // their base.
    EXPECT_EQ(index.currentPrice, index.basePrice) << id;
    EXPECT_EQ(index.baseRock, plot.at("baseRock").get<int>()) << id;
    EXPECT_EQ(index.currentRock, index.baseRock) << id;
  }
  // The loop above finds plots without a record; this one finds records without a plot. Together
  // they make the match one to one.
  for (const auto& [id, land] : records) EXPECT_TRUE(layoutIds.count(id)) << "record without plot " << id;
}

TEST_F(CatalogueTest, LandNeighboursAreTheTouchingPlotsInLayoutOrder) {
  float size = layout.at("plotSize");
  std::map<std::string, const LandInfo*> records;
  for (const auto& land : LandData::Instance().landInfos) records[land.landIndex.id] = &land;
  std::map<std::string, LandIndex> own;
  // Each plot's own price record by id, to hold the copies in its neighbours' lists against.
  for (const auto& [id, land] : records) own[id] = land->landIndex;

  for (const auto& plot : plots()) {
    std::vector<std::string> expected;
    // Walking the layout in its own order makes `expected` ordered too, so the comparison of the
    // vectors below also checks the sequence of the neighbours.
    for (const auto& other : plots())
      if (&other != &plot && Touching(plot, other, size)) expected.push_back(PlotId(other));
    const LandInfo* land = records.at(PlotId(plot));
    std::vector<std::string> actual;
    for (const auto& near : land->nearLandIndexs) {
      // The id is stored before the prices are looked at; a neighbour id without a land record
      // makes the lookup below throw, which fails the test.
      actual.push_back(near.id);
      // A neighbour entry is a copy of that plot's own price record.
      const LandIndex& theirs = own.at(near.id);
      EXPECT_EQ(near.basePrice, theirs.basePrice);
      EXPECT_EQ(near.baseRock, theirs.baseRock);
    }
    EXPECT_EQ(actual, expected) << "neighbours of " << PlotId(plot);
    EXPECT_FALSE(expected.empty()) << PlotId(plot) << " is cut off from the island";
  }
}

TEST_F(CatalogueTest, CorralRecordsMatchTheCorralsOfTheLayout) {
  std::set<std::string> landIds;
  for (const auto& land : LandData::Instance().landInfos) landIds.insert(land.landIndex.id);
  std::map<std::string, int> layoutCorrals;
  // Maps a plot id to the slime type of its corral; plots without a `farm` are skipped.
  for (const auto& plot : plots())
    if (plot.contains("farm")) layoutCorrals[PlotId(plot)] = plot.at("farm").at("slimeType");

  const auto& farms = FarmData::Instance().farmInfos;
  std::set<std::string> seen;
  for (const auto& farm : farms) {
    EXPECT_TRUE(landIds.count(farm.farmId)) << farm.farmId << " is not a land id";
    EXPECT_TRUE(seen.insert(farm.farmId).second) << "two corrals on " << farm.farmId;
    // Has to hold before the lookup in the next line, which would throw for a missing id.
    ASSERT_TRUE(layoutCorrals.count(farm.farmId)) << farm.farmId << " has no corral in the layout";
    EXPECT_EQ(farm.slimeType, layoutCorrals.at(farm.farmId));
    // The type is held below the size of the slime list, where ids equal positions, so it can name
    // an existing kind.
    EXPECT_LT(farm.slimeType, static_cast<int>(SlimeData::Instance().slimeInfos.size()));
    EXPECT_EQ(farm.farmState, 0) << "new corrals wait for their first hatch";
    EXPECT_EQ(farm.slime4Count + farm.plortCount + farm.rerollCount, 0);
  }
  // Every corral seen is distinct and known to the layout, so equal counts mean that the layout
  // has no corral without a record.
  EXPECT_EQ(seen.size(), layoutCorrals.size());
}

TEST_F(CatalogueTest, RerollLadderPairsEveryKindWithAChance) {
  const auto& farm = FarmData::Instance();
  ASSERT_EQ(farm.farmSlimes.size(), 5u);
  // The two lists are parallel: the chance at position i goes with the kind at position i, so
  // adding to one means adding to the other.
  ASSERT_EQ(farm.percentSucess.size(), farm.farmSlimes.size());
  // Chances are percentages and both ends are allowed; the default ladder checked in
  // CatalogueParsing ends with 0.
  for (float chance : farm.percentSucess) EXPECT_TRUE(chance >= 0 && chance <= 100);
}

TEST_F(CatalogueTest, BarnsHaveThreeWorkerSlotsAndMatchTheLayout) {
  std::map<int, json> layoutBarns;
  // Barns are matched by `barnId`, not by plot id, so their order in the catalogue is free.
  for (const auto& plot : plots())
    if (plot.contains("barn")) layoutBarns[plot.at("barn").at("barnId")] = plot.at("barn");
  const auto& barns = BarnData::Instance().barnInfos;
  ASSERT_GE(barns.size(), 2u);
  EXPECT_EQ(barns.size(), layoutBarns.size());
  for (const auto& barn : barns) {
    // Adds the barn's number to every failure in this round, as the checks below do not name it
    // themselves.
    SCOPED_TRACE("barn " + std::to_string(barn.barnID));
    ASSERT_TRUE(layoutBarns.count(barn.barnID));
    const json& source = layoutBarns.at(barn.barnID);
    EXPECT_EQ(source.at("slimeInfos").size(), 3u);
    // Six parallel lists with one entry per worker slot; a shorter one would leave a slot without
    // its price, capacity or level.
    for (const auto* slots : {&barn.baseWorkerPrice, &barn.workerPricePerLevel, &barn.baseSlimeCapacitys,
                              &barn.plortInBarn, &barn.levelWorker, &barn.plortInWorker})
      EXPECT_EQ(slots->size(), 3u);
    EXPECT_EQ(barn.barnLevel, 1);
    EXPECT_EQ(barn.baseBarnPrice, source.at("baseBarnPrice").get<int>());
    EXPECT_EQ(barn.barnPricePerLevel, source.at("barnPricePerLevel").get<int>());
    EXPECT_EQ(barn.baseWorkerPrice, source.at("baseWorkerPrice").get<std::vector<int>>());
    EXPECT_EQ(barn.workerPricePerLevel, source.at("workerPricePerLevel").get<std::vector<int>>());
    EXPECT_EQ(barn.baseSlimeCapacitys, source.at("baseSlimeCapacitys").get<std::vector<int>>());
  }
}

// The scenes place these from the layout; a missing one would leave a Part without its building.
TEST_F(CatalogueTest, IslandCarriesEveryBuildingOnce) {
  std::map<std::string, int> count;
  for (const auto& plot : plots()) {
    std::set<std::string> tags;  // a fish-shop plot names its building twice
    for (const char* key : {"building", "miniGameSlime", "specialLand"})
      if (plot.contains(key)) tags.insert(plot.at(key).get<std::string>());
    // The set has removed repeats within a plot, so a count above 1 means that two different plots
    // carry the building.
    for (const auto& tag : tags) ++count[tag];
    if (plot.contains("shop")) ++count["market"];
    if (plot.contains("barn")) ++count["barn"];
    // Turns the index into a name, so 0 is counted as "tutorial0" and can be checked in the same
    // list as the buildings.
    if (plot.contains("tutorialLandIndex")) ++count["tutorial" + std::to_string(plot.at("tutorialLandIndex").get<int>())];
  }
  // Looking up a name that was not met creates it with 0, so a missing building fails with its
  // name just as a doubled one does.
  for (const char* once : {"ToolShop", "BrickShop", "FishShop", "StatueSite", "Portal", "ChristmasTree", "RockSlime",
                           "FireflySlime", "BunnySlime", "Shop1", "Shop2", "Barn1", "Barn2", "UpgradeHouse",
                           "tutorial0", "tutorial1", "tutorial2"})
    EXPECT_EQ(count[once], 1) << once;
  // Shops and barns are counted by their data block here, apart from the building names such as
  // "Shop1" above, and may grow in number.
  EXPECT_GE(count["market"], 2);
  EXPECT_GE(count["barn"], 2);
  EXPECT_TRUE(layout.at("world").contains("bridge"));
  EXPECT_EQ(layout.at("world").at("bridge").at("flockKinds").size(), 6u);
}

TEST_F(CatalogueTest, StartPlotIsOpenAndTheFirstPlotIsAffordable) {
  int open = 0;
  for (const auto& plot : plots()) {
    // A plot is open from the start only if it costs neither coins nor rock.
    if (plot.at("basePrice").get<float>() == 0 && plot.at("baseRock").get<int>() == 0) {
      ++open;
      // Reading `farm` with at() throws for an open plot without a corral, which fails the test as
      // well.
      EXPECT_TRUE(plot.at("farm").value("isFirstFarm", false)) << "the start plot holds the first corral";
    }
    // The default of -1 keeps plots without a tutorial index from passing for the first one.
    if (plot.value("tutorialLandIndex", -1) == 0) {
      // Strictly less: the starting coins must exceed the price, not just match it.
      EXPECT_LT(plot.at("basePrice").get<float>(), tuning.at("GameManager").at("playerCoin").get<float>());
    }
  }
  EXPECT_EQ(open, 1);
}

TEST_F(CatalogueTest, LevelTableHasTwentyStrictlyRisingThresholds) {
  const json& gm = tuning.at("GameManager");
  auto levels = gm.at("coinRequireToUpLevel").get<std::vector<float>>();
  ASSERT_GE(levels.size(), 20u);
  // Starts at 1 because each entry is compared with the one before it. Equal neighbours fail too:
  // after 100 the next threshold has to be more than 100.
  for (std::size_t i = 1; i < levels.size(); ++i) EXPECT_LT(levels[i - 1], levels[i]) << "entry " << i;
  EXPECT_GE(gm.at("playerLevel").get<int>(), 1);
  EXPECT_GE(gm.at("nextRerollGems").get<int>(), 1);
}

TEST_F(CatalogueTest, RetentionCataloguesHoldWhatTheirScreensNeed) {
  const auto& missions = MissionData::Instance();
  ASSERT_EQ(missions.missionInfos.size(), 6u);
  EXPECT_GT(missions.daysCycle, 0);
  // As with the slimes, a mission's id must be its position in the list.
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(missions.missionInfos[i].missionId, static_cast<int>(i));

  const auto& outfits = OutfitData::Instance().outfitInfos;
  ASSERT_GE(outfits.size(), 3u);  // 0 is worn by default, 1 and 2 come from the login ladder
  EXPECT_TRUE(outfits[0].isBought);
  // at() throws when the list is empty, so this also demands at least one gun.
  EXPECT_TRUE(GunData::Instance().gunInfos.at(0).isBought);

  const auto& avatars = AvatarData::Instance().avatarInfos;
  ASSERT_GE(avatars.size(), 8u);
  for (std::size_t i = 0; i < avatars.size(); ++i) EXPECT_EQ(avatars[i].id, static_cast<int>(i));

  const auto& rungs = RewardData::Instance().rewardInfos;
  ASSERT_GE(rungs.size(), 7u);
  std::set<RewardType> types;
  for (const auto& r : rungs) types.insert(r.rewardType);
  // The set keeps each type once, so the rungs between them must use exactly four different types,
  // however many rungs there are.
  EXPECT_EQ(types.size(), 4u);
  // At least one reward has to lie beyond the first day; a rung that leaves out its day is read as
  // day 1.
  EXPECT_TRUE(std::any_of(rungs.begin(), rungs.end(), [](const RewardInfo& r) { return r.day >= 2; }));
}

TEST_F(CatalogueTest, RankingBandsCoverEveryBoardPlaceOnce) {
  const auto& bands = LeaderboardRewardsData::Instance().rewardInfos;
  ASSERT_EQ(bands.size(), 4u);
  for (int place = 0; place < 7; ++place) {
    int hits = 0;
    // Both ends of a band belong to it. Bands 0..0 and 0..2 would give place 0 two hits, and a gap
    // between bands gives none, so exactly one hit rules out both.
    for (const auto& b : bands) hits += (b.minRanking <= place && place <= b.maxRanking);
    EXPECT_EQ(hits, 1) << "zero-based place " << place;
  }
}

TEST_F(CatalogueTest, EggTablesDrawEveryEventKindWithUsableWeights) {
  // The event's own list in the tuning sets the expected length, so a kind added there needs an
  // entry in all three tables.
  std::size_t kinds = tuning.at("SlimeBossEvent").at("slimeInfos").size();
  for (auto index : {EggDropDataIndex::SlimeInvasion, EggDropDataIndex::Christmas, EggDropDataIndex::ChristmasBuffed}) {
    const auto& table = EggDropData::Instance(index);
    SCOPED_TRACE(EggDropData::AssetName(index));
    EXPECT_EQ(table.eggInfos.size(), kinds);
    float sum = 0;
    for (const auto& egg : table.eggInfos) sum += egg.dropRateFromBossKill;
    // Weights of 0.2 and 0.3 add up to 0.5, which would leave no range to draw from, since it
    // starts at 1. The weights need not add up to 100.
    EXPECT_GE(sum, 1.f);  // the draw is in [1, sum]
  }
}

TEST_F(CatalogueTest, AWorldsUsersShareOneCatalogueAnotherWorldHasItsOwnAndReloadRestoresTheAsset) {
  // Becomes the current world, so the changes below land in its catalogues.
  eng::World first;
  FarmData& a = FarmData::Instance();
  FarmData& b = FarmData::Instance();
  ASSERT_EQ(&a, &b);
  // Written through one reference and read through the other, to show that no user gets a private
  // copy.
  a.farmInfos.at(0).farmState = 5;
  LandData::Instance().landInfos.at(0).landIndex.currentPrice = 1;
  EXPECT_EQ(b.farmInfos.at(0).farmState, 5);
  EXPECT_EQ(LandData::Instance().landInfos.at(0).landIndex.currentPrice, 1);
  {
    // The inner block bounds this world's life: leaving it has to make the first world current
    // again.
    eng::World second;  // current while it lives
    // Different addresses prove separate objects; the values below prove that the changes did not
    // carry over.
    EXPECT_NE(&FarmData::Instance(), &a);
    EXPECT_EQ(FarmData::Instance().farmInfos.at(0).farmState, 0) << "a new world reads the asset";
    EXPECT_NE(LandData::Instance().landInfos.at(0).landIndex.currentPrice, 1);
  }
  ASSERT_EQ(&FarmData::Instance(), &a) << "the first world is current again, with its own";
  // The altered value must survive the second world's coming and going.
  EXPECT_EQ(a.farmInfos.at(0).farmState, 5);

  FarmData::Reload();
  // Reload refills the object in place. If it made a new one, references such as `a` and `b` that
  // users keep would be left behind.
  EXPECT_EQ(&FarmData::Instance(), &a) << "reload keeps the object users hold";
  EXPECT_EQ(a.farmInfos.at(0).farmState, 0);
}

// The designers' tool writes catalogues back with ToJson: what it writes must be the asset.
TEST_F(CatalogueTest, ToJsonWritesBackTheAuthoredAsset) {
  // Each name is also the asset's name, since it is used to load the text to compare with; a new
  // catalogue is covered by adding its pair here.
  std::vector<std::pair<std::string, json>> written{
      {"SlimeData", SlimeData::Instance().ToJson()},
      {"LandData", LandData::Instance().ToJson()},
      {"FarmData", FarmData::Instance().ToJson()},
      {"BarnData", BarnData::Instance().ToJson()},
      {"MissionData", MissionData::Instance().ToJson()},
      {"OutfitData", OutfitData::Instance().ToJson()},
      {"GunData", GunData::Instance().ToJson()},
      {"AvatarData", AvatarData::Instance().ToJson()},
      {"RewardData", RewardData::Instance().ToJson()},
      {"LeaderboardRewardsData", LeaderboardRewardsData::Instance().ToJson()},
      {"EggDropData_SlimeInvasion", EggDropData::Instance(EggDropDataIndex::SlimeInvasion).ToJson()},
      {"EggDropData_Christmas", EggDropData::Instance(EggDropDataIndex::Christmas).ToJson()},
      {"EggDropData_ChristmasBuffed", EggDropData::Instance(EggDropDataIndex::ChristmasBuffed).ToJson()},
  };
  // JSON objects compare by content, so the order of keys in the asset does not matter, but a
  // field that is dropped or added does.
  for (const auto& [name, j] : written) EXPECT_EQ(j, Asset(name)) << name;
}

TEST(CatalogueParsing, MissingFieldsKeepDefaultsAndNullTextReadsEmpty) {
  // Only the id is given, so all other values checked here come from the defaults, those of the
  // list and those of the record.
  auto farm = FarmData::FromJson(json::parse(R"({"farmInfos": [{"farmId": "0/0"}]})"));
  EXPECT_EQ(farm.farmSlimes, (std::vector<int>{0, 1, 2, 5, 6}));
  EXPECT_EQ(farm.percentSucess, (std::vector<float>{60, 30, 20, 10, 0}));
  ASSERT_EQ(farm.farmInfos.size(), 1u);
  EXPECT_EQ(farm.farmInfos[0].slimeType, 0);

  // Three cases in one record: a proper number is taken, a null text becomes empty and text in
  // place of a number is ignored, all without an exception.
  auto slimes = SlimeData::FromJson(json::parse(R"({"slimeInfos": [{"sId": 2, "sname": null, "price": "x"}]})"));
  ASSERT_EQ(slimes.slimeInfos.size(), 1u);
  EXPECT_EQ(slimes.slimeInfos[0].sId, 2);
  EXPECT_EQ(slimes.slimeInfos[0].sname, "");
  EXPECT_EQ(slimes.slimeInfos[0].price, 0.f) << "a wrongly typed value keeps the default";

  // The type is stored as a number in the asset, and 2 stands for Costume; renumbering the enum
  // would change the meaning of authored rewards.
  auto rewards = RewardData::FromJson(json::parse(R"({"rewardInfos": [{"rewardType": 2}]})"));
  EXPECT_EQ(rewards.rewardInfos.at(0).rewardType, RewardType::Costume);
  EXPECT_EQ(rewards.rewardInfos.at(0).day, 1);

  // A null document, which is what Asset gives for an unknown name, reads as an empty catalogue.
  EXPECT_TRUE(MissionData::FromJson(nullptr).missionInfos.empty());
}

}  // namespace
