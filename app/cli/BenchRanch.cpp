#include "app/cli/BenchRanch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/replay/StateDigest.h"
#include "app/common/Session.h"
#include "engine/format/Format.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/random/Random.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/GameEnums.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/core/PoolManager.h"
#include "game/ranch/Barn.h"
#include "game/ranch/Farm.h"
#include "game/ranch/Land.h"
#include "game/ranch/Plort.h"
#include "game/ranch/Shop.h"
#include "game/ranch/Slime.h"
#include "game/ranch/Worker.h"
#include "game/scenes/PlayScene.h"

using nlohmann::json;

namespace {
constexpr int kKeeperEvery = 10;   // frames between the keeper's rounds
constexpr int kRestartSale = 90;   // frames between restarts of the market's selling cursor
constexpr int kPlortsInHand = 40;  // the player's stock of each kind the market buys
constexpr int kCollectEvery = 600; // frames between the player's rounds of the barns
constexpr int kStagger = 30;       // frames between the corrals' first eggs at scale 1
constexpr float kCopyOffset = 200;  // east of the island for each copy of its corral plots

bool Active(const eng::Transform& t) { return t.gameObject().activeInHierarchy() && !t.gameObject().destroyed(); }

// The island with `copies` more of its corral plots, each with its own land and corral record.
json ScaledLayout(int copies) {
  json layout = game::LoadContentAsset("IslandLayout");
  json plots = layout["plots"];
  for (int c = 1; c <= copies; ++c)
    for (const json& plot : plots) {
      if (!plot.contains("farm")) continue;
      float x = plot.value("x", 0.f) + kCopyOffset * float(c), z = plot.value("z", 0.f);
      std::string id = eng::fmt::FormatGeneral(x) + "/" + eng::fmt::FormatGeneral(z);
      float price = plot.value("basePrice", 0.f);
      int rock = plot.value("baseRock", 0);
      int kind = plot["farm"].value("slimeType", 0);
      layout["plots"].push_back({{"id", id}, {"x", x}, {"z", z}, {"basePrice", price}, {"baseRock", rock},
                                 {"farm", {{"slimeType", kind}}}});
      game::LandInfo land;
      land.landIndex = {id, price, price, rock, rock};
      game::LandData::Instance().landInfos.push_back(land);
      game::FarmInfo farm;
      farm.farmId = id;
      farm.slimeType = kind;
      game::FarmData::Instance().farmInfos.push_back(farm);
    }
  return layout;
}
}  // namespace

BenchRanch::BenchRanch(int scale, std::string dataDir) {
  // The session's world has fresh catalogues of its own: an earlier ranch's records went with it.
  Session::Options options;
  options.dataDir = std::move(dataDir);
  session_ = std::make_unique<Session>(options);
  Session& s = *session_;
  if (scale > 1) {
    json layout = ScaledLayout(scale - 1);
    s.world().RegisterScene(static_cast<int>(SceneIndex::Menu), "Menu",
                            [layout](eng::World& w) { BuildPlayScene(w, layout); });
    stagger_ = std::max(1, kStagger / scale);  // every corral started within the warm-up
  }
  // Through the loader, whose waits are game seconds, to the play scene.
  s.Exec({{"cmd", "wait"}, {"path", "Intro"}, {"op", "absent"}, {"frames", 1800}});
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
  // Every barn's workers hired; they walk to the corrals of their kinds and run them.
  for (Barn* barn : w.FindObjectsOfType<Barn>(false))
    for (int i = 0; i < barn->SlotCount(); ++i) barn->UpgradeWorker(i);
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
      if (farm->worker) continue;  // a worker runs it
      // The first eggs are laid one after another, so the corrals run out of step.
      bool started = frames_ >= stagger_ * index++;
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
  // The barns emptied now and then, as a player collecting, so the workers go on unloading.
  if (frames_ % kCollectEvery == 0)
    for (Barn* barn : w.FindObjectsOfType<Barn>(false))
      if (barn->barnInfo) {
        for (int& n : barn->barnInfo->plortInBarn) n = 0;
        for (auto& h : barn->workers)
          if (Worker* wk = h.get(); wk && wk->workerState == WorkerState::Full) wk->OnBarnFree();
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
  for (Worker* wk : w.FindObjectsOfType<Worker>(false)) {
    ++c.workers;
    int st = static_cast<int>(wk->workerState);
    if (st >= 0 && st < 7) ++c.workersByState[st];
  }
  for (auto* o : w.Objects()) c.objects += o->activeInHierarchy() && !o->destroyed();
  c.colliders = w.physics().colliderCount();
  c.bodies = w.physics().bodyCount();
  c.contacts = w.physics().contactCount();
  c.triggerPairs = w.physics().triggerPairCount();
  return c;
}

uint64_t BenchRanch::Digest() { return replay::StateDigest(session_->world()); }

BenchRanch::Timing BenchRanch::Time(long frames, int warmup) {
  for (int i = 0; i < warmup; ++i) Frame();
  std::vector<double> us;
  us.reserve(size_t(std::max(frames, 1L)));
  for (long i = 0; i < frames; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    Frame();
    auto t1 = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  Timing t;
  t.frames = frames;
  if (us.empty()) return t;
  t.mean = std::accumulate(us.begin(), us.end(), 0.0) / double(us.size());
  std::sort(us.begin(), us.end());
  auto pct = [&](double p) { return us[std::min(us.size() - 1, size_t(p * double(us.size())))]; };
  t.p50 = pct(0.5);
  t.p95 = pct(0.95);
  t.max = us.back();
  return t;
}

std::string BenchRanch::Report(const Counts& c, const Timing& t, uint64_t digest) {
  char buf[800];
  std::snprintf(buf, sizeof buf,
                "ranch: %d open plots, %d corrals, %d slimes, %d plorts lying, %d live objects\n"
                "physics: %zu colliders, %zu bodies, %zu contacts, %zu trigger pairs\n"
                "corrals by state (ReadyHatch NoEgg Egg OneSlime FourSlimes Plort): %d %d %d %d %d %d\n"
                "workers: %d hired, by state (None MoveToFarm PlaceEgg FeedCarrot Vacuum MoveToBarn Full): %d %d %d %d %d %d %d\n"
                "frames %ld: mean %.1f us, p50 %.1f us, p95 %.1f us, max %.1f us per frame\n"
                "state digest: %016llx\n",
                c.openPlots, c.corrals, c.slimes, c.plorts, c.objects, c.colliders, c.bodies, c.contacts, c.triggerPairs,
                c.byState[0], c.byState[1], c.byState[2], c.byState[3], c.byState[4], c.byState[5], c.workers,
                c.workersByState[0], c.workersByState[1], c.workersByState[2], c.workersByState[3], c.workersByState[4],
                c.workersByState[5], c.workersByState[6], t.frames, t.mean, t.p50,
                t.p95, t.max, static_cast<unsigned long long>(digest));
  return buf;
}
