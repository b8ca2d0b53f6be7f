/*
 * Turns the designers' JSON assets into typed catalogue objects and back, and keeps one set of
 * them per world. A first Instance() call goes through PerWorld, which loads and parses the asset
 * and hands the JSON to the type's FromJson; later calls find the object among the world's
 * services. Reading is tolerant: a failed load yields null JSON, which FromJson turns into a
 * catalogue of defaults. The reader and writer of a record spell its keys separately, so a new
 * field has to go into both for ToJson to give back what FromJson took.
 */
#include "game/core/ContentCatalogues.h"

#include <array>
#include <string>
#include <type_traits>
#include <utility>

#include "content/ContentAssets.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace game {

using nlohmann::json;

namespace {

// A field that is absent keeps its default; null text reads as empty. A value of the wrong
// type is an authoring error: it is logged and the default stays, so play goes on.
template <class T>
void Read(const json& j, const char* key, T& out) {
  if (!j.is_object()) return;
  auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_null()) {
    // The branch has to be chosen at compile time, because clear() does not exist for the number
    // types this template also serves. For those, null keeps the default.
    if constexpr (std::is_same_v<T, std::string>) out.clear();
    return;
  }
  try {
    // get() builds the whole value before the assignment, so a throw leaves out as it was. One
    // wrong element in a number array therefore discards that whole array, not just the element.
    out = it->get<T>();
  } catch (const json::exception& e) {
    eng::Log::Warning(std::string("content field \"") + key + "\" ignored: " + e.what());
  }
}

template <class E>
void ReadEnum(const json& j, const char* key, E& out) {
  // Starting from the current value makes an absent or mistyped field cast back to itself: Coin
  // goes in as 0 and comes out as Coin. A number without a named enumerator is stored as it
  // stands.
  int value = static_cast<int>(out);
  Read(j, key, value);
  out = static_cast<E>(value);
}

// Replaces the list as a whole and never merges by id. An absent key or a value that is not an
// array leaves out untouched without a log line, while an empty array empties it.
template <class T, class F>
void ReadList(const json& j, const char* key, std::vector<T>& out, F readOne) {
  if (!j.is_object()) return;
  auto it = j.find(key);
  if (it == j.end() || !it->is_array()) return;
  out.clear();
  out.reserve(it->size());
  for (const json& item : *it) {
    // Made anew for each item, so a field missing from one entry gets the struct's default and not
    // the previous entry's value.
    T record;
    readOne(item, record);
    out.push_back(std::move(record));
  }
}

template <class T, class F>
json WriteList(const std::vector<T>& list, F writeOne) {
  // Starting as an array makes an empty list come out as [] and not null, which ReadList would
  // skip.
  json out = json::array();
  for (const T& record : list) out.push_back(writeOne(record));
  return out;
}

// wasSet is not part of the JSON layout, here and in the other records that have it, so a load
// leaves it false.
void ReadSlime(const json& j, SlimeInfo& s) {
  Read(j, "sId", s.sId);
  Read(j, "sname", s.sname);
  Read(j, "displayName", s.displayName);
  Read(j, "price", s.price);
  Read(j, "color", s.color);
  Read(j, "slimeBoardImage", s.slimeBoardImage);
  Read(j, "slime1Model", s.slime1Model);
  Read(j, "slime4Model", s.slime4Model);
  Read(j, "plortModel", s.plortModel);
  Read(j, "plortSprite", s.plortSprite);
  Read(j, "workerAvatarSprite", s.workerAvatarSprite);
  Read(j, "isHatched", s.isHatched);
}

// The nested braces rely on nlohmann's rule that a list of pairs, each starting with a string,
// becomes an object. An element of another shape would turn the whole result into an array.
json WriteSlime(const SlimeInfo& s) {
  return json{{"sId", s.sId},
              {"sname", s.sname},
              {"displayName", s.displayName},
              {"price", s.price},
              {"color", s.color},
              {"slimeBoardImage", s.slimeBoardImage},
              {"slime1Model", s.slime1Model},
              {"slime4Model", s.slime4Model},
              {"plortModel", s.plortModel},
              {"plortSprite", s.plortSprite},
              {"workerAvatarSprite", s.workerAvatarSprite},
              {"isHatched", s.isHatched}};
}

