#pragma once
#include "engine/core/Object.h"
#include "engine/core/Pace.h"
#include "game/seams/PlayerView.h"

class Land;
class Farm;
class CorralTargets;
class PlayerController;
class GameController;
class GameManager;

// The player's trigger handler: pays for land plots bit by bit and offers the corral's action.
class PlayerCollision : public eng::Component, public PlayerView {
 public:
  bool Present() const override { return true; }
  eng::Vec3 Position() const override { return transform().position(); }
  void Walk() override;
  void ShowJoystick(bool shown) override;
  void ShowModel(bool shown) override;
  bool ModelShown() const override;
  Farm* Corral() const override { return farm.get(); }
  // What the gun may aim at in the corral the player stands in, or null.
  const CorralTargets* CorralAim() const;
  eng::GameObject* Market() const override { return shopTransform.get(); }
  void SetMarket(eng::GameObject* market) override { shopTransform.Reset(market); }
  int landLayer = 8;
  int farmLayer = 10;
  bool isBuyingLandByCoin = false;
  bool isBuyingLandByRock = false;
  eng::Handle<Land> land;
  float coinParam = 0;
  float startPlayerCoin = 0;
  float startLandCoin = 0;
  eng::Handle<Farm> farm;
  // The market the player stands at (its object); sale plorts fly to it.
  eng::Handle<eng::GameObject> shopTransform;
  eng::Handle<PlayerController> playerController;

  void GetLandByCoin();
  void StopGetLandByCoin();
  void GetLandByRock();
  void StopGetLandByRock();

  // The volume hooks, also callable with the object of the volume directly.
  void EnterVolume(eng::GameObject& other);
  void ExitVolume(eng::GameObject& other);

  void Awake() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
  void Update() override;

 private:
  bool LandAcceptsPayment(const Land& l) const;
  void CoinDrain();
  void RockDrain();
  eng::Pace drainPace_{1.0 / 60, 0};
};

// The corral the player stands in, or null.
