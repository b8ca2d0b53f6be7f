#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "game/core/ContentCatalogues.h"

class GameController;
class GameManager;

// A market: while the player stands in its volume it takes the player's plorts one per fixed
// step, last kind first, and each flies from the HUD to the market and pays when it arrives.
class Shop : public eng::Component {
 public:
  int playerLayer = 7;
  std::vector<game::SlimeInfo> slimeInfos;
  std::vector<std::string> plortImages;
  std::vector<std::string> plortPrices;
  // The sign's drawn price label of each entry (beside a plort of the kind's colour).
  std::vector<eng::Handle<eng::GameObject>> plortPriceObjects;
  bool isSelling = false;
  int intParam = 1;
  int plortCount = 0;

  // Fills the price sign from the kinds: icons and prices, with "K" from 1000.
  void LoadSign();
  void Selling();
  void StopSelling();
  bool CheckPlortEmpty() const;
  void SellSlime(int id);
  void SellLastSlime(int id);

  void EnterVolume(eng::GameObject& other);
  void ExitVolume(eng::GameObject& other);
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
  void Start() override;
  void FixedUpdate() override;

 private:
  eng::Sequence LastSlimeSequence(int id);
  eng::Vec3 PlortSpawnPoint(int id) const;
};
