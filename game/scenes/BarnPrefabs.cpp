#include "game/scenes/BarnPrefabs.h"

#include <memory>
#include <vector>

#include "engine/nav/NavArea.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderable.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/GameController.h"
#include "game/core/GameEnums.h"
#include "game/core/PoolManager.h"
#include "game/player/CharacterBoy.h"
#include "game/player/PlayerController.h"
#include "game/ranch/Barn.h"
#include "game/ranch/BarnPlort.h"
#include "game/ranch/BarnUpgradeUI.h"
#include "game/ranch/CheckPlayerNearShop.h"
#include "game/ranch/CheckPlayerNearWorker.h"
#include "game/ranch/RanchNavGround.h"
#include "game/ranch/Worker.h"
#include "game/scenes/RanchPrefabs.h"
#include "game/scenes/SceneParts.h"
#include "game/ui/panels/BarnPanelLayout.h"

using eng::GameObject;
using eng::Prefab;
using eng::Renderable;
using eng::Vec3;
using RanchPrefabs::KindColor;
using RanchPrefabs::Tune;
using scene::Child;
using scene::Kinds;
using scene::AddLook;
using scene::LookKind;

namespace BarnPrefabs {

namespace {

// The worker's full sign meets nothing but the player.
constexpr int kWorkerSignLayer = 27;
constexpr uint32_t kWorkerColor = 0x2f6db5;

// Templates live for the process; pools key on their addresses.
std::vector<std::unique_ptr<Prefab>>& Owned() {
  static std::vector<std::unique_ptr<Prefab>> owned;
  return owned;
}

template <class T>
const Prefab& FlyingPlort(std::vector<const Prefab*>& cache, int id, const char* what, const char* tune) {
  if (cache.empty()) cache.assign(kSlimeKinds, nullptr);
  size_t i = id >= 0 && id < kSlimeKinds ? size_t(id) : 0;
  if (!cache[i]) {
    auto p = std::make_unique<Prefab>();
    p->name = std::string(what) + "_" + std::to_string(i);
    int kind = static_cast<int>(i);
    p->build = [kind, tune](GameObject& o) {
      bool was = o.activeSelf();
      o.SetActive(false);
      o.layer = Layer(LayerIngame::GroundPlort);
      auto* body = o.AddComponent<eng::Rigidbody>();
      body->mass = 0.5f;
      body->drag = 0.5f;
      o.AddComponent<eng::SphereCollider>(0.18f);
      AddLook(o, LookKind::Plort, Renderable::Shape::Crystal, KindColor(kind), {0.36f, 0.36f, 0.36f}, {}, "glossy");
      auto* f = o.AddComponent<T>();
      f->flySpeed = Tune(tune, "flySpeed", 18);
      f->rotateSpeed = Tune(tune, "rotateSpeed", 12);
      o.SetActive(was);
    };
    cache[i] = p.get();
    Owned().push_back(std::move(p));
  }
  // Every world's pool, not only the first one's: the template outlives the world that made it,
  // and a game in a world without the pool recycles these differently.
  if (auto* pool = PoolManager::Instance()) pool->CreatePool(cache[i], 0);
  return *cache[i];
}

// Builds one worker under the barn at `local`, with its movement, model, "Full!" sign and player
// check. The worker keeps the address of `kind`, so that entry must outlive it and must not move.
Worker* BuildWorker(eng::World& w, GameObject& barnObj, int number, const game::SlimeInfo& kind, Vec3 local) {
  auto* o = Child(w, barnObj, barnObj.name + " Worker " + std::to_string(number), local);
  o->layer = Layer(LayerIngame::Worker);
  auto* body = o->AddComponent<eng::Rigidbody>();
  // Kinematic and without gravity, so physics forces do not compete with the navigation agent for
  // its position.
  body->isKinematic = true;
  body->useGravity = false;
  // A trigger: it meets corrals and its barn without pushing slimes, plorts or the player.
  auto* shape = o->AddComponent<eng::SphereCollider>(0.45f);
  shape->isTrigger = true;
  // Centred at 0.8 with radius 0.45, the sphere spans heights 0.35 to 1.25 above the worker's
  // feet.
  shape->center = {0, 0.8f, 0};
  auto* agent = o->AddComponent<eng::NavMeshAgent>();
  agent->acceleration = 12;
  agent->angularSpeed = 360;
  auto* worker = o->AddComponent<Worker>();
  worker->agent.Reset(agent);
  worker->backpackCapacity = static_cast<int>(Tune("Worker", "backpackCapacity", 30));
  worker->baseSpeed = Tune("Worker", "baseSpeed", 5);
  worker->maxTossTime = Tune("Worker", "maxTossTime", 20);
  worker->carrot = &RanchPrefabs::Carrot();
  worker->slimeInfo = &kind;

  // Without a model the worker is still built, but animator, gun and carrot spawn point are not
  // set here.
  if (const Prefab* model = CharacterModelTemplate(0)) {
    GameObject* m = model->Instantiate(w, &o->transform);
    m->name = "outfit_worker";
    if (auto* look = m->GetComponent<Renderable>()) look->color = kWorkerColor;
    if (auto* boy = m->GetComponent<CharacterBoy>()) {
      // The model and the worker are linked both ways, and the model is marked as not being the
      // player's.
      boy->isPlayer = false;
      boy->worker.Reset(worker);
      worker->animator.Reset(boy);
      worker->gun = boy->gun;
      worker->carrotSpawnPos = boy->carrotSpawnPos;
      // The worker's whirl and mouth are the workers' own layers, which plorts tell apart.
      if (Gun* gun = boy->gun.get(); gun && gun->tornado) {
        gun->tornado->layer = Layer(LayerIngame::TornadoWorker);
        // Only direct children of the whirl change layer; anything nested deeper keeps its own.
        for (auto* c : gun->tornado->transform.children()) c->gameObject().layer = Layer(LayerIngame::HarvestPointWorker);
      }
    }
  }
  auto* sign = Child(w, *o, "fullCanvas", {0, 2.6f, 0});
  AddLook(*sign, LookKind::Bubble, Renderable::Shape::Label, 0xff5252, {2.4f, 0.9f, 0}, {}, "bubble")->text = "Full!";
  sign->SetActive(false);
  worker->fullCanvas.Reset(sign);
  // The player check sits on a child of its own because its layer meets nothing but the player,
  // while the worker's body must still meet corrals and the barn.
  auto* near = Child(w, *o, "nearWorker");
  near->layer = kWorkerSignLayer;
  near->AddComponent<eng::SphereCollider>(6.f)->isTrigger = true;
  auto* check = near->AddComponent<CheckPlayerNearWorker>();
  check->worker.Reset(worker);
  check->showInfo.Reset(sign);
  return worker;
}

// Sets global layer rules rather than anything on one barn. Each barn runs it again, which is
// harmless because the same pairs get the same values.
void IgnoreWorkerLayers() {
  using L = LayerIngame;
  // The third argument is false only for the player's layer, so that one pair is switched on and
  // the other 31 are ignored.
  for (int other = 0; other < 32; ++other)
    eng::Physics::IgnoreLayerCollision(kWorkerSignLayer, other, other != Layer(L::Player));
  // The worker's whirl and mouth ride on its body: they must not enter barns, corrals, plots or
  // markets for it, nor take the player's plorts.
  for (L part : {L::TornadoWorker, L::HarvestPointWorker})
    for (L volume : {L::Land, L::Farm, L::Barn, L::Shop, L::Player, L::Walkable, L::Worker})
      eng::Physics::IgnoreLayerCollision(Layer(part), Layer(volume));
}

}  // namespace

const Prefab& BarnPlort(int slimeId) {
  // Each of these two functions has its own cache; a shared one would hand out the wrong plort
  // type for a kind already built.
  static std::vector<const Prefab*> cache;
  return FlyingPlort<::BarnPlort>(cache, slimeId, "BarnPlort", "BarnPlort");
}

const Prefab& WorkerPlort(int slimeId) {
  static std::vector<const Prefab*> cache;
  return FlyingPlort<::WorkerPlort>(cache, slimeId, "WorkerPlort", "WorkerPlort");
}

GameObject* BuildBarn(eng::World& w, GameObject& plot, const std::string& name, const nlohmann::json& spec) {
  IgnoreWorkerLayers();
  auto* b = Child(w, plot, name, {0, 0, 4});
  b->layer = Layer(LayerIngame::Barn);
  AddLook(*b, LookKind::Barn, Renderable::Shape::Box, 0xb5483b, {8, 5, 6}, {0, 2.5f, 0}, "barn");
  // Walking in through the doors: the volume covers the building and its doorstep.
  auto* volume = b->AddComponent<eng::BoxCollider>(Vec3{8, 3, 8});
  volume->isTrigger = true;
  volume->center = {0, 1.5f, -1};
  auto* barn = b->AddComponent<Barn>();
  // A missing key takes the default given here, but a value of the wrong type throws, as does a
  // spec that is not a JSON object.
  barn->barnId = spec.value("barnId", 0);
  barn->slimeInfos = Kinds(spec.value("slimeInfos", nlohmann::json::array()));
  barn->baseBarnPrice = spec.value("baseBarnPrice", 0);
  barn->barnPricePerLevel = spec.value("barnPricePerLevel", 0);
  barn->baseWorkerPrice = spec.value("baseWorkerPrice", std::vector<int>{});
  barn->workerPricePerLevel = spec.value("workerPricePerLevel", std::vector<int>{});
  barn->baseSlimeCapacitys = spec.value("baseSlimeCapacitys", std::vector<int>{});

  // The capacity board above the doors, shown while the player is near; low and small enough to
  // stand clear of the HUD, and well out from the wall: it faces the camera, so it leans back
  // and would sink into the loft and the roof.
  auto* board = Child(w, *b, "barnInfoCanvas", {0, 3.1f, -4.8f});
  AddLook(*board, LookKind::BarnBoard, Renderable::Shape::Label, 0xffffff, {3.4f, 1.9f, 0}, {}, "barn_board");
  board->SetActive(false);
  // One object serves as both the thing to show or hide and the label to write on.
  barn->barnInfoCanvas.Reset(board);
  barn->boardLabel.Reset(board);
  auto* near = Child(w, *b, "near");
  // Wider than the entry volume, from z -10 to 8, so the board appears before the player reaches
  // the doors.
  auto* nearVolume = near->AddComponent<eng::BoxCollider>(Vec3{18, 3, 18});
  nearVolume->isTrigger = true;
  nearVolume->center = {0, 1.5f, -1};
  auto* checker = near->AddComponent<CheckPlayerNearShop>();
  checker->showInfo.Reset(board);
  checker->barn.Reset(barn);

  auto* vfx = Child(w, *b, "vfxUpgrade", {0, 0.2f, -3});
  AddLook(*vfx, LookKind::Ring, Renderable::Shape::Ring, 0xffe066, {5, 0.1f, 5})->castShadow = false;
  vfx->SetActive(false);
  barn->vfxUpgrade.Reset(vfx);

  const int slots = static_cast<int>(barn->slimeInfos.size());
  for (int i = 0; i < slots; ++i) {
    // Slots stand 1.6 apart starting at -1.6, so three workers get x of -1.6, 0 and 1.6, centred
    // on the doors.
    Vec3 at{-1.6f + 1.6f * static_cast<float>(i), 0, -2.5f};
    // Workers, plort models and slime kinds share one index, so the two lists must grow together
    // and in the order of `slimeInfos`.
    barn->workers.emplace_back(BuildWorker(w, *b, i, barn->slimeInfos[size_t(i)], at));
    barn->workerPlortModels.push_back(&WorkerPlort(barn->slimeInfos[size_t(i)].sId));
  }
  return b;
}

void InstallBarns(eng::World& w, GameObject& island, GameController& gc, GameObject& hudOwner) {
  // Asking for each kind here builds all the barn plort templates up front, so `barnPlortModels`
  // needs room for kSlimeKinds entries.
  for (int k = 0; k < kSlimeKinds; ++k) gc.barnPlortModels[size_t(k)] = &BarnPlort(k);
  auto* ground = Child(w, island, "NavGround");
  auto* area = ground->AddComponent<eng::NavArea>();
  ground->AddComponent<RanchNavGround>()->area.Reset(area);
  BuildBarnPanel(w, hudOwner);
}

}  // namespace BarnPrefabs
