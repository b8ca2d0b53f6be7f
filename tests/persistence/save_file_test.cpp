/*
 * Tests the save record at two levels. One group works on a bare SaveData and checks its text:
 * member names, number and string forms, and what the reader makes of incomplete or broken input.
 * The other boots a game on in-memory storage and follows state from the manager and catalogues
 * through PopulateSaveData and ToJson to the file, then back through LoadFromJson and
 * LoadFromSaveData. Catalogues are reached through Instance() and storage outlives a Boot(), so
 * the tests set or clear whatever their checks depend on, and drain the log before looking for new
 * lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/persistence/SaveData.h"
#include "tests/persistence/save_fixture.h"

using nlohmann::json;

namespace {

// Each test starts after one completed boot on a fresh install: the first-run flag is already set
// and no save file exists. Any further Boot() in a test therefore counts as a later run and looks
// for the file.
struct SaveFixture : SaveWorld {
  void SetUp() override {
    SaveWorld::SetUp();
    Boot();
  }
  // Applies a save given as JSON text.
  void Apply(const std::string& text) {
    // Goes from text to running game without touching storage or preferences, so nothing is set
    // aside and no first-run step runs.
    SaveData d;
    std::vector<std::string> problems;
    // A failed ASSERT leaves only this helper; the calling test carries on with its own checks.
    ASSERT_TRUE(d.LoadFromJson(text, &problems));
    ASSERT_TRUE(problems.empty()) << problems.front();
    sm->LoadFromSaveData(d);
  }
  // The file as the game would write it now.
  json Written() {
    // Built from the live game, not from disk, so it can be compared before and after a reload.
    // Parsing into plain json sorts the keys, so such comparisons ignore member order.
    SaveData d;
    sm->PopulateSaveData(d);
    return json::parse(d.ToJson());
  }
};

TEST(SaveDataFormat, MembersAreWrittenByNameInTheirOrder) {
  SaveData d;
  // Each list needs one element, because the key checks below read element 0.
  d.slimeDataStruct.push_back({3, true});
  d.landDataStruct.push_back({"10/20", 0.1f, 2});
  d.farmDataStruct.push_back({"10/20", 1, 2, 3, 4, 5});
  d.barnDataStruct.push_back({1, 2, {1}, {2}, {3}});
  d.missionDataStruct.push_back({4, "", 5, true});
  d.outfitDataStruct.push_back({0, true});
  d.gunDataStruct.push_back({1, false});
  // The document keeps insertion order. Copied into plain json, its keys would come out sorted and
  // the order check would mean nothing.
  auto j = d.ToJsonValue();
  std::vector<std::string> names;
  for (auto& [k, v] : j.items()) names.push_back(k);
  // The spellings are part of the file format. The reader skips unknown members and gives missing
  // ones their starting value without reporting either, so a renamed member would silently drop
  // that value from existing saves.
  EXPECT_EQ(names, (std::vector<std::string>{"playerLevel",
                                             "playerCoin",
                                             "playerAllCoin",
                                             "rockCount",
                                             "brickCount",
                                             "brickCountDuringEvent",
                                             "toolLevel",
                                             "earnCoinLevel",
                                             "spentCoinLevel",
                                             "earnRockLevel",
                                             "spentRockLevel",
                                             "playerAllRock",
                                             "slimeKingBuilded",
                                             "christmasTreeBuilded",
                                             "currentTicketInDay",
                                             "lastDayGetTicket",
                                             "eventStartTime",
                                             "tutorialState",
                                             "isLoginRewardOnCooldown",
                                             "currentReward",
                                             "lastDayGetLoginReward",
                                             "plortCount",
                                             "eggCount",
                                             "slimeDataStruct",
                                             "landDataStruct",
                                             "farmDataStruct",
                                             "barnDataStruct",
                                             "missionDataStruct",
                                             "outfitDataStruct",
                                             "gunDataStruct"}));
  // Puts a space after each key, the last included, which is why the expected strings end in one.
  auto keys = [](const nlohmann::ordered_json& e) {
    std::string s;
    for (auto& [k, v] : e.items()) s += k + " ";
    return s;
  };
  // The file says isHached while the catalogue field is isHatched; the file's spelling is the one
  // to keep.
  EXPECT_EQ(keys(j["slimeDataStruct"][0]), "slimeId isHached ");
  EXPECT_EQ(keys(j["landDataStruct"][0]), "landId currentPrice currentRock ");
  EXPECT_EQ(keys(j["farmDataStruct"][0]), "farmId slimeType farmState slime4Count plortCount rerollCount ");
  EXPECT_EQ(keys(j["barnDataStruct"][0]), "barnID barnLevel plortInBarn levelWorker plortInWorker ");
  EXPECT_EQ(keys(j["missionDataStruct"][0]), "missionId lastMission count isTake ");
  EXPECT_EQ(keys(j["outfitDataStruct"][0]), "outfitId isBought ");
  EXPECT_EQ(keys(j["gunDataStruct"][0]), "gunId isBought ");
  // Empty texts are empty strings, floats their shortest form, inventories 16 entries.
  EXPECT_EQ(j["lastDayGetTicket"], "");
  EXPECT_EQ(j["missionDataStruct"][0]["lastMission"], "");
  // Searched in the text because the parsed value would hide the form. 0.1f widened to double
  // prints as 0.10000000149011612; the comma in the pattern makes sure the number ends right after
  // 0.1.
  EXPECT_NE(d.ToJson().find("\"currentPrice\":0.1,"), std::string::npos);
  EXPECT_EQ(j["plortCount"].size(), 16u);
}

// The text written straight is the document's own dump, and every float reads back as itself.
TEST(SaveDataFormat, TextWrittenStraightIsTheDocumentsDump) {
  // Both zeros, 16777216 (2^24, past which floats skip whole numbers), magnitudes that call for an
  // exponent, the largest float, the smallest normal one and the smallest subnormal one.
  const std::vector<float> floats = {0.f, -0.f, 0.1f, 1.f / 3, 30.f, 4321.5f, 1e-4f, 1.5e-5f, 99999.99f,
                                     16777216.f, 1e7f, 1e15f, 1e16f, 3.4028235e38f, 1.17549435e-38f,
                                     1e-45f, -123.456f, 2.5e-3f};
  // Covers the escapes JSON demands (quote, backslash, control characters), UTF-8 characters of
  // two, three and four bytes, and 0x7f, which JSON allows unescaped.
  const std::vector<std::string> texts = {"", "2026-12-23", "quote \" and \\ back", "line\nbreak\ttab\x01\x1f",
                                          "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\xb8", "\x7f"};
  for (float f : floats)
    for (const auto& t : texts) {
      // A fresh record for each pair puts the float and the text both in top-level members and
      // inside list elements, since the two may be written by different code.
      SaveData d;
      d.game.playerCoin = f;
      d.game.playerAllCoin = -f;
      d.game.playerRock = INT32_MAX;
      // INT32_MIN has no positive counterpart in 32 bits, so a writer that negates before printing
      // digits would overflow here.
      d.game.playerBrick = INT32_MIN;
      d.game.lastDayGetTicket = t;
      d.game.plortCount[15] = 7;
      d.landDataStruct.push_back({t, f, -1});
      // An empty list, one of two and one of a single entry exercise the brackets and the commas
      // between entries.
      d.barnDataStruct.push_back({1, 2, {}, {2, 3}, {INT32_MIN}});
      d.missionDataStruct.push_back({4, t, 5, true});
      ASSERT_EQ(d.ToJson(), d.ToJsonValue().dump()) << f << " " << t;
    }
  // The fixed seed makes a failing value come up again on the next run.
  std::mt19937 rng(7);
  std::uniform_int_distribution<uint32_t> bits;
  for (int i = 0; i < 20000; ++i) {
    uint32_t b = bits(rng);
    float f;
    // Random bits rather than a random number: this reaches all exponents, subnormals included,
    // where a uniform range would yield almost only large values.
    std::memcpy(&f, &b, sizeof f);
    // NaN and the infinities have no JSON number.
    if (!std::isfinite(f)) continue;
    std::string out;
    fields::AppendFloat(out, f);
    // The text writer and the document value are separate paths, and both must give back the same
    // float. FloatJson is read as a double and narrowed, as a reader of the file would do.
    ASSERT_EQ(std::strtof(out.c_str(), nullptr), f) << out;
    ASSERT_EQ(static_cast<float>(fields::FloatJson(f).get<double>()), f) << out;
  }
  // Bytes that are not UTF-8 are written as U+FFFD, so the file still reads.
  SaveData d;
  // Traced byte by byte: ff can start no character and gives one U+FFFD; c3 wants a continuation
  // byte but meets '(', so it gives one and '(' survives; ed a0 80 would encode a surrogate, which
  // UTF-8 forbids, and gives three. That makes five replacements between 'a' and 'z'.
  d.game.eventStartTime = "a\xff\xc3(\xed\xa0\x80z";
  // With exceptions off, a parse failure returns a discarded value that the next line can test.
  auto j = json::parse(d.ToJson(), nullptr, false);
  ASSERT_FALSE(j.is_discarded());
  EXPECT_EQ(j["eventStartTime"], "a\xef\xbf\xbd\xef\xbf\xbd(\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbdz");
}

TEST(SaveDataFormat, MissingMembersKeepStartingValuesAndNullTextReadsEmpty) {
  SaveData d;
  std::vector<std::string> problems;
  // A null text, an unknown member and all the absent members count as normal input, so none of
  // them is listed as a problem.
  ASSERT_TRUE(d.LoadFromJson(R"({"rockCount":7,"lastDayGetTicket":null,"unknownMember":[1]})", &problems));
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(d.game.playerRock, 7);
  EXPECT_EQ(d.game.lastDayGetTicket, "");
  // The starting level is 1, so a missing level must not read as zero.
  EXPECT_EQ(d.game.playerLevel, 1);
  EXPECT_EQ(d.game.plortCount, (std::array<int32_t, 16>{}));
  EXPECT_TRUE(d.landDataStruct.empty());
}

TEST(SaveDataFormat, TextThatIsNotASaveLeavesTheRecordUntouched) {
  // Three groups: text that is empty or breaks off, valid JSON that is no object, and bytes that
  // are not UTF-8. The reader must return false for all of them, and give a reason.
  const std::vector<std::string> bad = {"", "{", "[1,2]", "\"text\"", "null", "{\"rockCount\":5", "\xff\xfe{}"};
  for (const auto& text : bad) {
    SaveData d;
    d.game.playerRock = 42;
    std::vector<std::string> problems;
    EXPECT_FALSE(d.LoadFromJson(text, &problems)) << text;
    EXPECT_FALSE(problems.empty()) << text;
    // The sharp case is {"rockCount":5, which breaks off after a complete member: playerRock must
    // still be 42, not 5, so nothing may be stored before the whole text has parsed.
    EXPECT_EQ(d.game.playerRock, 42) << text;
  }
}

TEST_F(SaveFixture, RoundTripKeepsEveryField) {
  // Neighbouring numbers differ, so two members swapped in the writer or the reader show up. The
  // fractions used are exact in binary and compare equal after the trip.
  gm->playerLevel = 7;
  gm->playerCoin = 1234.5f;
  gm->playerAllCoin = 98765.25f;
  gm->playerRock = 11;
  gm->playerBrick = 12;
  gm->playerBrickDuringEvent = 13;
  gm->toolLevel = 3;
  gm->earnCoinLevel = 4;
  gm->spentCoinLevel = 2;
  gm->earnRockLevel = 5;
  gm->spentRockLevel = 1;
  gm->playerAllRock = 70;
  gm->slimeKingBuilded = true;
  gm->christmasTreeBuilded = true;
  gm->currentTicketInDay = 2;
  gm->lastDayGetTicket = "2026-12-23";
  gm->eventStartTime = "2026-12-20T00:00:00.0000000+01:00";
  gm->tutorialState = 9;
  gm->isLoginRewardOnCooldown = true;
  gm->currentReward = 3;
  gm->lastDayGetLoginReward = "2026-12-23T10:00:00.0000000+01:00";
  for (int i = 0; i < kSlimeKinds; ++i) {
    // Each kind gets its own number and the two arrays use different hundreds, so a shifted index
    // or exchanged arrays cannot pass. Kind 15 holds 115, which is looked up in the file below.
    gm->plortCount[i] = 100 + i;
    gm->eggCount[i] = 200 + i;
  }
  auto& slimes = game::SlimeData::Instance().slimeInfos;
  auto& lands = game::LandData::Instance().landInfos;
  auto& farms = game::FarmData::Instance().farmInfos;
  auto& barns = game::BarnData::Instance().barnInfos;
  auto& missions = game::MissionData::Instance().missionInfos;
  auto& outfits = game::OutfitData::Instance().outfitInfos;
  auto& guns = game::GunData::Instance().gunInfos;
  // Guards the fixed indexes used below: a smaller catalogue ends the test here instead of being
  // indexed past its end.
  ASSERT_TRUE(slimes.size() > 2 && lands.size() > 2 && farms.size() > 2 && !barns.empty() && missions.size() > 1 &&
              outfits.size() > 2 && guns.size() > 2);
  slimes[2].isHatched = true;
  lands[1].landIndex.currentPrice = 12.75f;
  lands[1].landIndex.currentRock = 3;
  // Replaces the whole entry but keeps its farmId, because the load finds an entry's record by
  // that id.
  farms[2] = {farms[2].farmId, 6, 2, 3, 14, 1};
  barns[0].barnLevel = 4;
  barns[0].plortInBarn = {5, 6, 7};
  barns[0].levelWorker = {1, 0, 2};
  barns[0].plortInWorker = {8, 0, 9};
  missions[1].lastMission = "2026-12-22T00:00:00.0000000+01:00";
  missions[1].count = 17;
  missions[1].isTake = true;
  outfits[2].isBought = true;
  guns[1].isBought = true;
  // Copies taken before the second run: one of the manager alone, one of the full record with the
  // catalogue lists.
  const json gameBefore = gm->ToJson();
  const json fileBefore = Written();

  sm->SaveJsonData();
  // Draining also clears the first run's lines, so the LoadComplete found later comes from the
  // second boot.
  EXPECT_TRUE(LogHas(eng::Log::Drain(), eng::LogLevel::Info, "Save Successful"));
  // Stored with the 16th kind for real.
  EXPECT_EQ(json::parse(File("SaveData.dat"))["plortCount"][15], 115);

  Boot();  // a second run: IsNotFirstOpen is set, so the file is read
  EXPECT_TRUE(sm->saveLoaded);
  EXPECT_TRUE(LogHas(eng::Log::Drain(), eng::LogLevel::Info, "LoadComplete"));
  EXPECT_EQ(gm->ToJson(), gameBefore);
  EXPECT_EQ(Written(), fileBefore);
  EXPECT_TRUE(game::SlimeData::Instance().slimeInfos[2].wasSet);
}

TEST_F(SaveFixture, ReconcileOfCataloguesWithTheSavedLists) {
  // Starts from a complete, valid file, so only the records changed below can make a difference.
  json file = Written();
  auto& lands = game::LandData::Instance().landInfos;
  auto& farms = game::FarmData::Instance().farmInfos;
  auto& barns = game::BarnData::Instance().barnInfos;

  // One land more than the catalogue knows: ignored. One corral and one barn missing.
  file["landDataStruct"].push_back({{"landId", "999/999"}, {"currentPrice", 1}, {"currentRock", 1}});
  file["landDataStruct"][0]["currentPrice"] = 5.5;
  // Saved lists follow catalogue order, so erasing record 1 takes away the one for farms[1]. The
  // id is kept to confirm later that the same entry is being looked at.
  const std::string goneFarm = farms[1].farmId;
  const int authoredType = farms[1].slimeType;
  file["farmDataStruct"].erase(1);
  const int goneBarn = barns[0].barnID;
  file["barnDataStruct"].erase(0);
  file["slimeDataStruct"].erase(0);
  file["missionDataStruct"].erase(0);

  // Runtime state that the missing records must not keep.
  farms[1].farmState = 2;
  farms[1].slime4Count = 3;
  farms[1].plortCount = 16;
  farms[1].rerollCount = 2;
  barns[0].barnLevel = 3;
  // Two entries on purpose: after the load the list must hold three zeros, so it has to be resized
  // and not merely cleared.
  barns[0].levelWorker = {1, 1};
  game::SlimeData::Instance().slimeInfos[0].isHatched = true;
  auto& m0 = game::MissionData::Instance().missionInfos[0];
  m0.count = 4;
  m0.isTake = true;
  m0.lastMission = "x";
  // This land does have a record, so the price in the file must win over the one in memory.
  lands[3].landIndex.currentPrice = 1;

  Apply(file.dump());
  // The file has one land more than the catalogue; had 999/999 been adopted, the sizes would be
  // equal.
  EXPECT_EQ(lands.size(), file["landDataStruct"].size() - 1);
  EXPECT_FLOAT_EQ(lands[0].landIndex.currentPrice, 5.5f);
  EXPECT_FLOAT_EQ(lands[3].landIndex.currentPrice, file["landDataStruct"][3]["currentPrice"].get<float>());

  ASSERT_EQ(farms[1].farmId, goneFarm);
  // The corral's kind belongs to the catalogue and stays, while its progress counters below return
  // to zero.
  EXPECT_EQ(farms[1].slimeType, authoredType);
  EXPECT_EQ(farms[1].farmState, 0);
  EXPECT_EQ(farms[1].slime4Count, 0);
  EXPECT_EQ(farms[1].plortCount, 0);
  EXPECT_EQ(farms[1].rerollCount, 0);

  ASSERT_EQ(barns[0].barnID, goneBarn);
  EXPECT_EQ(barns[0].barnLevel, 0);
  EXPECT_EQ(barns[0].plortInBarn, std::vector<int>(3, 0));
  EXPECT_EQ(barns[0].levelWorker, std::vector<int>(3, 0));
  EXPECT_EQ(barns[0].plortInWorker, std::vector<int>(3, 0));

  EXPECT_FALSE(game::SlimeData::Instance().slimeInfos[0].isHatched);
  EXPECT_EQ(m0.count, 0);
  EXPECT_FALSE(m0.isTake);
  EXPECT_EQ(m0.lastMission, "");
  // wasSet marks entries the load has dealt with, including the corral that had no record and was
  // reset.
  for (auto& f : farms) EXPECT_TRUE(f.wasSet);
}

// A land without a record falls back to its authored base values, not to zero as the corral and
// barn counters do.
TEST_F(SaveFixture, LandWithoutSavedRecordReturnsToBasePrices) {
  auto& land = game::LandData::Instance().landInfos[0].landIndex;
  land.currentPrice = land.basePrice / 2;
  land.currentRock = land.baseRock + 5;
  Apply(R"({"landDataStruct":[]})");
  EXPECT_FLOAT_EQ(land.currentPrice, land.basePrice);
  EXPECT_EQ(land.currentRock, land.baseRock);
}

TEST_F(SaveFixture, OwnedOutfitsAndGunsFollowTheSavedList) {
  struct Case {
    const char* name;
    json saved;  // outfit list, and the same shape for guns
    std::vector<int> owned;
  };
  // In the last case id 1 appears first as not bought and then as bought; the first element wins,
  // so it stays unowned. Id 0 is owned there just because the list is not empty, giving {0}.
  const std::vector<Case> cases = {
      {"empty list owns nothing, the default item included", json::array(), {}},
      {"any element makes id 0 owned", json::array({{{"id", 2}, {"isBought", true}}}), {0, 2}},
      {"id 0 owned even when saved as not bought", json::array({{{"id", 0}, {"isBought", false}}}), {0}},
      {"the first matching element decides",
       json::array({{{"id", 1}, {"isBought", false}}, {{"id", 1}, {"isBought", true}}}),
       {0}},
  };
  auto& outfits = game::OutfitData::Instance().outfitInfos;
  auto& guns = game::GunData::Instance().gunInfos;
  for (const auto& c : cases) {
    // Everything starts owned, so an item that ends up unowned must have been cleared by the load.
    for (auto& o : outfits) o.isBought = true;
    for (auto& g : guns) g.isBought = true;
    json file = json::object();
    // Set explicitly so that the empty case writes [] to the file; without this the member would
    // be absent, which is a different input.
    file["outfitDataStruct"] = json::array();
    file["gunDataStruct"] = json::array();
    for (auto& e : c.saved) {
      file["outfitDataStruct"].push_back({{"outfitId", e["id"]}, {"isBought", e["isBought"]}});
      file["gunDataStruct"].push_back({{"gunId", e["id"]}, {"isBought", e["isBought"]}});
    }
    Apply(file.dump());
    for (auto& o : outfits) {
      // Compares ids, not positions in the catalogue.
      bool expected = std::count(c.owned.begin(), c.owned.end(), o.oId) > 0;
      EXPECT_EQ(o.isBought, expected) << c.name << ": outfit " << o.oId;
    }
    for (auto& g : guns) {
      bool expected = std::count(c.owned.begin(), c.owned.end(), g.gId) > 0;
      EXPECT_EQ(g.isBought, expected) << c.name << ": gun " << g.gId;
    }
  }
}

TEST_F(SaveFixture, ShortInventoryArraysFillTheRestWithZero) {
  // Nines make leftovers visible: ten saved values fill entries 0 to 9, and entries 10 to 15 must
  // become 0 instead of staying 9. An empty list clears all of them.
  gm->plortCount.fill(9);
  gm->eggCount.fill(9);
  Apply(R"({"plortCount":[1,2,3,4,5,6,7,8,9,10],"eggCount":[]})");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(gm->plortCount[i], i + 1);
  for (int i = 10; i < kSlimeKinds; ++i) EXPECT_EQ(gm->plortCount[i], 0) << i;
  for (int i = 0; i < kSlimeKinds; ++i) EXPECT_EQ(gm->eggCount[i], 0) << i;
}

TEST_F(SaveFixture, FirstRunWritesTheStartKeysAndStartsWithThePurse) {
  // The fixture's first boot was the first run of a fresh install.
  EXPECT_TRUE(sm->firstRun);
  EXPECT_FALSE(sm->saveLoaded);
  // The flag is set by the first run itself, before any save exists, so a player who quits early
  // still counts as a returning one.
  EXPECT_EQ(eng::Preferences::GetInt("IsNotFirstOpen"), 1);
  EXPECT_EQ(eng::Preferences::GetInt("Music"), 1);
  EXPECT_EQ(eng::Preferences::GetInt("Sfx"), 1);
  EXPECT_FLOAT_EQ(gm->playerCoin, 30);
  // The first run writes preferences only; the save file appears with the first save.
  EXPECT_FALSE(storage->Exists("SaveData.dat"));
  // Having no save is normal on a first run, so it must not be logged as a failure.
  EXPECT_FALSE(LogHas(eng::Log::Drain(), eng::LogLevel::Error, "Failed to read"));

  // A fresh install reads Music as 0 until the first-run step has run.
  eng::Preferences::SetBackend(std::make_shared<eng::MemoryPreferences>());
  EXPECT_EQ(eng::Preferences::GetInt("Music"), 0);
}

TEST_F(SaveFixture, MissingFileAfterAnEarlierRunIsLoggedAndPlayStartsFresh) {
  Boot();  // not the first run any more, and no file was ever written
  // The flag tells two kinds of missing file apart: without it this is a new install, with it a
  // game that should have been there, hence the Error line below.
  EXPECT_FALSE(sm->firstRun);
  EXPECT_FALSE(sm->saveLoaded);
  EXPECT_TRUE(
      LogHas(eng::Log::Drain(), eng::LogLevel::Error, "Failed to read to memory://SaveData.dat with exception"));
  EXPECT_FLOAT_EQ(gm->playerCoin, 30);
}

TEST_F(SaveFixture, UnreadableSaveIsSetAsideNumberedNeverReplacingAnOlderOne) {
  PutFile("SaveData.dat.bad", "an older bad save");
  // The plain .bad name is taken by the older file, so the three turns get .1, .2 and .3.
  int n = 0;
  // One text that breaks off and two that are valid JSON but no object: nothing can be recovered
  // from them, unlike a save with a single bad value.
  for (const std::string bad : {"{\"playerLevel\":", "[1,2,3]", "\"many\""}) {
    const std::string aside = "SaveData.dat.bad." + std::to_string(++n);
    PutFile("SaveData.dat", bad);
    Boot();
    auto log = eng::Log::Drain();
    EXPECT_TRUE(sm->saveSetAside) << bad;
    EXPECT_EQ(sm->setAsideAs, aside) << bad;
    EXPECT_FALSE(sm->saveLoaded) << bad;
    EXPECT_TRUE(LogHas(log, eng::LogLevel::Error, aside)) << bad;
    // The file is moved, not copied. A save that could be mended stays in place until the next
    // write, but this one has no game to fall back on.
    EXPECT_FALSE(storage->Exists("SaveData.dat")) << bad;
    EXPECT_EQ(File(aside), bad);
    EXPECT_EQ(File("SaveData.dat.bad"), "an older bad save");
    EXPECT_FLOAT_EQ(gm->playerCoin, 30) << bad;
    // The next save makes a new file and leaves the set-aside one alone.
    sm->SaveJsonData();
    EXPECT_TRUE(SaveData().LoadFromJson(File("SaveData.dat")));
    EXPECT_EQ(File(aside), bad);
  }
}

TEST_F(SaveFixture, AutosaveEveryHundredFramesOnlyWhileAGameRuns) {
  struct Case {
    GameState state;
    int saves;  // autosaves at frames 0, 100 and 200, each taken in its result frames later
  };
  // Frames count from 0, so reaching frame 200 and then its result takes 200 +
  // kAutosaveResultFrames + 1 calls. One call fewer would miss the third save.
  const int changing = 2 * SaveManager::kAutosaveFrames + SaveManager::kAutosaveResultFrames + 1;
  for (Case c : {Case{GameState::Playing, 3}, Case{GameState::ReadyPlay, 3}, Case{GameState::Hatch, 3},
                 Case{GameState::None, 0}, Case{GameState::GenerateData, 0}}) {
    // A new world for each state starts the frame count and the save counters from zero.
    Boot();
    gm->gameState = c.state;
    for (int i = 0; i < changing; ++i) {
      gm->playerRock = i;  // a record that changes, so that every autosave writes
      world->Frame(1.0f / 60);
    }
    EXPECT_EQ(sm->saveCount, c.saves) << GameStateName(c.state);
    // A record that did not change since the last write is not written again.
    for (int i = 0; i < 300; ++i) world->Frame(1.0f / 60);
    // The 300 frames pass three autosave points. The first still writes, because playerRock
    // changed after frame 200; the other two find the same record and are counted as skipped.
    EXPECT_EQ(sm->saveCount, c.saves + (c.saves ? 1 : 0)) << GameStateName(c.state);
    EXPECT_EQ(sm->autosavesSkipped, c.saves ? 2 : 0) << GameStateName(c.state);
    // Quitting writes whatever the state.
    const int before = sm->saveCount;
    // Quit writes even though nothing changed since the last autosave, and also in states where
    // autosave is off.
    world->Quit();
    EXPECT_EQ(sm->saveCount, before + 1) << GameStateName(c.state);
  }
}

// Going to the background saves at once, and the file is on disk when the pause returns;
// before a game runs there is nothing to save.
TEST_F(SaveFixture, PauseSavesAndTheSaveIsDoneWhenItReturns) {
  for (GameState state : {GameState::Playing, GameState::None}) {
    SCOPED_TRACE(GameStateName(state));
    // Storage is shared by both turns, so the file left by the Playing turn has to go before the
    // next boot.
    storage->Remove("SaveData.dat");
    Boot();
    gm->gameState = state;
    world->Frame(1.0f / 60);  // the first frame's autosave
    for (int i = 0; i < SaveManager::kAutosaveResultFrames; ++i) world->Frame(1.0f / 60);  // and its result taken in
    // Changed only after the autosave's result is in, so the pause has something new to write and
    // no earlier write can be mistaken for its own.
    gm->playerRock = 77;
    const int before = sm->saveCount;
    world->Pause(true);
    EXPECT_EQ(sm->saveCount, before + (state == GameState::Playing ? 1 : 0));
    std::string text, error;
    storage->Read("SaveData.dat", text, error);  // not through File(): no waiting
    if (state == GameState::Playing) {
      SaveData d;
      ASSERT_TRUE(d.LoadFromJson(text));
      EXPECT_EQ(d.game.playerRock, 77);
    }
    world->Pause(false);
    EXPECT_EQ(sm->saveCount, before + (state == GameState::Playing ? 1 : 0));  // coming back writes nothing
  }
}

// Storage that refuses every write.
class RefusingStorage final : public eng::StorageBackend {
 public:
  // Fails with a fixed reason that the test expects to find word for word in the log.
  bool Write(const std::string&, std::string_view, std::string& error) override {
    error = "disk full";
    return false;
  }
  eng::ReadStatus Read(const std::string&, std::string& c, std::string& error) override {
    error = "unreadable";
    // Leaves text in the output although the read fails, so a loader that looks at the content
    // instead of the status would be caught.
    c = "stale";
    // Failed, not Missing: the loader has to report the reason given and not treat the save as
    // absent.
    return eng::ReadStatus::Failed;
  }
  bool Exists(const std::string&) override { return false; }
  bool RenameNew(const std::string&, const std::string&, std::string&) override { return false; }
  bool WriteNew(const std::string&, std::string_view, std::string&) override { return false; }
  bool Remove(const std::string&) override { return false; }
  std::string FullPath(const std::string& name) const override { return "/nowhere/" + name; }
};

TEST_F(SaveFixture, WriteAndReadFailuresAreLoggedAndPlayGoesOn) {
  // Swapped in after the fixture's boot, so start-up itself ran on working storage and only the
  // calls below meet the failures.
  eng::Storage::Set(std::make_shared<RefusingStorage>());
  eng::Log::Drain();
  sm->SaveJsonData();
  auto log = eng::Log::Drain();
  EXPECT_TRUE(sm->lastSaveFailed);
  EXPECT_TRUE(LogHas(log, eng::LogLevel::Error, "Failed to write to /nowhere/SaveData.dat with exception disk full"));
  EXPECT_FALSE(LogHas(log, eng::LogLevel::Info, "Save Successful"));
  // A value set after the failed write shows whether the failed load resets or overwrites the
  // running game; it must still be 5 at the end.
  gm->playerRock = 5;
  EXPECT_FALSE(sm->LoadJsonData());
  EXPECT_TRUE(LogHas(eng::Log::Drain(), eng::LogLevel::Error,
                     "Failed to read to /nowhere/SaveData.dat with exception unreadable"));
  EXPECT_EQ(gm->playerRock, 5);
}

}  // namespace
