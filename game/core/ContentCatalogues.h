#pragma once
// The designer-edited catalogues: one object per asset, loaded on first use and shared for the
// whole process. Several record fields are live game state (marked "runtime"); the save file
// copies exactly those out and back in.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace game {

enum class CollectType : int { Coin = 0, Gem = 1, Daily = 2, Ad = 3 };
enum class RewardType : int { Coin = 0, Gem = 1, Costume = 2, Pet = 3 };
enum class EggDropDataIndex : int { SlimeInvasion = 0, Christmas = 1, ChristmasBuffed = 2 };

struct SlimeInfo {
  int sId = 0;
  std::string sname;        // the kind's key in saves and analytics
  std::string displayName;  // what a player reads; empty: the key
  const std::string& ShownName() const { return displayName.empty() ? sname : displayName; }
  float price = 0;
  std::string slimeBoardImage;
  std::string slime1Model;
  std::string slime4Model;
  std::string plortModel;
  std::string plortSprite;
  std::string workerAvatarSprite;
  std::string color;  // "#rrggbb", the renderer's tint for the kind's slimes and plorts
  bool isHatched = false;  // runtime
  bool wasSet = false;
};

struct LandIndex {
  std::string id;
  float basePrice = 0;
  float currentPrice = 0;  // runtime
  int baseRock = 0;
  int currentRock = 0;  // runtime
};

struct LandInfo {
  LandIndex landIndex;
  std::vector<LandIndex> nearLandIndexs;
  bool wasSet = false;
};

struct FarmInfo {
  std::string farmId;
  int slimeType = 0;    // runtime
  int farmState = 0;    // runtime
  int slime4Count = 0;  // runtime
  int plortCount = 0;   // runtime
  int rerollCount = 0;  // runtime
  bool wasSet = false;
};

struct BarnInfo {
  int barnID = 0;
  int barnLevel = 0;  // runtime
  int baseBarnPrice = 0;
  int barnPricePerLevel = 0;
  std::vector<int> baseWorkerPrice;
  std::vector<int> workerPricePerLevel;
  std::vector<int> baseSlimeCapacitys;
  std::vector<int> plortInBarn;    // runtime
  std::vector<int> levelWorker;    // runtime
  std::vector<int> plortInWorker;  // runtime
  bool wasSet = false;
};

struct MissionInfo {
  int missionId = 0;
  std::string missionName;
  int delayStartTime = 0;
  int missionLength = 0;
  int maxValue = 0;
  int gems = 0;
  float coinsPerLevel = 0;
  std::string lastMission;  // runtime
  int count = 0;            // runtime
  bool isTake = false;      // runtime
  bool wasSet = false;
};

struct OutfitInfo {
  int oId = 0;
  std::string name;
  std::string shopSprite;
  std::string model;
  float price = 0;
  CollectType collectType = CollectType::Coin;
  bool isBought = false;  // runtime
};

struct GunInfo {
  int gId = 0;
  std::string name;
  std::string shopSprite;
  std::string model;
  float price = 0;
  CollectType collectType = CollectType::Coin;
  bool isBought = false;  // runtime
};

struct AvatarInfo {
  int id = 0;
  std::string sprite;
};

struct RewardInfo {
  int id = 0;
  RewardType rewardType = RewardType::Coin;
  float coinCount = 0;
  int gemCount = 0;
  int day = 1;
};

struct RewardInfos {
  int minRanking = 0;
  int maxRanking = 0;
  int coinRewards = 0;
  int rockRewards = 0;
  std::string medalSprite;
};

struct EggInfo {
  int id = 0;
  std::string eggName;
  float dropRateFromBossKill = 0;
  std::string eggSprite;
  std::string eggModel;
};

// Each catalogue below offers the same four entry points (the first two from Catalogue<T>):
//   Instance()  the current world's object, loaded from its asset on first use in that world;
//               the same object for the world's lifetime (its runtime fields are that world's).
//   Reload()    re-reads the authored asset into that same object. Tests and the designers'
//               tools use it; play never does (it would wipe the runtime state).
//   FromJson()  a catalogue built from JSON; missing fields keep their defaults.
//   ToJson()    the catalogue as JSON, in the asset's own layout.
template <class T>
class Catalogue {
 public:
  static T& Instance();
  static void Reload();
};