void ReadLandIndex(const json& j, LandIndex& l) {
  Read(j, "id", l.id);
  Read(j, "basePrice", l.basePrice);
  Read(j, "currentPrice", l.currentPrice);
  Read(j, "baseRock", l.baseRock);
  Read(j, "currentRock", l.currentRock);
}

json WriteLandIndex(const LandIndex& l) {
  return json{{"id", l.id},
              {"basePrice", l.basePrice},
              {"currentPrice", l.currentPrice},
              {"baseRock", l.baseRock},
              {"currentRock", l.currentRock}};
}

void ReadLand(const json& j, LandInfo& l) {
  // at() throws on an absent key, hence the contains() test; without landIndex the land keeps an
  // empty id and zero prices.
  if (j.is_object() && j.contains("landIndex")) ReadLandIndex(j.at("landIndex"), l.landIndex);
  // Neighbours are full LandIndex records, not references to other lands, so a price changed on a
  // land does not show by itself in the entries that name it as a neighbour.
  ReadList(j, "nearLandIndexs", l.nearLandIndexs, ReadLandIndex);
}

json WriteLand(const LandInfo& l) {
  return json{{"landIndex", WriteLandIndex(l.landIndex)},
              {"nearLandIndexs", WriteList(l.nearLandIndexs, WriteLandIndex)}};
}

void ReadFarm(const json& j, FarmInfo& f) {
  Read(j, "farmId", f.farmId);
  Read(j, "slimeType", f.slimeType);
  Read(j, "farmState", f.farmState);
  Read(j, "slime4Count", f.slime4Count);
  Read(j, "plortCount", f.plortCount);
  Read(j, "rerollCount", f.rerollCount);
}

json WriteFarm(const FarmInfo& f) {
  return json{{"farmId", f.farmId},           {"slimeType", f.slimeType},
              {"farmState", f.farmState},     {"slime4Count", f.slime4Count},
              {"plortCount", f.plortCount},   {"rerollCount", f.rerollCount}};
}

void ReadBarn(const json& j, BarnInfo& b) {
  Read(j, "barnID", b.barnID);
  Read(j, "barnLevel", b.barnLevel);
  Read(j, "baseBarnPrice", b.baseBarnPrice);
  Read(j, "barnPricePerLevel", b.barnPricePerLevel);
  Read(j, "baseWorkerPrice", b.baseWorkerPrice);
  Read(j, "workerPricePerLevel", b.workerPricePerLevel);
  Read(j, "baseSlimeCapacitys", b.baseSlimeCapacitys);
  Read(j, "plortInBarn", b.plortInBarn);
  Read(j, "levelWorker", b.levelWorker);
  Read(j, "plortInWorker", b.plortInWorker);
}

json WriteBarn(const BarnInfo& b) {
  return json{{"barnID", b.barnID},
              {"barnLevel", b.barnLevel},
              {"baseBarnPrice", b.baseBarnPrice},
              {"barnPricePerLevel", b.barnPricePerLevel},
              {"baseWorkerPrice", b.baseWorkerPrice},
              {"workerPricePerLevel", b.workerPricePerLevel},
              {"baseSlimeCapacitys", b.baseSlimeCapacitys},
              {"plortInBarn", b.plortInBarn},
              {"levelWorker", b.levelWorker},
              {"plortInWorker", b.plortInWorker}};
}

void ReadMission(const json& j, MissionInfo& m) {
  Read(j, "missionId", m.missionId);
  Read(j, "missionName", m.missionName);
  Read(j, "delayStartTime", m.delayStartTime);
  Read(j, "missionLength", m.missionLength);
  Read(j, "maxValue", m.maxValue);
  Read(j, "gems", m.gems);
  Read(j, "coinsPerLevel", m.coinsPerLevel);
  Read(j, "lastMission", m.lastMission);
  Read(j, "count", m.count);
  Read(j, "isTake", m.isTake);
}

json WriteMission(const MissionInfo& m) {
  return json{{"missionId", m.missionId},
              {"missionName", m.missionName},
              {"delayStartTime", m.delayStartTime},
              {"missionLength", m.missionLength},
              {"maxValue", m.maxValue},
              {"gems", m.gems},
              {"coinsPerLevel", m.coinsPerLevel},
              {"lastMission", m.lastMission},
              {"count", m.count},
              {"isTake", m.isTake}};
}

