#pragma once
#include <array>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/core/ContentCatalogues.h"

class GameController;

// The slime id each mission counts, by mission index.
inline constexpr std::array<int, 6> kMissionSlimeType{3, 8, 7, 1, 2, 15};

// A sale plort: flies from the HUD to the market the player stands at and pays on arrival.
class FlyPlort : public eng::Component {
 public:
  const game::SlimeInfo* slimeInfo = nullptr;
  eng::Handle<GameController> gameController;
  std::vector<eng::EaseType> easeTypes{eng::EaseType::InOutSine, eng::EaseType::OutQuad, eng::EaseType::InQuad,
                                       eng::EaseType::Linear};
  int shopLayer = 9;
  std::array<int, 6> missionType = kMissionSlimeType;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(eng::Collider& other) override;

 protected:
  // How many plorts this one stands for.
  virtual int Count() const { return 1; }
  // A single plort stops its flight and rings the till; a bundle does neither.
  virtual bool IsBundle() const { return false; }
  void StartFlight();
  void Arrive();
  std::vector<eng::Tween> tweens_;
  bool arrived_ = false;
};
