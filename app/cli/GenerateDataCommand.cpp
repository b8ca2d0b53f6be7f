#include "app/cli/GenerateDataCommand.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "app/cli/CliOptions.h"
#include "app/common/CommandTable.h"
#include "content/ContentAssets.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Storage.h"
#include "engine/random/Random.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameEnums.h"
#include "game/core/GameManager.h"
#include "game/core/PoolManager.h"
#include "game/scenes/PlayScene.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Frames of 1/60 s before the records are collected: enough fixed steps for every plot's volume
// to have met its neighbours' (they overlap from the first step on).
constexpr int kSettleFrames = 10;

// The fields of the three catalogues in the order their files list them.
const std::vector<std::string>& FieldOrder() {
  static const std::vector<std::string> order{
      "landInfos",   "landIndex",     "nearLandIndexs", "id",           "basePrice",          "currentPrice",
      "baseRock",    "currentRock",   "farmSlimes",     "percentSucess", "farmInfos",         "farmId",
      "slimeType",   "farmState",     "slime4Count",    "plortCount",   "rerollCount",        "barnInfos",
      "barnID",      "barnLevel",     "baseBarnPrice",  "barnPricePerLevel", "baseWorkerPrice", "workerPricePerLevel",
      "baseSlimeCapacitys", "plortInBarn", "levelWorker", "plortInWorker"};
  return order;
}

std::vector<std::string> OrderedKeys(const json& object) {
  std::vector<std::string> keys;
  for (auto& [k, v] : object.items()) keys.push_back(k);
  const auto& order = FieldOrder();
  auto rank = [&](const std::string& k) {
    return static_cast<size_t>(std::find(order.begin(), order.end(), k) - order.begin());
  };
  // Known fields first in record order; anything else after them, by name.
  std::stable_sort(keys.begin(), keys.end(), [&](const std::string& a, const std::string& b) { return rank(a) < rank(b); });
  return keys;
}

std::string Inline(const json& j) {
  std::string out;
  if (j.is_object()) {
    out = "{";
    bool first = true;
    for (const auto& k : OrderedKeys(j)) {
      out += (first ? "" : ", ") + json(k).dump() + ": " + Inline(j.at(k));
      first = false;
    }
    return out + "}";
  }
  if (j.is_array()) {
    out = "[";
    for (size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + Inline(j[i]);
    return out + "]";
  }
  return j.dump();
}

// The plot ids in record order, or false with the first id that two plots share.
bool RecordOrder(const game::LandData& lands, std::map<std::string, size_t>& order, std::string& error) {
  for (size_t i = 0; i < lands.landInfos.size(); ++i)
    if (!order.emplace(lands.landInfos[i].landIndex.id, i).second) {
      error = "two plots have the id " + lands.landInfos[i].landIndex.id;
      return false;
    }
  return true;
}

bool ReadJsonFile(const fs::path& path, json& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path.string();
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  out = json::parse(text.str(), nullptr, false);
  if (out.is_discarded()) {
    error = path.string() + " is not valid JSON";
    return false;
  }
  return true;
}

bool WriteTextFile(const fs::path& path, const std::string& text, std::string& error) {
  // Written beside and renamed over, so an interrupted run leaves the old file whole.
  fs::path temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out || !(out << text) || !out.flush()) {
      error = "cannot write " + temp.string();
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    error = "cannot replace " + path.string() + ": " + ec.message();
    return false;
  }
  return true;
}


}  // namespace

std::string CatalogueText(const json& catalogue) {
  std::string out = "{\n";
  bool first = true;
  for (const auto& key : OrderedKeys(catalogue)) {
    const json& v = catalogue.at(key);
    out += first ? "" : ",\n";
    first = false;
    out += "  " + json(key).dump() + ": ";
    if (v.is_array() && !v.empty() && v.front().is_object()) {
      out += "[\n";
      for (size_t i = 0; i < v.size(); ++i) out += (i ? ",\n" : "") + std::string("    ") + Inline(v[i]);
      out += "\n  ]";
    } else {
      out += Inline(v);
    }
  }
  return out + "\n}\n";
}