class SlimeData : public Catalogue<SlimeData> {
 public:
  static constexpr std::string_view kAssetName = "SlimeData";
  std::vector<SlimeInfo> slimeInfos;

  static SlimeData FromJson(const nlohmann::json& j);
  nlohmann::json ToJson() const;
};

class LandData : public Catalogue<LandData> {
 public:
  static constexpr std::string_view kAssetName = "LandData";
  std::vector<LandInfo> landInfos;

  static LandData FromJson(const nlohmann::json& j);
  nlohmann::json ToJson() const;
};

class FarmData : public Catalogue<FarmData> {
 public:
  static constexpr std::string_view kAssetName = "FarmData";
  // The reroll ladder; these defaults are what a freshly made catalogue holds.
  std::vector<int> farmSlimes{0, 1, 2, 5, 6};
  std::vector<float> percentSucess{60, 30, 20, 10, 0};
  std::vector<FarmInfo> farmInfos;

  static FarmData FromJson(const nlohmann::json& j);
  nlohmann::json ToJson() const;
};

class BarnData : public Catalogue<BarnData> {
 public:
  static constexpr std::string_view kAssetName = "BarnData";
  std::vector<BarnInfo> barnInfos;

  static BarnData FromJson(const nlohmann::json& j);
  nlohmann::json ToJson() const;
};

class MissionData : public Catalogue<MissionData> {
 public:
  static constexpr std::string_view kAssetName = "MissionData";
  std::string startTime;
  int daysCycle = 0;
  std::vector<MissionInfo> missionInfos;

  static MissionData FromJson(const nlohmann::json& j);
  nlohmann::json ToJson() const;
};

class OutfitData : public Catalogue<OutfitData> {
 public:
  static constexpr std::string_view kAssetName = "OutfitData";
  std::vector<OutfitInfo> outfitInfos;

  static OutfitData FromJson(const nlohmann::json& j);
  nlohmann::json ToJson() const;
};

class GunData : public Catalogue<GunData> {
 public:
  static constexpr std::string_view kAssetName = "GunData";
  std::vector<GunInfo> gunInfos;

  static GunData FromJson(const nlohmann::json& j);
  nlohmann::json ToJson() const;
};

class AvatarData : public Catalogue<AvatarData> {
 public:
  static constexpr std::string_view kAssetName = "AvatarData";
  std::vector<AvatarInfo> avatarInfos;

  static AvatarData FromJson(const nlohmann::json& j);
  nlohmann::json ToJson() const;
};

class RewardData : public Catalogue<RewardData> {
 public:
  static constexpr std::string_view kAssetName = "RewardData";
  std::vector<RewardInfo> rewardInfos;

  static RewardData FromJson(const nlohmann::json& j);
  nlohmann::json ToJson() const;
};

class LeaderboardRewardsData : public Catalogue<LeaderboardRewardsData> {
 public:
  static constexpr std::string_view kAssetName = "LeaderboardRewardsData";
  std::vector<RewardInfos> rewardInfos;

  static LeaderboardRewardsData FromJson(const nlohmann::json& j);
  nlohmann::json ToJson() const;
};

// The event egg tables. There are three, one per EggDropDataIndex, stored as the assets
// "EggDropData_SlimeInvasion", "EggDropData_Christmas" and "EggDropData_ChristmasBuffed".
class EggDropData {
 public:
  int eventId = 0;
  std::vector<EggInfo> eggInfos;

  static std::string AssetName(EggDropDataIndex index);
  static EggDropData& Instance(EggDropDataIndex index);
  static void Reload(EggDropDataIndex index);
  static EggDropData FromJson(const nlohmann::json& j);
  nlohmann::json ToJson() const;
};

// The JSON of a compiled-in asset, or null (with an error logged) when it is missing or unreadable.
nlohmann::json LoadContentAsset(std::string_view name);

// Reloads every catalogue above from its asset (tests start from a clean world with it).
void ReloadAllCatalogues();

}  // namespace game
