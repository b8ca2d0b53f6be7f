/*
 * Runs a barn that stores plorts per kind, fed by workers and emptied by the player. Waking binds
 * the barn to a record, and starting it draws the board and credits what the workers made while
 * the game was closed. From then on deliveries, collections and upgrades change that record
 * directly, and the board is redrawn from it after each change to the store or the barn level.
 * Kinds, workers and the record's arrays share one slot index, so their order must agree. In
 * generation mode the record is built from the designer values and handed to the catalogue on the
 * save event.
 */
#include "game/ranch/Barn.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderable.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/core/PoolManager.h"
#include "game/seams/Cooldowns.h"
#include "game/ranch/BarnPlort.h"
#include "game/ranch/BarnUpgradeUI.h"
#include "game/ranch/Worker.h"
#include "game/seams/TrackingEvent.h"

void Barn::Awake() {
  playerLayer = 7;
  workerLayer = 19;
  barnData = &game::BarnData::Instance();
  barnInfo = nullptr;
  GameManager* gm = GameManager::Instance();
  if (gm && gm->gameState == GameState::GenerateData) {
    size_t slots = slimeInfos.size();
    ownRecord_ = game::BarnInfo{};
    ownRecord_.barnID = barnId;
    ownRecord_.barnLevel = 1;
    ownRecord_.baseBarnPrice = baseBarnPrice;
    ownRecord_.barnPricePerLevel = barnPricePerLevel;
    ownRecord_.baseWorkerPrice = baseWorkerPrice;
    ownRecord_.workerPricePerLevel = workerPricePerLevel;
    ownRecord_.baseSlimeCapacitys = baseSlimeCapacitys;
    ownRecord_.plortInBarn.assign(slots, 0);
    ownRecord_.plortInWorker.assign(slots, 0);
    ownRecord_.levelWorker.assign(slots, 0);
    barnInfo = &ownRecord_;
    return;
  }
  // The loop takes references, so barnInfo points at the catalogue's own entry and later changes
  // to counts and levels land there without a copy back.
  for (auto& r : barnData->barnInfos)
    if (r.barnID == barnId) {
      barnInfo = &r;
      break;
    }
  if (!barnInfo) {
    // Every barn should have a record; without one it plays from nothing and is not saved.
    eng::Log::Warning("Barn " + std::to_string(barnId) + " has no record in BarnData");
    ownRecord_ = game::BarnInfo{};
    ownRecord_.barnID = barnId;
    barnInfo = &ownRecord_;
  }
  // Padding comes last because the methods below index the record's arrays by slot after checking
  // only the number of kinds.
  Pad();
}

// A save written for a barn with other kinds can hold shorter arrays; every slot of this barn
// needs an entry (an empty one stores nothing and employs nobody).
void Barn::Pad() {
  size_t slots = slimeInfos.size();
  // Arrays only grow: entries beyond this barn's kinds stay in the record.
  auto fit = [slots](std::vector<int>& v, int fill) {
    if (v.size() < slots) v.resize(slots, fill);
  };
  fit(barnInfo->plortInBarn, 0);
  fit(barnInfo->plortInWorker, 0);
  fit(barnInfo->levelWorker, 0);
  fit(barnInfo->baseSlimeCapacitys, 0);
  fit(barnInfo->baseWorkerPrice, 0);
  fit(barnInfo->workerPricePerLevel, 0);
  barnInfo->barnLevel = std::clamp(barnInfo->barnLevel, 0, kMaxLevel);
  for (size_t i = 0; i < slots; ++i) {
    barnInfo->levelWorker[i] = std::clamp(barnInfo->levelWorker[i], 0, kMaxLevel);
    barnInfo->plortInBarn[i] = std::max(0, barnInfo->plortInBarn[i]);
    barnInfo->plortInWorker[i] = std::max(0, barnInfo->plortInWorker[i]);
  }
}

void Barn::Start() {
  // The callback captures this barn, so OnDestroy has to remove it; the flag keeps a second Start
  // from registering twice.
  if (!listening_) Events::RegisterListener(EventID::OnSaveLandData, this, [this](const std::any&) { OnSaveLandData(); });
  listening_ = true;
  GameManager* gm = GameManager::Instance();
  // A barn being generated shows no board and credits no offline production, so its record keeps
  // the zero counts from Awake.
  if (gm && gm->gameState == GameState::GenerateData) return;
  plortImage.clear();
  for (auto& k : slimeInfos) plortImage.push_back(k.plortSprite);
  LoadCapacity();
  LoadWorker();
}

void Barn::OnDestroy() {
  if (listening_) Events::RemoveListener(EventID::OnSaveLandData, this);
  listening_ = false;
}