// Outfits and guns share one layout; only the id's name differs.
template <class Item>
void ReadShopItem(const json& j, const char* idKey, int& id, Item& item) {
  Read(j, idKey, id);
  Read(j, "name", item.name);
  Read(j, "shopSprite", item.shopSprite);
  Read(j, "model", item.model);
  Read(j, "price", item.price);
  ReadEnum(j, "collectType", item.collectType);
  Read(j, "isBought", item.isBought);
}

template <class Item>
json WriteShopItem(const char* idKey, int id, const Item& item) {
  // collectType goes out as its number, the form ReadEnum takes back: Ad is written as 3.
  return json{{idKey, id},
              {"name", item.name},
              {"shopSprite", item.shopSprite},
              {"model", item.model},
              {"price", item.price},
              {"collectType", static_cast<int>(item.collectType)},
              {"isBought", item.isBought}};
}

void ReadAvatar(const json& j, AvatarInfo& a) {
  Read(j, "id", a.id);
  Read(j, "sprite", a.sprite);
}

void ReadReward(const json& j, RewardInfo& r) {
  Read(j, "id", r.id);
  ReadEnum(j, "rewardType", r.rewardType);
  Read(j, "coinCount", r.coinCount);
  Read(j, "gemCount", r.gemCount);
  Read(j, "day", r.day);
}

json WriteReward(const RewardInfo& r) {
  return json{{"id", r.id},
              {"rewardType", static_cast<int>(r.rewardType)},
              {"coinCount", r.coinCount},
              {"gemCount", r.gemCount},
              {"day", r.day}};
}

void ReadRankingBand(const json& j, RewardInfos& r) {
  Read(j, "minRanking", r.minRanking);
  Read(j, "maxRanking", r.maxRanking);
  Read(j, "coinRewards", r.coinRewards);
  Read(j, "rockRewards", r.rockRewards);
  Read(j, "medalSprite", r.medalSprite);
}

json WriteRankingBand(const RewardInfos& r) {
  return json{{"minRanking", r.minRanking},
              {"maxRanking", r.maxRanking},
              {"coinRewards", r.coinRewards},
              {"rockRewards", r.rockRewards},
              {"medalSprite", r.medalSprite}};
}

void ReadEgg(const json& j, EggInfo& e) {
  Read(j, "id", e.id);
  Read(j, "eggName", e.eggName);
  Read(j, "dropRateFromBossKill", e.dropRateFromBossKill);
  Read(j, "eggSprite", e.eggSprite);
  Read(j, "eggModel", e.eggModel);
}

json WriteEgg(const EggInfo& e) {
  return json{{"id", e.id},
              {"eggName", e.eggName},
              {"dropRateFromBossKill", e.dropRateFromBossKill},
              {"eggSprite", e.eggSprite},
              {"eggModel", e.eggModel}};
}

template <class T>
T LoadCatalogue() {
  return T::FromJson(LoadContentAsset(T::kAssetName));
}

// The catalogue of the current world, loaded on first use: its runtime fields (what was bought,
// a mission's count) belong to that world and go with it, so no run or test sees another's.
// Code outside any world (a tool's set-up) has one object of its own. Reload assigns into the
// object, so every reference handed out by Instance() stays valid.
template <class T, class Load>
T& PerWorld(Load&& load) {
  if (eng::World::HasCurrent()) {
    eng::Services& services = eng::World::Current().services();
    if (T* t = services.Find<T>()) return *t;
    // Loading finishes before the object is provided, so an exception on the way leaves no
    // half-filled service behind. The returned reference outlives the local pointer only through
    // the share given to the services.
    auto owned = std::make_shared<T>(load());
    services.Provide<T>(owned);
    return *owned;
  }
  static T outside = load();
  return outside;
}
template <class T>
T& Shared() {
  return PerWorld<T>([] { return LoadCatalogue<T>(); });
}

// Indexed by the number of EggDropDataIndex, so the order must match the enum: 1 gives Christmas.
// A new table also needs a larger array in EggDropTables and an entry in ReloadAllCatalogues().
constexpr std::array<const char*, 3> kEggTableNames{"SlimeInvasion", "Christmas", "ChristmasBuffed"};

}  // namespace

