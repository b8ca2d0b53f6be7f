#include "app/cli/BenchRanch.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/Session.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/core/PoolManager.h"
#include "game/ranch/Farm.h"
#include "game/ranch/Land.h"
#include "game/ranch/Plort.h"
#include "game/ranch/Shop.h"
#include "game/ranch/Slime.h"

using nlohmann::json;

namespace {
constexpr int kKeeperEvery = 10;   // frames between the keeper's rounds
constexpr int kRestartSale = 90;   // frames between restarts of the market's selling cursor
constexpr int kPlortsInHand = 40;  // the player's stock of each kind the market buys
constexpr int kStagger = 30;       // frames between the corrals' first eggs

bool Active(const eng::Transform& t) { return t.gameObject().activeInHierarchy() && !t.gameObject().destroyed(); }
}  // namespace

BenchRanch::BenchRanch() {
  session_ = std::make_unique<Session>(Session::Options{});
  Session& s = *session_;
  s.Exec({{"cmd", "frames"}, {"n", 10}});
  s.Exec({{"cmd", "tap"}});
  eng::World& w = s.world();
  // Every plot open, as if bought.
  for (int pass = 0; pass < 3; ++pass)
    for (Land* land : w.FindObjectsOfType<Land>(true))
      if (land->landInfo && !Land::IsOpen(land->landInfo->landIndex)) land->OnLandOpen();
  s.Exec({{"cmd", "frames"}, {"n", 240}});  // grounds and buildings grown
  // Every corral past its first hatch, each with the kind its record holds.
  for (Farm* farm : w.FindObjectsOfType<Farm>(true)) {
    if (!farm->farmInfo) continue;
    if (farm->state() == FarmState::ReadyHatch) {
      farm->farmInfo->farmState = static_cast<int>(FarmState::NoEgg);
      if (farm->farmFog) farm->farmFog->SetActive(false);
      farm->ShowKindSign();
    }
  }
  // The player sells at the big market.
  s.Exec({{"cmd", "teleport"}, {"x", 20}, {"z", -20}});
  s.Exec({{"cmd", "frames"}, {"n", 2}});
}

BenchRanch::~BenchRanch() = default;

void BenchRanch::Keep() {
  eng::World& w = session_->world();
  GameManager* gm = GameManager::Instance();
  GameController* gc = GameController::HasInstance() ? GameController::Instance() : nullptr;
  if (frames_ % kKeeperEvery == 0) {
    int index = 0;
    for (Farm* farm : w.FindObjectsOfType<Farm>(false)) {
      // The first eggs are laid one after another, so the corrals run out of step.
      bool started = frames_ >= kStagger * index++;
      switch (farm->state()) {
        case FarmState::NoEgg:
          if (started) farm->AddEgg();
          break;
        case FarmState::OneSlime:
        case FarmState::FourSlimes: {
          // A carrot dropped on every slime, as the rain does.
          std::vector<eng::Vec3> at;
          for (auto* c : farm->transform().children())
            if (Active(*c) && c->gameObject().GetComponent<Slime>()) at.push_back(c->position());
          if (farm->slimeContainer)
            for (auto* c : farm->slimeContainer->transform.children())
              if (Active(*c)) at.push_back(c->position());
          if (gc && gc->carrotInRain)
            for (auto p : at)
              if (auto* o = PoolManager::Instance()->Spawn(gc->carrotInRain, p + eng::Vec3(0, 1.2f, 0), eng::Quat::Identity()))
                o->SetActive(true);
          break;
        }
        case FarmState::Plort:
          // Vacuumed: every plort lying in the corral goes to the player.
          if (farm->plortContainer)
            for (auto* c : std::vector<eng::Transform*>(farm->plortContainer->transform.children()))
              if (Active(*c))
                if (auto* p = c->gameObject().GetComponent<Plort>()) farm->MinusPlort(*p, true);
          break;
        default:
          break;
      }
    }
  }
  if (gm) {
    for (int k : {0, 1, 2, 5, 6, 3, 7, 15})
      if (gm->plortCount[size_t(k)] < kPlortsInHand) gm->plortCount[size_t(k)] = kPlortsInHand;
  }
  if (frames_ % kRestartSale == 0)
    for (Shop* shop : w.FindObjectsOfType<Shop>(false))
      if (shop->isSelling || shop->gameObject().name == "Market 20/-20") {
        // The market stops after a bundle; stepping out and back in restarts it.
        shop->Selling();
      }
}

void BenchRanch::Frame() {
  Keep();
  session_->Step();
  ++frames_;
}

BenchRanch::Counts BenchRanch::Count() {
  Counts c;
  eng::World& w = session_->world();
  for (Land* land : w.FindObjectsOfType<Land>(true))
    if (land->landInfo && Land::IsOpen(land->landInfo->landIndex)) ++c.openPlots;
  for (Farm* farm : w.FindObjectsOfType<Farm>(false)) {
    ++c.corrals;
    int st = static_cast<int>(farm->state());
    if (st >= 0 && st < 7) ++c.byState[st];
    for (auto* k : farm->transform().children())
      if (Active(*k) && k->gameObject().GetComponent<Slime>()) ++c.slimes;
    c.slimes += farm->SlimeChildren();
    c.plorts += farm->PlortChildren();
  }
  for (auto* o : w.Objects()) c.objects += o->activeInHierarchy() && !o->destroyed();
  c.colliders = w.physics().colliderCount();
  c.bodies = w.physics().bodyCount();
  c.contacts = w.physics().contactCount();
  c.triggerPairs = w.physics().triggerPairCount();
  return c;
}