void Barn::OnSaveLandData() {
  GameManager* gm = GameManager::Instance();
  // Only the generation mode collects records; in play the catalogue already holds this one.
  if (!gm || gm->gameState != GameState::GenerateData || !barnInfo || !barnData) return;
  // The catalogue receives a copy, so later changes to ownRecord_ do not reach it.
  barnData->barnInfos.push_back(*barnInfo);
}

int Barn::SlotCount() const { return static_cast<int>(slimeInfos.size()); }

namespace {
// Levels and counts may come from a save or a command: the arithmetic on them is done wide
// and its result kept within an int.
int Level(int v) { return std::clamp(v, 0, Barn::kMaxLevel); }
int Bounded(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }
}  // namespace

// Room grows linearly with the barn level: a base of 50 at level 3 holds 150. Level 0 and an
// unknown index both give 0.
int Barn::Capacity(int index) const {
  if (!barnInfo || index < 0 || index >= SlotCount()) return 0;
  return Bounded(static_cast<long long>(Level(barnInfo->barnLevel)) * barnInfo->baseSlimeCapacitys[size_t(index)]);
}

// An index without a slot counts as full, since both sides are then 0.
bool Barn::PlortIsFull(int index) const { return StoredIn(index) >= Capacity(index); }

int Barn::StoredIn(int index) const {
  if (!barnInfo || index < 0 || index >= SlotCount()) return 0;
  return barnInfo->plortInBarn[size_t(index)];
}

// The price of the next upgrade rises with the present level: base 100 and 50 per level cost 250
// at level 3.
int Barn::BarnPrice() const {
  if (!barnInfo) return 0;
  return Bounded(static_cast<long long>(barnInfo->baseBarnPrice) +
                 static_cast<long long>(barnInfo->barnPricePerLevel) * Level(barnInfo->barnLevel));
}

int Barn::WorkerPrice(int index) const {
  if (!barnInfo || index < 0 || index >= SlotCount()) return 0;
  size_t i = size_t(index);
  return Bounded(static_cast<long long>(barnInfo->baseWorkerPrice[i]) +
                 static_cast<long long>(barnInfo->workerPricePerLevel[i]) * Level(barnInfo->levelWorker[i]));
}

// --- the board ---

void Barn::LoadBarn() { LoadCapacity(); }

// The lists are sized before the sequence starts because it indexes them unchecked. Resizing keeps
// the old values, so each bar stands at its last state until its turn comes. An inactive barn gets
// the whole board in one go instead.
void Barn::LoadCapacity() {
  size_t n = slimeInfos.size();
  slimeSliders.resize(n, 0);
  slimePercents.resize(n, "0%");
  if (gameObject().activeInHierarchy()) StartSequence(LoadCapacitySequence());
  else ApplyBoard();
}

namespace {
// A barn of level 0 has no room at all: its bars stay empty rather than dividing by nothing.
float Fill(int stored, int capacity) { return capacity > 0 ? static_cast<float>(stored) / static_cast<float>(capacity) : 0.f; }
// Whole percent; the cast is done only on a value an int holds (a save or a command can put
// any count in the store).
std::string Percent(float v) {
  // The fraction is cut, not rounded: 0.456 shows as 45%. A store above its capacity may show more
  // than 100%, as 30 of 20 gives 150%.
  float pct = std::isfinite(v) ? std::clamp(v * 100.f, 0.f, 1e9f) : 0.f;
  return std::to_string(static_cast<int>(pct)) + "%";
}
}  // namespace

void Barn::WriteBoard() {
  auto* r = boardLabel ? boardLabel->GetComponent<eng::Renderable>() : nullptr;
  if (!r) return;
  // One line per kind: its name, a bar of ten cells and the percentage label.
  std::string text;
  for (size_t i = 0; i < slimeInfos.size() && i < slimeSliders.size() && i < slimePercents.size(); ++i) {
    if (!text.empty()) text += "\n";
    // The bar is rounded and capped at ten cells, so 0.456 fills five and an overfull store fills
    // all ten.
    int filled = static_cast<int>(std::lround(std::clamp(slimeSliders[i], 0.f, 1.f) * 10));
    std::string bar;
    for (int c = 0; c < 10; ++c) bar += c < filled ? "\u2588" : "\u2591";
    text += slimeInfos[i].ShownName() + " " + bar + " " + slimePercents[i];
  }
  r->text = text;
}

// Kinds are refreshed one after another, each bar a frame ahead of its label. Counts are read at
// each step, so a change made while the sequence runs shows for the kinds still to come.
eng::Sequence Barn::LoadCapacitySequence() {
  for (size_t i = 0; i < slimeInfos.size(); ++i) {
    slimeSliders[i] = Fill(StoredIn(int(i)), Capacity(int(i)));
    WriteBoard();
    co_await eng::NextFrame();
    slimePercents[i] = Percent(slimeSliders[i]);
    WriteBoard();
  }
}

