#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/cli/GenerateDataCommand.h"
#include "content/ContentAssets.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Storage.h"
#include "game/core/ContentCatalogues.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A fresh folder of this process alone (ctest runs tests as parallel processes).
fs::path FreshDir(const std::string& name) {
  static int calls = 0;
  fs::path dir = fs::path(::testing::TempDir()) /
                 ("mirelot_gendata_" + name + "_" + std::to_string(getpid()) + "_" + std::to_string(++calls));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::vector<std::string> FilesUnder(const fs::path& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out.push_back(fs::relative(e.path(), dir).string());
  std::sort(out.begin(), out.end());
  return out;
}

json Plot(float x, float z, float price = 100, int rock = 0) {
  return {{"x", x}, {"z", z}, {"basePrice", price}, {"baseRock", rock}};
}

std::map<std::string, std::vector<std::string>> Neighbours(const json& landData) {
  std::map<std::string, std::vector<std::string>> out;
  for (const auto& land : landData.at("landInfos")) {
    auto& list = out[land.at("landIndex").at("id").get<std::string>()];
    for (const auto& near : land.at("nearLandIndexs")) list.push_back(near.at("id"));
  }
  return out;
}

class GenerateDataTest : public ::testing::Test {};

// The committed catalogues are the tool's output for the committed layout, to the byte. When this
// fails, the layout was edited without regenerating (`mirelot generate-data`), or a file by hand.
TEST_F(GenerateDataTest, CommittedCataloguesAreWhatTheToolMakesFromTheLayout) {
  fs::path source = content::SourceDir();
  fs::path out = FreshDir("committed");
  ASSERT_EQ(GenerateDataCommand({"--layout", (source / "IslandLayout.json").string(), "--out", out.string()}), 0);
  EXPECT_EQ(FilesUnder(out), (std::vector<std::string>{"BarnData.json", "FarmData.json", "LandData.json"}));
  for (const char* name : {"LandData.json", "FarmData.json", "BarnData.json"}) {
    SCOPED_TRACE(name);
    std::string made = ReadText(out / name), committed = ReadText(source / name);
    ASSERT_FALSE(committed.empty());
    // The records first, so a drift names what differs; then the layout of the file itself.
    EXPECT_EQ(json::parse(made), json::parse(committed));
    EXPECT_EQ(made, committed);
  }
  // The run leaves the catalogues outside its world as their assets.
  EXPECT_EQ(game::LandData::Instance().ToJson(), game::LoadContentAsset("LandData"));
  EXPECT_EQ(game::FarmData::Instance().ToJson(), game::LoadContentAsset("FarmData"));
}

// A 3x3 grid without its centre, one plot a little off the grid spacing in the bottom row, and
// one nearly (not exactly) under a column.
TEST_F(GenerateDataTest, NeighboursAreTouchingPlotsOfTheSameRowOrColumnInRecordOrder) {
  json plots = json::array();
  for (float z : {40.f, 20.f, 0.f})
    for (float x : {0.f, 20.f, 40.f})
      if (!(x == 20 && z == 20)) plots.push_back(Plot(x, z));
  plots.push_back(Plot(60.5f, 0));  // 20.5 from 40/0: the volumes still meet
  plots.push_back(Plot(41, -20));   // meets 40/0 and 20/0, but shares neither x nor z
  GeneratedCatalogues made;
  std::string error;
  ASSERT_TRUE(GenerateCatalogues({{"plots", plots}}, made, error)) << error;

  std::map<std::string, std::vector<std::string>> expected{
      {"0/40", {"20/40", "0/20"}},   {"20/40", {"0/40", "40/40"}},  {"40/40", {"20/40", "40/20"}},
      {"0/20", {"0/40", "0/0"}},     {"40/20", {"40/40", "40/0"}},  {"0/0", {"0/20", "20/0"}},
      {"20/0", {"0/0", "40/0"}},     {"40/0", {"40/20", "20/0", "60.5/0"}},
      {"60.5/0", {"40/0"}},          {"41/-20", {}},
  };
  EXPECT_EQ(Neighbours(made.landData), expected);

  // Records follow the layout; a neighbour entry copies that plot's own prices.
  const json& lands = made.landData.at("landInfos");
  ASSERT_EQ(lands.size(), plots.size());
  EXPECT_EQ(lands[0]["landIndex"], json({{"id", "0/40"}, {"basePrice", 100.0}, {"currentPrice", 100.0},
                                         {"baseRock", 0}, {"currentRock", 0}}));
  EXPECT_EQ(lands[1]["nearLandIndexs"][0], lands[0]["landIndex"]);
}

TEST_F(GenerateDataTest, CorralsAndBarnsMakeFreshRecordsFromTheirSceneValues) {
  json corral = Plot(0, 0, 0);
  corral["farm"] = {{"slimeType", 2}};
  json barnPlot = Plot(20, 0, 300, 4);
  barnPlot["barn"] = {{"barnId", 7},
                      {"slimeInfos", {1, 2}},
                      {"baseBarnPrice", 400},
                      {"barnPricePerLevel", 30},
                      {"baseWorkerPrice", {10, 20}},
                      {"workerPricePerLevel", {1, 2}},
                      {"baseSlimeCapacitys", {50, 40}}};
  // Runtime state in the caller's catalogues must not leak into fresh records.
  eng::World caller;
  game::FarmData::Instance().farmInfos.at(0).farmState = 5;
  game::FarmData::Instance().farmSlimes = {3, 1};
  GeneratedCatalogues made;
  std::string error;
  ASSERT_TRUE(GenerateCatalogues({{"plots", {corral, barnPlot}}}, made, error)) << error;

  EXPECT_EQ(made.farmData.at("farmInfos"),
            json::parse(R"([{"farmId": "0/0", "slimeType": 2, "farmState": 0, "slime4Count": 0, "plortCount": 0,
                             "rerollCount": 0}])"));
  EXPECT_EQ(made.farmData.at("farmSlimes"), json({3, 1})) << "the ladder is the catalogue's, not the layout's";
  EXPECT_EQ(made.barnData, json::parse(R"({"barnInfos": [{"barnID": 7, "barnLevel": 1, "baseBarnPrice": 400,
      "barnPricePerLevel": 30, "baseWorkerPrice": [10, 20], "workerPricePerLevel": [1, 2],
      "baseSlimeCapacitys": [50, 40], "plortInBarn": [0, 0], "levelWorker": [0, 0], "plortInWorker": [0, 0]}]})"));
  EXPECT_EQ(made.landData.at("landInfos").at(1).at("landIndex").at("currentRock"), 4);
}