json LoadContentAsset(std::string_view name) {
  auto text = content::Asset(name);
  if (!text) {
    eng::Log::Error("content asset \"" + std::string(name) + "\" is missing");
    return nullptr;
  }
  // The last argument turns parse exceptions off: malformed text comes back as a discarded value,
  // tested next. The third is the parser callback, unused here.
  json j = json::parse(text->begin(), text->end(), nullptr, false);
  if (j.is_discarded()) {
    eng::Log::Error("content asset \"" + std::string(name) + "\" is not valid JSON");
    return nullptr;
  }
  return j;
}

template <class T>
T& Catalogue<T>::Instance() {
  return Shared<T>();
}
template <class T>
void Catalogue<T>::Reload() {
  // Assignment replaces the contents, so pointers to records inside the old lists dangle
  // afterwards even though the catalogue's own address holds. In a world that has not used the
  // catalogue yet the asset is read twice, once by Instance() and once for the new value.
  Instance() = LoadCatalogue<T>();
}
// The member templates are defined in this source file, so a catalogue used elsewhere links only
// if it is instantiated here. A new catalogue type needs its own line.
template class Catalogue<SlimeData>;
template class Catalogue<LandData>;
template class Catalogue<FarmData>;
template class Catalogue<BarnData>;
template class Catalogue<MissionData>;
template class Catalogue<OutfitData>;
template class Catalogue<GunData>;
template class Catalogue<AvatarData>;
template class Catalogue<RewardData>;
template class Catalogue<LeaderboardRewardsData>;

// ---- SlimeData
SlimeData SlimeData::FromJson(const json& j) {
  SlimeData d;
  ReadList(j, "slimeInfos", d.slimeInfos, ReadSlime);
  return d;
}
// The inner braces make this a member named slimeInfos; a single pair would give a two-element
// array.
json SlimeData::ToJson() const { return json{{"slimeInfos", WriteList(slimeInfos, WriteSlime)}}; }

// ---- LandData
LandData LandData::FromJson(const json& j) {
  LandData d;
  ReadList(j, "landInfos", d.landInfos, ReadLand);
  return d;
}
json LandData::ToJson() const { return json{{"landInfos", WriteList(landInfos, WriteLand)}}; }

// ---- FarmData
FarmData FarmData::FromJson(const json& j) {
  // Starts with the header's five-step ladder. Each of the two number lists is replaced whole and
  // on its own, so an asset with three farmSlimes and no percentSucess ends up with three against
  // five.
  FarmData d;
  Read(j, "farmSlimes", d.farmSlimes);
  Read(j, "percentSucess", d.percentSucess);
  ReadList(j, "farmInfos", d.farmInfos, ReadFarm);
  return d;
}
json FarmData::ToJson() const {
  return json{{"farmSlimes", farmSlimes},
              {"percentSucess", percentSucess},
              {"farmInfos", WriteList(farmInfos, WriteFarm)}};
}

// ---- BarnData
BarnData BarnData::FromJson(const json& j) {
  BarnData d;
  ReadList(j, "barnInfos", d.barnInfos, ReadBarn);
  return d;
}
json BarnData::ToJson() const { return json{{"barnInfos", WriteList(barnInfos, WriteBarn)}}; }

// ---- MissionData
MissionData MissionData::FromJson(const json& j) {
  MissionData d;
  Read(j, "startTime", d.startTime);
  Read(j, "daysCycle", d.daysCycle);
  ReadList(j, "missionInfos", d.missionInfos, ReadMission);
  return d;
}
json MissionData::ToJson() const {
  return json{{"startTime", startTime},
              {"daysCycle", daysCycle},
              {"missionInfos", WriteList(missionInfos, WriteMission)}};
}

// ---- OutfitData
OutfitData OutfitData::FromJson(const json& j) {
  OutfitData d;
  ReadList(j, "outfitInfos", d.outfitInfos,
           [](const json& item, OutfitInfo& o) { ReadShopItem(item, "oId", o.oId, o); });
  return d;
}
json OutfitData::ToJson() const {
  return json{{"outfitInfos", WriteList(outfitInfos, [](const OutfitInfo& o) {
                 return WriteShopItem("oId", o.oId, o);
               })}};
}