// Sizes the lists itself, so it does not depend on LoadCapacity having run before.
void Barn::ApplyBoard() {
  size_t n = slimeInfos.size();
  slimeSliders.resize(n, 0);
  slimePercents.resize(n, "0%");
  for (size_t i = 0; i < n; ++i) {
    slimeSliders[i] = Fill(StoredIn(int(i)), Capacity(int(i)));
    slimePercents[i] = Percent(slimeSliders[i]);
  }
  WriteBoard();
}

// --- workers and offline production ---

void Barn::LoadWorker() {
  // Offline production may be credited only once per barn object; a repeated call would add the
  // same minutes again.
  if (workersLoaded_ || !barnInfo) return;
  workersLoaded_ = true;
  const double away = eng::Service<Cooldowns>().BarnAwayTime(barnInfo->barnID);
  // A clock set back while the game was closed gives a negative time away: nothing was made.
  long long minutes = away > 0 ? static_cast<long long>(std::floor(away / 60)) : 0;
  for (size_t i = 0; i < workers.size() && i < slimeInfos.size(); ++i) {
    Worker* w = workers[i].get();
    if (!w) continue;
    // The worker is bound to its slot before the hiring check, so one not yet employed also knows
    // its barn and kind.
    w->barn.Reset(this);
    w->slimeInfo = &slimeInfos[i];
    w->workerNumber = static_cast<int>(i);
    w->LoadSpeed(1);
    if (barnInfo->levelWorker[i] <= 0) {
      w->gameObject().SetActive(false);
      continue;
    }
    w->gameObject().SetActive(true);
    // Each full minute earns ten plorts per hired worker, whatever the level: 150 seconds away
    // count as 2 minutes and give 20.
    long long earned = minutes * 10;
    if (earned <= 0) continue;
    // A store already above capacity has no room rather than negative room, which would otherwise
    // inflate the rest below.
    long long room = std::max(0LL, 0LL + Capacity(int(i)) - barnInfo->plortInBarn[i]);
    if (earned < room) {
      barnInfo->plortInBarn[i] += static_cast<int>(earned);
    } else {
      // The maximum keeps an overfull store as it is instead of cutting it down to capacity.
      barnInfo->plortInBarn[i] = std::max(Capacity(int(i)), barnInfo->plortInBarn[i]);
      long long rest = earned - room;
      // What the barn cannot hold goes to the worker's backpack, and anything past its capacity is
      // lost. With 45 of 50 stored and 20 earned, 5 fill the barn and 15 go on to the backpack.
      barnInfo->plortInWorker[i] = static_cast<int>(std::min<long long>(barnInfo->plortInWorker[i] + rest, w->backpackCapacity));
    }
  }
  ApplyBoard();
}

// Raises the level and puts the worker to work, but neither checks nor takes the price, which is
// left to the caller.
void Barn::UpgradeWorker(int workerNumber) {
  if (!barnInfo || workerNumber < 0 || workerNumber >= SlotCount()) return;
  int& level = barnInfo->levelWorker[size_t(workerNumber)];
  // Read before the level changes, since afterwards a first hire looks like any other upgrade.
  bool firstHire = level <= 0;
  level = std::min(Level(level) + 1, kMaxLevel);
  if (size_t(workerNumber) < workers.size())
    if (Worker* w = workers[size_t(workerNumber)].get(); w && level >= 1) {
      w->barn.Reset(this);
      w->slimeInfo = &slimeInfos[size_t(workerNumber)];
      w->workerNumber = workerNumber;
      // LoadWorker switches unhired workers off, so a first hire has to switch this one on.
      w->gameObject().SetActive(true);
      w->LoadSpeed(1);
    }
  PlayUpgradeVfx();
  TrackingEvent::LogEventUpgrade("UPGRADE_WORKER_" + std::to_string(barnInfo->barnID) + "_" + std::to_string(workerNumber), level);
  if (firstHire) {
    // Sent for a first hire only. The parameters are a list of name and value pairs: worker 1 of
    // barn 2 gives "Count" with "2_1".
    AnalyticsEvent e;
    e.name = "WorkerCount";
    e.target = "publisher";
    e.parameters = nlohmann::json::array(
        {nlohmann::json::array({"Count", std::to_string(barnInfo->barnID) + "_" + std::to_string(workerNumber)})});
    SendAnalytics(std::move(e));
  }
}

