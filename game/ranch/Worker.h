#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/math/Vec.h"
#include "game/core/ContentCatalogues.h"
#include "game/seams/CorralWorker.h"

namespace eng {
class Rigidbody;
class NavMeshAgent;
}  // namespace eng
class Barn;
class Farm;
class Gun;
class CharacterBoy;

enum class WorkerState : int32_t {
  None = 0,
  MoveToFarm = 1,
  PlaceEgg = 2,
  FeedCarrot = 3,
  Vacuum = 4,
  MoveToBarn = 5,
  Full = 6,
};
const char* WorkerStateName(WorkerState s);

// A barn hand: walks to the nearest open corral of its kind, runs it as the player would (egg,
// carrots, vacuum) into its backpack, and carries the backpack back to its barn.
class Worker : public eng::Component, public CorralWorker {
 public:
  const game::SlimeInfo* slimeInfo = nullptr;
  eng::Handle<Barn> barn;
  int workerNumber = 0;
  int backpackCapacity = 30;
  int barnLayer = 20;
  eng::Rigidbody* rigid = nullptr;
  float baseSpeed = 5;
  eng::Handle<eng::NavMeshAgent> agent;
  // The character model; its speedParam and isAction are the animation's "Speed" and "IsAction".
  eng::Handle<CharacterBoy> animator;
  eng::Handle<Gun> gun;
  std::array<eng::Handle<eng::GameObject>, 4> carrotSpawnPos;
  const eng::Prefab* carrot = nullptr;
  float rotateSpeed = 120;
  float carrotDelay = 0.05f;
  float maxTossTime = 20;
  double timeToStopToss = 0;
  eng::Vec3 farmPosOffset{-0.5f, 0, -0.5f};
  eng::Handle<eng::GameObject> fullCanvas;
  eng::Handle<Farm> farm;
  WorkerState workerState = WorkerState::None;
  // Weight of the model's "Toss" layer.
  float tossLayerWeight = 0;
  // Carrots thrown so far (the state view reads it).
  int carrotsSpawned = 0;

  int level() const;
  // This worker's slot of the barn record's backpack array (0 without a barn).
  int Backpack() const;
  void SetBackpack(int n);
  bool BackpackFull() const { return Backpack() >= backpackCapacity; }
  // Where it stands to work its corral.
  eng::Vec3 FarmPoint() const;

  void PlaceEgg();
  void Shot() override;
  void Vacuum() override;
  void Walk() override;
  void BackToBarn();
  void StandAndShowFull();
  void LoadSpeed(float percent);
  void OnBarnFree();
  void Toss();
  void TossCarrot();
  // A plort of its corral reached its collection point.
  void AddPlort();
  int WorkerSlimeType() const override;
  void OnPlortCollected() override { AddPlort(); }

  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter(eng::Collider& other) override;

 private:
  void StopActing();
  void FullOrBack();
  bool SendTo(eng::Vec3 point);
  Farm* NearestFarm() const;
  eng::Sequence CarrotStream();
  eng::Sequence TossSequence();
  void SpawnCarrot(eng::Transform& at);
};