bool GenerateCatalogues(const json& layout, GeneratedCatalogues& out, std::string& error) {
  if (!layout.is_object() || !layout.contains("plots") || !layout["plots"].is_array()) {
    error = "the layout has no list of plots";
    return false;
  }
  // A designers' run is not a game: nothing it does may reach the player's save or preferences.
  eng::Storage::Set(std::make_shared<eng::MemoryStorage>());
  eng::Preferences::SetBackend(std::make_shared<eng::MemoryPreferences>());
  eng::SeedGlobalRandom(1);

  // The reroll ladder is the caller's catalogue's (authored there, not in the layout).
  const game::FarmData& authored = game::FarmData::Instance();
  bool ok = true;
  {
    auto world = std::make_unique<eng::World>();
    // The world's catalogues are its own, loaded from the assets, and go with it.
    auto& lands = game::LandData::Instance();
    auto& farms = game::FarmData::Instance();
    auto& barns = game::BarnData::Instance();
    farms.farmSlimes = authored.farmSlimes;
    farms.percentSucess = authored.percentSucess;
    // The mode is set before anything of the island exists: every plot, corral and barn decides
    // at creation whether it makes a fresh record. No save manager is made, so no save loop runs.
    auto* gm = world->CreateObject("GameManager")->AddComponent<GameManager>();
    gm->gameState = GameState::GenerateData;
    world->CreateObject("PoolManager")->AddComponent<PoolManager>();
    BuildPlayScene(*world, layout);
    for (int i = 0; i < kSettleFrames; ++i) world->Frame(1.0f / 60);

    lands.landInfos.clear();
    farms.farmInfos.clear();
    barns.barnInfos.clear();
    Events::PostEvent(EventID::OnSaveLandData);

    // Contacts arrive in whatever order the physics finds them; the file lists neighbours in the
    // order of the records themselves.
    std::map<std::string, size_t> order;
    ok = RecordOrder(lands, order, error);
    if (ok)
      for (auto& land : lands.landInfos)
        std::stable_sort(land.nearLandIndexs.begin(), land.nearLandIndexs.end(),
                         [&](const game::LandIndex& a, const game::LandIndex& b) { return order[a.id] < order[b.id]; });
    std::set<std::string> corrals;
    for (const auto& farm : farms.farmInfos)
      if (ok && !corrals.insert(farm.farmId).second) {
        error = "two corrals stand on " + farm.farmId;
        ok = false;
      }
    std::set<int> barnIds;
    for (const auto& barn : barns.barnInfos)
      if (ok && !barnIds.insert(barn.barnID).second) {
        error = "two barns have the id " + std::to_string(barn.barnID);
        ok = false;
      }
    if (ok) {
      out.landData = lands.ToJson();
      out.farmData = farms.ToJson();
      out.barnData = barns.ToJson();
    }
    out.log = eng::Log::Drain();
  }
  return ok;
}

int GenerateDataCommand(const std::vector<std::string>& args) {
  fs::path source = content::SourceDir();
  fs::path layoutPath = source / "IslandLayout.json";
  fs::path outDir = source;
  std::string layoutText = layoutPath.string(), outText = outDir.string();
  CliOptions cli("generate-data", "Rebuilds LandData, FarmData and BarnData from the island layout.");
  cli.Text("--layout", "FILE", layoutText, "the island layout (default: the content source folder's)")
      .Text("--out", "DIR", outText, "where the catalogues go (default: the content source folder)");
  if (auto code = cli.Parse(args)) return *code;
  layoutPath = layoutText;
  outDir = outText;
  std::error_code ec;
  if (!fs::is_directory(outDir, ec)) return cli.Refuse("no folder " + Shorten(outDir.string(), 160));

  std::string error;
  json layout;
  if (!ReadJsonFile(layoutPath, layout, error)) return cli.Refuse(error);

  // The reroll ladder is authored in the corral catalogue itself, not in the layout: keep the one
  // the output folder holds (a designer may have edited it since the build).
  json ladderSource;
  if (fs::exists(outDir / "FarmData.json") && ReadJsonFile(outDir / "FarmData.json", ladderSource, error)) {
    auto authored = game::FarmData::FromJson(ladderSource);
    game::FarmData::Instance().farmSlimes = authored.farmSlimes;
    game::FarmData::Instance().percentSucess = authored.percentSucess;
  }

  GeneratedCatalogues generated;
  if (!GenerateCatalogues(layout, generated, error)) {
    std::cerr << "mirelot generate-data: " << error << "\n";
    return 1;
  }
  for (auto& l : generated.log)
    if (l.level != eng::LogLevel::Info) std::cerr << eng::LogLevelName(l.level) << ": " << l.text << "\n";

  const std::pair<const char*, const json*> files[] = {
      {"LandData.json", &generated.landData}, {"FarmData.json", &generated.farmData}, {"BarnData.json", &generated.barnData}};
  for (const auto& [name, catalogue] : files) {
    if (!WriteTextFile(outDir / name, CatalogueText(*catalogue), error)) {
      std::cerr << "mirelot generate-data: " << error << "\n";
      return 1;
    }
  }
  std::cout << "wrote " << (outDir / "LandData.json").string() << " (" << generated.landData["landInfos"].size()
            << " lands), " << (outDir / "FarmData.json").string() << " (" << generated.farmData["farmInfos"].size()
            << " corrals), " << (outDir / "BarnData.json").string() << " (" << generated.barnData["barnInfos"].size()
            << " barns)\n";
  return 0;
}