TEST_F(GenerateDataTest, ALayoutThatCannotMakeACatalogueIsRefused) {
  GeneratedCatalogues made;
  std::string error;
  EXPECT_FALSE(GenerateCatalogues({{"plots", {Plot(0, 0), Plot(20, 0), Plot(0, 0)}}}, made, error));
  EXPECT_NE(error.find("0/0"), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(GenerateCatalogues(json::object(), made, error));
  EXPECT_FALSE(error.empty());
}

// A designers' run must leave the player's files alone: whatever storage the process had, nothing
// is written there, and only the three catalogues land in the output folder.
TEST_F(GenerateDataTest, TheRunWritesOnlyTheThreeCataloguesAndNoSaveOrPreferences) {
  fs::path data = FreshDir("data");
  fs::path out = FreshDir("out");
  eng::Storage::Set(std::make_shared<eng::FolderStorage>(data.string()));
  eng::Preferences::SetBackend(std::make_shared<eng::FilePreferences>());
  fs::path layout = out / "layout.json";
  std::ofstream(layout) << json({{"plots", {Plot(0, 0, 0), Plot(20, 0)}}}).dump();

  ASSERT_EQ(GenerateDataCommand({"--layout", layout.string(), "--out", out.string()}), 0);
  EXPECT_TRUE(FilesUnder(data).empty());
  EXPECT_EQ(FilesUnder(out), (std::vector<std::string>{"BarnData.json", "FarmData.json", "LandData.json", "layout.json"}));
  EXPECT_EQ(Neighbours(json::parse(ReadText(out / "LandData.json")))["0/0"], std::vector<std::string>{"20/0"});
  eng::Storage::Set(std::make_shared<eng::MemoryStorage>());
  eng::Preferences::SetBackend(std::make_shared<eng::MemoryPreferences>());
}

TEST_F(GenerateDataTest, TheVerbRunsFromTheCommandLineAndRejectsBadArguments) {
  fs::path out = FreshDir("cli");
  fs::path layout = out / "layout.json";
  std::ofstream(layout) << json({{"plots", {Plot(0, 0, 0)}}}).dump();
  auto run = [](const std::string& args) {
    return WEXITSTATUS(std::system((std::string(MIRELOT_BIN) + " generate-data " + args + " >/dev/null 2>&1").c_str()));
  };
  EXPECT_EQ(run("--layout " + layout.string() + " --out " + out.string()), 0);
  EXPECT_TRUE(fs::exists(out / "LandData.json"));
  fs::path empty = FreshDir("cli_bad");
  for (const std::string& bad : std::vector<std::string>{"--bogus", "--out", "--layout " + (empty / "missing.json").string() + " --out " + empty.string(),
                          "--layout " + layout.string() + " --out " + (empty / "nowhere").string()}) {
    EXPECT_EQ(run(bad), 2) << bad;
  }
  EXPECT_TRUE(FilesUnder(empty).empty()) << "a refused run writes nothing";
}

}  // namespace