// ---- GunData
GunData GunData::FromJson(const json& j) {
  GunData d;
  ReadList(j, "gunInfos", d.gunInfos,
           [](const json& item, GunInfo& g) { ReadShopItem(item, "gId", g.gId, g); });
  return d;
}
json GunData::ToJson() const {
  return json{{"gunInfos", WriteList(gunInfos, [](const GunInfo& g) {
                 return WriteShopItem("gId", g.gId, g);
               })}};
}

// ---- AvatarData
AvatarData AvatarData::FromJson(const json& j) {
  AvatarData d;
  ReadList(j, "avatarInfos", d.avatarInfos, ReadAvatar);
  return d;
}
json AvatarData::ToJson() const {
  return json{{"avatarInfos", WriteList(avatarInfos, [](const AvatarInfo& a) {
                 return json{{"id", a.id}, {"sprite", a.sprite}};
               })}};
}

// ---- RewardData
RewardData RewardData::FromJson(const json& j) {
  RewardData d;
  ReadList(j, "rewardInfos", d.rewardInfos, ReadReward);
  return d;
}
json RewardData::ToJson() const { return json{{"rewardInfos", WriteList(rewardInfos, WriteReward)}}; }

// ---- LeaderboardRewardsData
LeaderboardRewardsData LeaderboardRewardsData::FromJson(const json& j) {
  LeaderboardRewardsData d;
  ReadList(j, "rewardInfos", d.rewardInfos, ReadRankingBand);
  return d;
}
json LeaderboardRewardsData::ToJson() const {
  return json{{"rewardInfos", WriteList(rewardInfos, WriteRankingBand)}};
}

// ---- EggDropData
std::string EggDropData::AssetName(EggDropDataIndex index) {
  // A negative number wraps to a very large size_t, so the one bound test below covers both ends:
  // -1 and 3 both give EggDropData_Unknown.
  auto i = static_cast<std::size_t>(index);
  return std::string("EggDropData_") + (i < kEggTableNames.size() ? kEggTableNames[i] : "Unknown");
}

namespace {
// Services are found by type, and the three tables share the type EggDropData, so this wrapper
// gives the set a type of its own.
struct EggDropTables {
  std::array<EggDropData, 3> tables;
};
}  // namespace

EggDropData& EggDropData::Instance(EggDropDataIndex index) {
  // The first request in a world loads all three tables, whichever index was asked for. Later ones
  // only pick from the array.
  auto& tables = PerWorld<EggDropTables>([] {
    EggDropTables t;
    for (std::size_t i = 0; i < t.tables.size(); ++i)
      t.tables[i] = FromJson(LoadContentAsset(AssetName(static_cast<EggDropDataIndex>(i))));
    return t;
  }).tables;
  auto i = static_cast<std::size_t>(index);
  // A number outside the three falls back to the first table, SlimeInvasion, so the reference is
  // always to a real element.
  return tables[i < tables.size() ? i : 0];
}

void EggDropData::Reload(EggDropDataIndex index) {
  Instance(index) = FromJson(LoadContentAsset(AssetName(index)));
}

EggDropData EggDropData::FromJson(const json& j) {
  EggDropData d;
  Read(j, "eventId", d.eventId);
  ReadList(j, "eggInfos", d.eggInfos, ReadEgg);
  return d;
}

json EggDropData::ToJson() const {
  return json{{"eventId", eventId}, {"eggInfos", WriteList(eggInfos, WriteEgg)}};
}

// Works on the current world's objects, or on the outside set when there is none; other worlds
// keep theirs. The list is kept by hand, so a new catalogue has to be added.
void ReloadAllCatalogues() {
  SlimeData::Reload();
  LandData::Reload();
  FarmData::Reload();
  BarnData::Reload();
  MissionData::Reload();
  OutfitData::Reload();
  GunData::Reload();
  AvatarData::Reload();
  RewardData::Reload();
  LeaderboardRewardsData::Reload();
  for (auto index : {EggDropDataIndex::SlimeInvasion, EggDropDataIndex::Christmas,
                     EggDropDataIndex::ChristmasBuffed})
    EggDropData::Reload(index);
}

}  // namespace game
