#pragma once
#include <array>
#include <string>

#include "engine/core/Object.h"

class PlayerController;
class Worker;

// The vacuum and shot nozzle on the character model.
class Gun : public eng::Component {
 public:
  eng::Handle<eng::GameObject> spawnPoint;
  eng::Handle<eng::GameObject> tornado;
  eng::Handle<eng::GameObject> gunMeshRenderer;
  std::string shotColor = "shot";
  std::string vacuumColor = "vacuum";
  std::string currentMaterial;

  void ShotColor();
  void VacuumColor();
};

// The character model shared by the player and the barn workers.
class CharacterBoy : public eng::Component {
 public:
  bool isPlayer = true;
  std::array<eng::Handle<eng::GameObject>, 4> carrotSpawnPos;
  eng::Handle<PlayerController> playerController;
  eng::Handle<Worker> worker;
  eng::Handle<Gun> gun;
  eng::Handle<eng::GameObject> upgradeVfx;
  eng::Handle<eng::GameObject> fishingRod, hook, fishingLine;
  eng::Handle<eng::GameObject> rodTip;  // where the line leaves the rod
  // Animation parameters the owner writes; the model's animation reads them.
  float speedParam = 0;
  bool isAction = false;
  bool isPullRod = false;
  // The cast: "StartFishing" swings the rod, whose release frame comes this long after.
  float castReleaseTime = 0.6f;
  std::string lastTrigger;
  int upgradeVfxPlays = 0;

  void SetUpPlayer(PlayerController& player);
  void TossCarrot();
  void ReleaseHook();
  void PlayUpgradeVfx();
  void SetTrigger(const std::string& name);

  void Start() override;

 private:
  eng::Sequence CastSequence();
};
