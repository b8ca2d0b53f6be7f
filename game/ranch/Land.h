#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "game/core/ContentCatalogues.h"

class Farm;
class GameController;
class GameManager;

// What a plot carries (analytics and the minimap star).
enum class SpecialLand : int { None = 0, Shop1 = 1, Shop2 = 2, FishShop = 3, Barn1 = 4, UpgradeHouse = 5, Barn2 = 6, ShopMiniPlort1 = 7 };
const char* SpecialLandName(SpecialLand s);
bool SpecialLandFromName(const std::string& name, SpecialLand& out);

// The tile a plot shows on the minimap.
enum class MinimapTile { None, QuestionMark, StarMark, PlatformColor };

// One land plot of the island grid.
class Land : public eng::Component {
 public:
  std::string landId;
  eng::Handle<eng::GameObject> landCollider;  // the purchase volume's object (layer Land)
  eng::Handle<Farm> farm;
  game::LandData* landData = nullptr;
  int landLayer = 8;
  float basePrice = 0;
  int baseRock = 0;
  eng::Handle<eng::GameObject> textObj;           // the price sign
  eng::Handle<eng::GameObject> coinImage, rockImage;
  std::string currentPriceText, currentRockText;  // the sign's two labels
  eng::Vec2 coinImagePosition{-50, 0};
  eng::Handle<eng::GameObject> groundObj;
  std::vector<eng::Handle<eng::GameObject>> onGroundObj;
  bool platformMinimapShown = false;
  MinimapTile platformMinimap = MinimapTile::None;
  bool specialMinimapShown = false;
  std::vector<eng::Handle<Land>> nearLands;
  game::LandInfo* landInfo = nullptr;
  int tutorialLandIndex = -1;
  SpecialLand specialLand = SpecialLand::None;
  eng::Handle<eng::GameObject> miniGameSlime;
  const eng::Prefab* rockPlort = nullptr;
  float coinToShowAd = 5000;

  void CheckStartStatus();
  void OnLandOpen();
  void OnNearLandOpen();
  void OpenLandBySpecialEventStatue();
  void SetMinimap(bool isOpen, bool isNear);
  void OnSaveLandData();

  // The record's state by its prices.
  static bool IsOpen(const game::LandIndex& r) { return r.currentPrice > -50 && r.currentPrice <= 0 && r.currentRock <= 0; }
  static bool IsLinked(const game::LandIndex& r) { return r.currentPrice < -50; }
  // "open", "forSale", "linked" or "closed".
  std::string Status() const;
  void WriteLabels();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // Catalogue generation: a touching plot in the same row or column is a neighbour.
  void OnTriggerEnter(eng::Collider& other) override;

 private:
  void Open(bool withTutorialAndReward);
  void AfterGroundGrown(bool withReward);
  void SetShown(eng::Handle<eng::GameObject>& o, bool shown, bool scaleZero);
  bool started_ = false;
  // The fresh record of the catalogue-generation mode (appended on OnSaveLandData).
  game::LandInfo ownRecord_;
  bool listening_ = false;
  int rocksOwed_ = 0;  // paid at the opening, not yet sent flying
};