void Barn::UpGradeBarn() {
  if (!barnInfo) return;
  barnInfo->barnLevel = std::min(Level(barnInfo->barnLevel) + 1, kMaxLevel);
  PlayUpgradeVfx();
  // The same store is now a smaller share: 30 plorts at 50 per level drop from 60% to 30% when
  // level 1 becomes 2.
  LoadCapacity();
  TrackingEvent::LogEventUpgrade("UPGRADE_BARN_" + std::to_string(barnInfo->barnID), barnInfo->barnLevel);
}

void Barn::PlayUpgradeVfx() {
  gameObject().world().audio().PlayOneShot("upgrade_a");
  if (!vfxUpgrade) return;
  vfxUpgrade->SetActive(true);
  StartSequence(HideVfx());
}

eng::Sequence Barn::HideVfx() {
  co_await eng::Wait(1.2);
  // The handle is tested again because the effect object may have gone during the wait.
  if (vfxUpgrade) vfxUpgrade->SetActive(false);
}

// --- who walks in ---

void Barn::OnTriggerEnter(eng::Collider& other) {
  eng::GameObject& o = other.gameObject();
  if (o.layer == playerLayer) {
    OnPlayerEnter();
  } else if (o.layer == workerLayer) {
    // A worker employed by another barn is ignored when it crosses this trigger.
    if (Worker* w = o.GetComponentInParent<Worker>(); w && w->barn.get() == this) OnWorkerEnter(*w);
  }
}

// Purely for show: the count is how many models fly, not how many plorts change hands, and the
// callers have already moved the real numbers.
void Barn::SpawnFlying(const eng::Prefab* prefab, eng::Vec3 at, int count) {
  if (!prefab) return;
  auto* pool = PoolManager::Instance();
  for (int k = 0; k < count; ++k)
    if (eng::GameObject* p = pool->Spawn(prefab, at)) {
      if (auto* into = p->GetComponent<WorkerPlort>()) into->barn.Reset(&gameObject());
      p->SetActive(true);
    }
}

void Barn::OnPlayerEnter() {
  GameManager* gm = GameManager::Instance();
  if (!barnInfo || !gm) return;
  GameController* gc = GameController::HasInstance() ? GameController::Instance() : nullptr;
  bool collected = false;
  int took = 0;
  eng::Vec3 at = transform().position() + eng::Vec3{0, 1, 0};
  for (size_t i = 0; i < slimeInfos.size(); ++i) {
    // A reference into the record, so setting it to 0 further down empties the store itself.
    int& stored = barnInfo->plortInBarn[i];
    if (stored <= 0) continue;
    int id = slimeInfos[i].sId;
    // The sum is done wide and capped, so a very large total stops at the int limit instead of
    // wrapping to a negative count.
    if (id >= 0 && id < kSlimeKinds) gm->plortCount[size_t(id)] = Bounded(0LL + gm->plortCount[size_t(id)] + stored);
    took = Bounded(0LL + took + stored);
    stored = 0;
    collected = true;
    SpawnFlying(gc && id >= 0 && id < kSlimeKinds ? gc->barnPlortModels[size_t(id)] : nullptr, at, 10);
  }
  if (collected) {
    ++collections;
    lastCollected = took;
  }
  // Follows the loop so that the board shows the emptied store; the full workers are likewise told
  // only once there is room.
  LoadCapacity();
  for (auto& h : workers)
    if (Worker* w = h.get(); w && w->workerState == WorkerState::Full) w->OnBarnFree();
  if (barnInfoCanvas) barnInfoCanvas->SetActive(false);
  if (auto* panel = eng::FindService<BarnUpgradeUI>()) panel->ShowBarnPanel(*this, collected);
}

void Barn::OnWorkerEnter(Worker& worker) {
  int i = worker.workerNumber;
  if (!barnInfo || i < 0 || i >= SlotCount()) return;
  int room = std::max(0, Capacity(i) - barnInfo->plortInBarn[size_t(i)]);
  int carried = worker.Backpack();
  // Only what fits is handed over: with room for 5 and 12 carried, 5 go in and 7 stay in the
  // backpack.
  if (carried > room) {
    worker.SetBackpack(carried - room);
    barnInfo->plortInBarn[size_t(i)] += room;
  } else {
    barnInfo->plortInBarn[size_t(i)] += carried;
    worker.SetBackpack(0);
  }
  // The state is reset even when part of the load stays with the worker.
  worker.workerState = WorkerState::None;
  // The unloading is shown only when there was something to unload.
  if (carried > 0)
    SpawnFlying(size_t(i) < workerPlortModels.size() ? workerPlortModels[size_t(i)] : nullptr,
                worker.transform().position() + eng::Vec3{0, 1, 0}, 15);
  ApplyBoard();
}
