// Saves and preferences as a hostile or unlucky user leaves them: bad values, lost
// preferences, files that cannot be read. Nothing that reads correctly may be lost, nothing
// may crash, and no file may be replaced before it was read or kept aside.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/common/Session.h"
#include "game/persistence/SaveData.h"
#include "tests/persistence/save_fixture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct HostileSave : SaveWorld {
  // A whole save of a game in progress, as the game writes it.
  json GoodSave() {
    Boot();
    gm->playerLevel = 6;
    gm->playerCoin = 4321;
    gm->playerAllCoin = 9000;
    gm->playerRock = 7;
    gm->playerAllRock = 12;
    gm->plortCount[3] = 5;
    game::FarmData::Instance().farmInfos[0].plortCount = 9;
    SaveData d;
    sm->PopulateSaveData(d);
    return json::parse(d.ToJson());
  }
  void RunFrames(int n) {
    gm->gameState = GameState::Playing;
    for (int i = 0; i < n; ++i) world->Frame(1.0f / 60);
  }
};

// One bad value in an otherwise good save: only that value is defaulted, the rest is the
// player's, the progression runs without crashing, and the file as it was is kept aside.
TEST_F(HostileSave, OneBadValueDefaultsOnlyThatValueAndKeepsTheFileAside) {
  struct Case {
    const char* name;
    std::function<void(json&)> spoil;
    std::function<void(GameManager&)> check;  // what the spoiled member reads as
  };
  auto level = [](int v) { return [v](GameManager& g) { EXPECT_EQ(g.playerLevel, v); }; };
  const std::vector<Case> cases = {
      {"level of 3.5", [](json& j) { j["playerLevel"] = 3.5; }, level(1)},
      {"level 0", [](json& j) { j["playerLevel"] = 0; }, level(1)},
      {"level 21", [](json& j) { j["playerLevel"] = 21; }, level(1)},
      {"level above INT32_MAX", [](json& j) { j["playerLevel"] = 4294967295u; }, level(1)},
      {"level of all bits", [](json& j) { j["playerLevel"] = 18446744073709551615u; }, level(1)},
      {"level as text", [](json& j) { j["playerLevel"] = "6"; }, level(1)},
      {"spent rock cursor -100000", [](json& j) { j["spentRockLevel"] = -100000; },
       [](GameManager& g) { EXPECT_GE(g.spentRockLevel, 0); }},
      {"spent rock cursor past its table", [](json& j) { j["spentRockLevel"] = 11; },
       [](GameManager& g) { EXPECT_LE(g.spentRockLevel, 10); }},
      {"earned coin cursor -1", [](json& j) { j["earnCoinLevel"] = -1; },
       [](GameManager& g) { EXPECT_GE(g.earnCoinLevel, 0); }},
      {"rock INT_MIN", [](json& j) { j["rockCount"] = INT32_MIN; }, [](GameManager& g) { EXPECT_EQ(g.playerRock, 0); }},
      {"coins beyond float", [](json& j) { j["playerCoin"] = 1e39; },
       [](GameManager& g) { EXPECT_EQ(g.playerCoin, 0.f); }},
      {"negative coins", [](json& j) { j["playerAllCoin"] = -5; },
       [](GameManager& g) { EXPECT_GE(g.playerAllCoin, 0.f); }},
      {"tool level 9", [](json& j) { j["toolLevel"] = 9; }, [](GameManager& g) { EXPECT_EQ(g.toolLevel, 0); }},
      {"plort entry that is text", [](json& j) { j["plortCount"][1] = "x"; },
       [](GameManager& g) { EXPECT_EQ(g.plortCount[3], 0); }},
      {"negative egg count", [](json& j) { j["eggCount"][2] = -1; },
       [](GameManager& g) { EXPECT_EQ(g.eggCount[2], 0); }},
      {"plot id that is a number", [](json& j) { j["landDataStruct"][0]["landId"] = 5; },
       [](GameManager&) {
         auto& l = game::LandData::Instance().landInfos[0].landIndex;
         EXPECT_EQ(l.currentPrice, l.basePrice);
       }},
      {"corral of kind 16", [](json& j) { j["farmDataStruct"][1]["slimeType"] = 16; }, [](GameManager&) {}},
      {"ticket text that is a list", [](json& j) { j["lastDayGetTicket"] = json::array({1}); },
       [](GameManager& g) { EXPECT_EQ(g.lastDayGetTicket, ""); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    storage = std::make_shared<eng::MemoryStorage>();
    eng::Storage::Set(storage);
    json save = GoodSave();
    c.spoil(save);
    const std::string text = save.dump();
    PutFile("SaveData.dat", text);
    eng::Preferences::SetInt("IsNotFirstOpen", 1);
    eng::Log::Drain();
    Boot();
    auto log = eng::Log::Drain();
    ASSERT_TRUE(sm->saveLoaded);
    EXPECT_EQ(sm->loadProblems.size(), 1u);
    c.check(*gm);
    // Everything else is the player's.
    if (save["playerCoin"] == 4321) {
      EXPECT_FLOAT_EQ(gm->playerCoin, 4321);
    }
    EXPECT_EQ(gm->playerAllRock, 12);
    EXPECT_EQ(game::FarmData::Instance().farmInfos[0].plortCount, 9);
    EXPECT_TRUE(LogHas(log, eng::LogLevel::Warning, "member \""));
    EXPECT_EQ(File("SaveData.dat.bad"), text);
    RunFrames(120);  // the progression and the autosave on the mended record
    EXPECT_EQ(File("SaveData.dat.bad"), text);
    SaveData reread;
    std::vector<std::string> problems;
    EXPECT_TRUE(reread.LoadFromJson(File("SaveData.dat"), &problems));
    EXPECT_TRUE(problems.empty()) << problems.front();
  }
}

// The `set` command and the loader refuse the same values.
TEST_F(HostileSave, SetRefusesWhatTheLoaderRefuses) {
  struct Case {
    const char* field;  // GameManager field
    const char* member;  // its member in the save file
    json value;
    bool fits;
  };
  const std::vector<Case> cases = {
      {"playerLevel", "playerLevel", 20, true},           {"playerLevel", "playerLevel", 21, false},
      {"playerLevel", "playerLevel", 4294967295u, false}, {"playerLevel", "playerLevel", 2.0, true},
      {"playerRock", "rockCount", INT32_MAX, true},        {"playerRock", "rockCount", -1, false},
      {"playerAllRock", "playerAllRock", 2147483648u, false}, {"spentRockLevel", "spentRockLevel", 10, true},
      {"spentRockLevel", "spentRockLevel", -100000, false}, {"earnCoinLevel", "earnCoinLevel", 6, true},
      {"earnCoinLevel", "earnCoinLevel", 7, false},       {"playerCoin", "playerCoin", 3.4e38, true},
      {"playerCoin", "playerCoin", 1e39, false},          {"playerCoin", "playerCoin", "1", false},
      {"toolLevel", "toolLevel", 5, true},                {"toolLevel", "toolLevel", 6, false},
      {"plortCount", "plortCount", json::array({1, -2}), false},
      {"plortCount", "plortCount", json::array({1, 2}), true},
  };
  Boot();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
    std::string error;
    EXPECT_EQ(gm->SetField(c.field, c.value, error), c.fits) << error;
    EXPECT_EQ(error.empty(), c.fits);
    SaveData d;
    std::vector<std::string> problems;
    ASSERT_TRUE(d.LoadFromJson(json{{c.member, c.value}}.dump(), &problems));
    EXPECT_EQ(problems.empty(), c.fits);
  }
  // One entry by index goes through the same check as the whole array.
  std::string error;
  EXPECT_FALSE(gm->SetField("plortCount.3", -1, error));
  EXPECT_FALSE(gm->SetField("plortCount.16", 1, error));
  EXPECT_TRUE(gm->SetField("plortCount.15", 4, error)) << error;
  EXPECT_EQ(gm->plortCount[15], 4);
}

// The catalogues' runtime fields take through `set` only what the save reader would take.
TEST(CatalogueSet, RefusesWhatTheLoaderRefuses) {
  Session s{Session::Options{}};
  s.Exec({{"cmd", "frames"}, {"n", 2}});
  struct Case {
    const char* path;
    json value;
    bool fits;
  };
  const std::vector<Case> cases = {
      {"FarmData.farmInfos.0.slimeType", 15, true},        {"FarmData.farmInfos.0.slimeType", 16, false},
      {"FarmData.farmInfos.0.farmState", 6, true},         {"FarmData.farmInfos.0.farmState", 7, false},
      {"FarmData.farmInfos.0.plortCount", -1, false},      {"FarmData.farmInfos.0.plortCount", 12, true},
      {"LandData.landInfos.2.landIndex.currentPrice", 11.5, true},
      {"LandData.landInfos.2.landIndex.currentPrice", 1e39, false},
      {"LandData.landInfos.2.landIndex.currentRock", -3, false},
      {"BarnData.barnInfos.1.levelWorker", json::array({2, 0, 1}), true},
      {"BarnData.barnInfos.1.levelWorker.0", -1, false},   {"BarnData.barnInfos.1.barnLevel", -1, false},
      {"MissionData.missionInfos.0.count", 2147483648u, false},
      {"SlimeData.slimeInfos.3.isHatched", true, true},     {"SlimeData.slimeInfos.3.isHatched", 1, false},
      {"OutfitData.outfitInfos.3.isBought", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " = " + c.value.dump());
    json before = s.Exec({{"cmd", "get"}, {"path", c.path}});
    json r = s.Exec({{"cmd", "set"}, {"path", c.path}, {"value", c.value}});
    EXPECT_EQ(r.value("ok", false), c.fits) << r.dump();
    json after = s.Exec({{"cmd", "get"}, {"path", c.path}});
    if (c.fits)
      EXPECT_EQ(after["value"], c.value);
    else
      EXPECT_EQ(after["value"], before["value"]);  // a refused value leaves the field as it was
  }
}

TEST_F(HostileSave, CountsAtTheIntLimitStayThereAndMilestonesDoNotOverflow) {
  Boot();
  gm->playerAllRock = INT32_MAX;
  gm->playerRock = 0;
  RunFrames(200);  // spent rock = INT_MAX - 0 passes every milestone, one per running step
  EXPECT_EQ(gm->spentRockLevel, 10);
  EXPECT_EQ(gm->earnRockLevel, 10);
  EXPECT_EQ(AddCapped(gm->playerAllRock, 1), INT32_MAX);
  EXPECT_EQ(AddCapped(INT32_MIN, -1), INT32_MIN);
}

// Lost or damaged preferences must not make a valid save look like a first run.
TEST_F(HostileSave, ValidSaveIsReadWhateverThePreferencesSay) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<eng::MemoryPreferences>()> prefs;
    int music = 1;  // a kept preference is not reset by the repair; a lost one is set again
  };
  const std::vector<Case> cases = {
      {"preferences lost", [] { return std::make_shared<eng::MemoryPreferences>(); }},
      {"preferences emptied", [] { return std::make_shared<eng::MemoryPreferences>(""); }},
      {"preferences truncated", [] { return std::make_shared<eng::MemoryPreferences>("{\"IsNotFirstOpen\":{\"ty"); }},
      {"preferences garbage", [] { return std::make_shared<eng::MemoryPreferences>("\x01\x02garbage"); }},
      {"flag deleted", [] { return std::make_shared<eng::MemoryPreferences>("{\"Music\":{\"type\":\"int\",\"value\":0}}"); }, 0},
      {"flag of the wrong type",
       [] { return std::make_shared<eng::MemoryPreferences>("{\"IsNotFirstOpen\":{\"type\":5,\"value\":1}}"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    storage = std::make_shared<eng::MemoryStorage>();
    eng::Storage::Set(storage);
    const std::string text = GoodSave().dump();
    PutFile("SaveData.dat", text);
    eng::Preferences::SetBackend(c.prefs());
    Boot();
    EXPECT_TRUE(sm->saveLoaded);
    EXPECT_FALSE(sm->firstRun);
    EXPECT_EQ(gm->playerLevel, 6);
    EXPECT_FLOAT_EQ(gm->playerCoin, 4321);
    EXPECT_EQ(eng::Preferences::GetInt("IsNotFirstOpen"), 1);
    RunFrames(150);
    SaveData after;
    ASSERT_TRUE(after.LoadFromJson(File("SaveData.dat")));
    EXPECT_FLOAT_EQ(after.game.playerCoin, 4321);
    EXPECT_GE(after.game.playerLevel, 6);
    EXPECT_EQ(eng::Preferences::GetInt("Music", 7), c.music);
  }
}

// Storage whose save is there but refuses to be read, as a file without read permission.
class UnreadableStorage final : public eng::StorageBackend {
 public:
  eng::MemoryStorage inner;
  bool Write(const std::string& n, std::string_view c, std::string& e) override { return inner.Write(n, c, e); }
  eng::ReadStatus Read(const std::string& n, std::string& c, std::string& e) override {
    if (n != "SaveData.dat") return inner.Read(n, c, e);
    e = "Permission denied";
    return eng::ReadStatus::Failed;
  }
  bool Exists(const std::string& n) override { return n == "SaveData.dat" || inner.Exists(n); }
  bool RenameNew(const std::string& a, const std::string& b, std::string& e) override { return inner.RenameNew(a, b, e); }
  bool WriteNew(const std::string& n, std::string_view c, std::string& e) override { return inner.WriteNew(n, c, e); }
  bool Remove(const std::string& n) override { return inner.Remove(n); }
  std::string FullPath(const std::string& n) const override { return "/data/" + n; }
};

TEST_F(HostileSave, SaveThatCannotBeReadIsNeverReplacedAndSaysWhy) {
  auto unreadable = std::make_shared<UnreadableStorage>();
  eng::Storage::Set(unreadable);
  for (bool ranBefore : {true, false}) {
    SCOPED_TRACE(ranBefore ? "after an earlier run" : "with the preferences lost");
    eng::Preferences::SetBackend(std::make_shared<eng::MemoryPreferences>());
    if (ranBefore) eng::Preferences::SetInt("IsNotFirstOpen", 1);
    eng::Log::Drain();
    Boot();
    EXPECT_FALSE(sm->saveLoaded);
    EXPECT_FALSE(sm->firstRun);
    EXPECT_NE(sm->saveBlocked.find("Permission denied"), std::string::npos) << sm->saveBlocked;
    EXPECT_TRUE(LogHas(eng::Log::Drain(), eng::LogLevel::Error, "cannot be read (Permission denied)"));
    RunFrames(250);
    world->Quit();
    EXPECT_EQ(sm->saveCount, 0);
    EXPECT_TRUE(sm->lastSaveFailed);
    std::string text, error;
    EXPECT_EQ(unreadable->inner.Read("SaveData.dat", text, error), eng::ReadStatus::Missing);  // nothing written
  }
}

// A folder or a pipe named like the save holds no save: start-up does not wait on it, it is
// moved aside as it is, and play goes on saving.
TEST_F(HostileSave, SomethingThatIsNoFileUnderTheSaveNameIsMovedAsideNotWaitedOn) {
  std::string pattern = ::testing::TempDir() + "mirelot_nofile_XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  ASSERT_NE(mkdtemp(buf.data()), nullptr);
  const fs::path dir = buf.data();
  eng::Storage::Set(std::make_shared<eng::FolderStorage>(dir.string()));
  eng::Preferences::SetInt("IsNotFirstOpen", 1);
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::function<bool(const fs::path&)> is;
  };
  const std::vector<Case> cases = {
      {"pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
       [](const fs::path& p) { return fs::is_fifo(p); }},
      {"folder", [](const fs::path& p) { fs::create_directory(p); std::ofstream(p / "inside") << "x"; },
       [](const fs::path& p) { return fs::exists(p / "inside"); }},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.make(dir / "SaveData.dat");
    Boot();
    const std::string aside = n++ == 0 ? "SaveData.dat.bad" : "SaveData.dat.bad." + std::to_string(n - 1);
    EXPECT_EQ(sm->setAsideAs, aside);
    EXPECT_TRUE(c.is(dir / aside));
    EXPECT_TRUE(sm->saveBlocked.empty()) << sm->saveBlocked;
    sm->SaveJsonData();
    EXPECT_FALSE(sm->lastSaveFailed);
    EXPECT_TRUE(fs::is_regular_file(dir / "SaveData.dat"));
    world.reset();
    fs::remove(dir / "SaveData.dat");
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

TEST_F(HostileSave, MendedSavesAreKeptAsideNumbered) {
  json save = GoodSave();
  save["playerLevel"] = 3.5;
  PutFile("SaveData.dat.bad", "older");
  PutFile("SaveData.dat", save.dump());
  eng::Preferences::SetInt("IsNotFirstOpen", 1);
  Boot();
  EXPECT_EQ(sm->setAsideAs, "SaveData.dat.bad.1");
  EXPECT_EQ(File("SaveData.dat.bad.1"), save.dump());
  EXPECT_EQ(File("SaveData.dat.bad"), "older");
  // The file itself stays until the mended record replaces it: a crash before the next save
  // still finds the player's game.
  EXPECT_EQ(File("SaveData.dat"), save.dump());
}

}  // namespace
