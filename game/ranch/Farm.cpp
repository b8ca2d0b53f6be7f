/*
 * Runs a corral through its cycle: unhatched, one big slime, four small ones, their plorts, and
 * back to an empty pen that waits for an egg. LoadData chooses the record that holds its counts
 * and kind, and LoadState rebuilds the pen's objects from it, so loading comes before play. Counts
 * are read from the children of two containers, often a frame after a spawn or recycle. Sequences
 * can overlap, so those that switch the state check it again after waiting. A reroll's ladder
 * index and chance stay in members between the offer and the draw.
 */
#include "game/ranch/Farm.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/platform/Log.h"
#include "engine/random/Random.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/core/PoolManager.h"
#include "engine/ui/Widgets.h"
#include "game/seams/HudCounters.h"
#include "game/seams/PlayerView.h"
#include "game/seams/TutorialGuide.h"
#include "game/ranch/Egg.h"
#include "game/ranch/HatchableEgg.h"
#include "game/ranch/Plort.h"
#include "game/ranch/Carrot.h"
#include "game/seams/CorralWorker.h"
#include "game/ranch/RerollPanel.h"
#include "game/ranch/Slime.h"
#include "game/seams/TrackingEvent.h"

namespace {
// Kinds in this range get an egg from rain only if one can be taken from the GameManager's eggs;
// see OnRain.
bool IsEventKind(int slimeType) { return slimeType >= 11 && slimeType <= 14; }

void ShowHudButton(FarmState s) {
  eng::Service<HudActions>().ShowButton(static_cast<int>(s));
}
void ShowHatchableEgg(HatchableEgg* egg) {
  eng::Service<HudActions>().SetHatchableEgg(egg);
}
// Both casts give null for an empty handle as well as for a component of another type, so callers
// need just one check.
PlayerView* ViewOf(const eng::Handle<eng::Component>& player) { return dynamic_cast<PlayerView*>(player.get()); }
CorralWorker* WorkerOf(const eng::Handle<eng::Component>& worker) { return dynamic_cast<CorralWorker*>(worker.get()); }

RerollPanel* FindRerollPanel(eng::World& world) {
  if (auto* p = world.FindObjectOfType<RerollPanel>(true)) return p;
  return world.CreateObject("RerollPanel")->AddComponent<RerollPanel>();
}
}  // namespace

const char* FarmStateName(FarmState s) {
  switch (s) {
    case FarmState::ReadyHatch: return "ReadyHatch";
    case FarmState::NoEgg: return "NoEgg";
    case FarmState::Egg: return "Egg";
    case FarmState::OneSlime: return "OneSlime";
    case FarmState::FourSlimes: return "FourSlimes";
    case FarmState::Plort: return "Plort";
    case FarmState::TutorialReroll: return "TutorialReroll";
  }
  // Reached when a number outside the enum was cast to FarmState.
  return "?";
}

SlimeKindTemplates SlimeTemplates(int slimeId) { return eng::Service<SlimeTemplateSource>().Templates(slimeId); }

// Counts direct children and gives 0 when there is no container.
int Farm::SlimeChildren() const { return slimeContainer ? slimeContainer->transform.childCount() : 0; }
int Farm::PlortChildren() const { return plortContainer ? plortContainer->transform.childCount() : 0; }

// The big slime stands in the corral itself, the small ones in their container: all are its children.
std::vector<eng::Vec3> Farm::HungrySlimes() const {
  std::vector<eng::Vec3> out;
  for (auto* s : gameObject().GetComponentsInChildren<Slime>())
    if (s->gameObject().activeInHierarchy() && !s->exploded) out.push_back(s->transform().position());
  return out;
}

std::vector<eng::Vec3> Farm::LyingPlorts() const {
  std::vector<eng::Vec3> out;
  for (auto* p : gameObject().GetComponentsInChildren<Plort>())
    if (p->gameObject().activeInHierarchy() && !p->harvestPoint) out.push_back(p->transform().position());
  return out;
}

void Farm::Awake() {
  playerLayer = 7;
  workerLayer = 19;
  gameManager = GameManager::Instance();
  slimeData = &game::SlimeData::Instance();
  farmData = &game::FarmData::Instance();
}

void Farm::Start() {
  RefreshController(gameController);
  if (!listening_) {
    Events::RegisterListener(EventID::OnSaveLandData, this, [this](const std::any&) { OnSaveLandData(); });
    Events::RegisterListener(EventID::OnRain, this, [this](const std::any&) { OnRain(); });
    listening_ = true;
  }
}

void Farm::OnDestroy() {
  // The callbacks capture this, so they have to leave the event bus before the corral goes.
  if (listening_) {
    Events::RemoveListener(EventID::OnSaveLandData, this);
    Events::RemoveListener(EventID::OnRain, this);
  }
  listening_ = false;
}

eng::GameObject* Farm::SpawnInContainer(const eng::Prefab* prefab, eng::Transform& container) {
  if (!prefab) return nullptr;
  eng::GameObject* o = PoolManager::Instance()->Spawn(prefab, &container, {}, {});
  // Placed after parenting, one unit above the corral's own position, wherever the container
  // stands.
  if (o) o->transform.SetPosition(transform().position() + eng::Vec3(0, 1, 0));
  return o;
}

eng::GameObject* Farm::SpawnInCorral(const eng::Prefab* prefab) {
  if (!prefab) return nullptr;
  return PoolManager::Instance()->Spawn(prefab, &transform(), {}, eng::Quat::AngleAxis(180, eng::Vec3::Up()));
}

void Farm::ExtraPush(eng::GameObject* o) {
  // Accepts null, so a spawn result can be passed straight in.
  if (o) AppearancePush(o->GetComponent<eng::Rigidbody>(), 30);
}

void Farm::ShowKindSign() {
  // Without a known kind the sign and the minimap icon keep what they showed before.
  if (!slimeInfo) return;
  farmBoardMaterial = slimeInfo->slimeBoardImage;
  if (farmBoardImage) {
    farmBoardImage->style = farmBoardMaterial;
    farmBoardImage->text = slimeInfo->ShownName();
  }
  specialMinimap = slimeInfo->plortSprite;
}

void Farm::ShowCloud(bool show) {
  if (cloud) cloud->SetActive(show);
}

// --- loading ---

void Farm::LoadData(const std::string& id) {
  landId = id;
  farmData = &game::FarmData::Instance();
  slimeData = &game::SlimeData::Instance();
  if (!gameManager) gameManager = GameManager::Instance();
  farmInfo = nullptr;
  // While data is being generated the corral works on its own record, which OnSaveLandData later
  // copies into the catalogue. Otherwise it edits the catalogue's record in place, and that
  // pointer holds only as long as farmInfos does not reallocate.
  if (gameManager && gameManager->gameState == GameState::GenerateData) {
    ownRecord_ = game::FarmInfo{};
    ownRecord_.farmId = id;
    ownRecord_.slimeType = slimeType;
    farmInfo = &ownRecord_;
  } else {
    // There is no early exit, so of several records with the same id the last one is used.
    for (auto& r : farmData->farmInfos)
      if (r.farmId == id) farmInfo = &r;
    if (!farmInfo) {
      // Every corral should have a catalogue record; without one it plays but is not saved.
      eng::Log::Warning("Farm " + id + " has no record in FarmData; it starts empty and is not saved");
      ownRecord_ = game::FarmInfo{};
      ownRecord_.farmId = id;
      ownRecord_.slimeType = slimeType;
      farmInfo = &ownRecord_;
    }
  }
  // A kind outside the catalogue leaves slimeInfo null, which the sign and the hatch tracking
  // check for.
  int kind = farmInfo->slimeType;
  slimeInfo = kind >= 0 && kind < static_cast<int>(slimeData->slimeInfos.size())
                  ? &slimeData->slimeInfos[static_cast<size_t>(kind)]
                  : nullptr;
  LoadState();
}

void Farm::LoadState() {
  FarmState s = state();
  // An unhatched corral gets fog and a blank sign, and nothing is spawned in it.
  if (s == FarmState::ReadyHatch) {
    if (farmFog) farmFog->SetActive(true);
    farmBoardMaterial = nothingMaterial;
    if (farmBoardImage) {
      farmBoardImage->style = nothingMaterial;
      farmBoardImage->text.clear();
    }
    specialMinimap.clear();
    return;
  }
  if (farmFog) farmFog->SetActive(false);
  ShowKindSign();
  SlimeKindTemplates t = SlimeTemplates(farmInfo->slimeType);
  switch (s) {
    // A corral saved with an egg comes back with the big slime itself rather than the egg.
    case FarmState::Egg:
    case FarmState::OneSlime:
      if (eng::GameObject* o = SpawnInCorral(t.slime1)) o->transform.SetPosition(transform().position());
      break;
    // Small slimes and plorts can lie in the pen together, hence the fall through: a record with 2
    // slimes and 5 plorts spawns both groups.
    case FarmState::FourSlimes:
      if (slimeContainer)
        for (int i = 0; i < farmInfo->slime4Count; ++i) ExtraPush(SpawnInContainer(t.slime4, slimeContainer->transform));
      [[fallthrough]];
    case FarmState::Plort:
      if (plortContainer)
        for (int i = 0; i < farmInfo->plortCount; ++i) ExtraPush(SpawnInContainer(t.plort, plortContainer->transform));
      break;
    default: break;
  }
}

// --- eggs ---

void Farm::SpawnFirstEgg() {
  // The state stays ReadyHatch while the egg waits; AfterEggHatched moves it on.
  if (state() != FarmState::ReadyHatch) return;
  eng::GameObject* o = SpawnInCorral(hatchableEggPrefab);
  if (farmFog) farmFog->SetActive(false);
  if (!o) return;
  auto* egg = o->GetComponent<HatchableEgg>();
  if (!egg) return;
  ShowHatchableEgg(egg);
  egg->farm.Reset(this);
  egg->isRerollEgg = false;
}

void Farm::AddEgg() {
  // The early return keeps a second egg out, since the first one moves the state to Egg.
  if (state() != FarmState::NoEgg) return;
  eng::GameObject* o = SpawnInCorral(eggPrefab);
  SetState(FarmState::Egg);
  if (o)
    if (auto* egg = o->GetComponent<Egg>()) egg->farm.Reset(this);
  if (playerInside) ShowHudButton(FarmState::Egg);
}

void Farm::AfterEggHatched() {
  SetState(FarmState::OneSlime);
  ShowKindSign();
  // The flag is set in the shared SlimeData record, so the event is logged once per kind and not
  // once per corral. The barn panel reads the same flag to uncover a worker's row.
  if (slimeInfo && !slimeInfo->isHatched) {
    const_cast<game::SlimeInfo*>(slimeInfo)->isHatched = true;
    TrackingEvent::LogEventNewSlime(slimeInfo->sname);
  }
}

bool Farm::CheckSlimeIsMax() const {
  // True when the corral's kind is the last on the reroll ladder; an empty ladder gives false.
  if (!farmData || farmData->farmSlimes.empty() || !farmInfo) return false;
  return farmData->farmSlimes.back() == farmInfo->slimeType;
}

// --- slimes and plorts ---

void Farm::AddSlime1() {
  FarmState s = state();
  // Egg is accepted along with NoEgg, because AddEgg has already moved the state on by the time
  // the slime comes out.
  if (s != FarmState::NoEgg && s != FarmState::Egg) return;
  SetState(FarmState::OneSlime);
  if (playerInside) ShowHudButton(FarmState::OneSlime);
  if (CorralWorker* w = WorkerOf(worker)) w->Shot();
}

void Farm::AddSlime4() {
  if (state() != FarmState::OneSlime) return;
  // The record follows the real number of children at each call, but only a count of exactly 4
  // switches the state; at 3 the corral stays in OneSlime.
  farmInfo->slime4Count = SlimeChildren();
  if (farmInfo->slime4Count == 4) SetState(FarmState::FourSlimes);
}

void Farm::MinusSlime4(Slime& slime) {
  // The position is copied now, so the sequence can place plorts there without reading the slime
  // again.
  StartSequence(MinusSlime4Sequence(eng::Handle<Slime>(&slime), slime.transform().position()));
}

eng::Sequence Farm::MinusSlime4Sequence(eng::Handle<Slime> slime, eng::Vec3 at) {
  int tool = gameManager ? gameManager->toolLevel : 0;
  // The slime being removed still counts as a child, so 1 means it is the last. It then leaves one
  // extra plort per tool level: level 2 gives two.
  if (tool > 0 && SlimeChildren() == 1 && plortContainer) {
    const eng::Prefab* plort = SlimeTemplates(farmInfo ? farmInfo->slimeType : 0).plort;
    for (int i = 0; i < tool && plort; ++i) {
      eng::GameObject* o = PoolManager::Instance()->Spawn(plort, &plortContainer->transform, {}, {});
      if (o) o->transform.SetPosition(at + eng::Vec3(0, 1, 0));
    }
  }
  co_await eng::NextFrame();
  // The slime may have gone or been recycled during the wait, and an inactive one must not be
  // recycled again.
  if (Slime* s = slime.get(); s && s->gameObject().activeInHierarchy()) PoolManager::Instance()->Recycle(&s->gameObject());
  // Gives the recycled slime a frame to leave the container before the children are counted.
  co_await eng::NextFrame();
  if (farmInfo) farmInfo->slime4Count = SlimeChildren();
}

// Carrots still lying in the pen when its slimes are done would feed the next slime before the
// corral has taken it in (a hatch keeps it waiting a second), and its burst would then be missed.
void Farm::ClearLooseCarrots() {
  auto* volume = gameObject().GetComponent<eng::BoxCollider>();
  if (!volume) return;
  // A box 10 wide gives a half width of 5, so a carrot 4 units from the centre along x is cleared
  // and one 6 units away stays. The height allows one unit more.
  eng::Vec3 half = volume->size * 0.5f, at = transform().position() + volume->center;
  for (Carrot* c : gameObject().world().FindObjectsOfType<Carrot>(false)) {
    eng::Vec3 p = c->transform().position() - at;
    if (std::fabs(p.x) <= half.x && std::fabs(p.z) <= half.z && std::fabs(p.y) <= half.y + 1)
      PoolManager::Instance()->Recycle(&c->gameObject());
  }
}

void Farm::AddPlort() {
  if (state() != FarmState::FourSlimes) return;
  StartSequence(AddPlortSequence());
}

eng::Sequence Farm::AddPlortSequence() {
  farmInfo->plortCount = PlortChildren();
  co_await eng::NextFrame();
  // Several plorts land in the same frame; the first to get here switches the corral.
  if (state() != FarmState::FourSlimes) co_return;
  // It takes at least 16 plorts. One slime may remain, because the last to burst can still be in
  // the container until MinusSlime4Sequence recycles it.
  if (PlortChildren() > 15 && SlimeChildren() <= 1) {
    SetState(FarmState::Plort);
    ShowCloud(false);
    // Follows the state change, so the pen is emptied of feed once its slimes are done.
    ClearLooseCarrots();
    if (PlayerView* pc = ViewOf(playerInside)) {
      pc->Walk();
      ShowHudButton(FarmState::Plort);
    }
    if (CorralWorker* w = WorkerOf(worker)) w->Vacuum();
  }
}

void Farm::MinusPlort(Plort& plort, bool isPlayer) {
  // A plort already collected is inactive, so a second call for it is ignored and does not add to
  // the player's or worker's count again.
  if (state() != FarmState::Plort || !plort.gameObject().activeInHierarchy()) return;
  // The worker is passed by copy, so the one present now gets the credit even if it leaves the
  // corral before the next frame.
  StartSequence(MinusPlortSequence(eng::Handle<Plort>(&plort), isPlayer, worker));
}

eng::Sequence Farm::MinusPlortSequence(eng::Handle<Plort> plort, bool isPlayer, eng::Handle<eng::Component> byWorker) {
  if (Plort* p = plort.get()) PoolManager::Instance()->Recycle(&p->gameObject());
  co_await eng::NextFrame();
  if (isPlayer) {
    RefreshController(gameController);
    if (gameController) gameController->PlusSlimeCount(farmInfo->slimeType);
  } else if (CorralWorker* w = WorkerOf(byWorker)) {
    w->OnPlortCollected();
  }
  farmInfo->plortCount = PlortChildren();
  co_await eng::NextFrame();
  // Several collections can end in the same frame with no plorts left; the first one changes the
  // state and the rest stop here.
  if (PlortChildren() > 0 || state() != FarmState::Plort) co_return;
  SetState(FarmState::NoEgg);
  bool guide = TutorialGuidePresent();
  TutorialGuide* tutorial = eng::FindService<TutorialGuide>();
  if (PlayerView* pc = ViewOf(playerInside)) {
    pc->Walk();
    // In the second corral, a pen of kind 0 emptied with the player inside during the tutorial
    // goes on to TutorialReroll, replacing the NoEgg set above.
    if (isSecondFarm && guide && farmInfo->slimeType == 0) {
      eng::Service<HudActions>().ShowTutorialRerollPanel();
      SetState(FarmState::TutorialReroll);
    }
    // The first corral shows no button while the guide is present.
    if (!(isFirstFarm && guide)) ShowHudButton(FarmState::NoEgg);
  }
  if (CorralWorker* w = WorkerOf(worker)) w->Walk();
  // The first emptied corral sends the player to the shop only while the tutorial is at its first
  // hatch; the second does so below during the reroll step, once its kind is 1.
  if (isFirstFarm && guide && tutorial && tutorial->tutState == TutorialState::FirstHatch) {
    tutorial->Show();
    tutorial->GoToShop0();
  }
  if (isSecondFarm && guide && tutorial && farmInfo->slimeType == 1 && tutorial->tutState == TutorialState::Reroll) {
    tutorial->Show();
    tutorial->GoToShop1();
  }
}

// --- rerolls ---

void Farm::CalculateReroll() {
  if (!farmInfo || !farmData) return;
  const auto& ladder = farmData->farmSlimes;
  // A kind that is not on the ladder is treated as its first step.
  slimeTypeIndex = 0;
  for (size_t i = 0; i < ladder.size(); ++i)
    if (ladder[i] == farmInfo->slimeType) slimeTypeIndex = static_cast<int>(i);
  float base = slimeTypeIndex < static_cast<int>(farmData->percentSucess.size())
                   ? farmData->percentSucess[static_cast<size_t>(slimeTypeIndex)]
                   : 0.f;
  // Each failed reroll adds 5 points: a base of 40 after two failures gives 50. The value is kept
  // for RerollSequence, so the offer has to be calculated before the egg is spawned.
  percentSuccess = base + 5.f * static_cast<float>(farmInfo->rerollCount);
  // The index is capped at the last step, so at the top the next kind is the current one.
  int next = ladder.empty() ? farmInfo->slimeType
                            : ladder[static_cast<size_t>(std::min<int>(slimeTypeIndex + 1, static_cast<int>(ladder.size()) - 1))];
  // After a failure the price is 3; a first try costs the GameManager's nextRerollGems, or 3
  // without a GameManager.
  int price = farmInfo->rerollCount > 0 ? 3 : (gameManager ? gameManager->nextRerollGems : 3);
  FindRerollPanel(gameObject().world())->ShowConfirm(farmInfo->slimeType, next, percentSuccess, price);
}

void Farm::SpawnRerollEgg() { StartSequence(RerollSequence()); }

eng::Sequence Farm::RerollSequence() {
  // The corral counts as unhatched again until the new egg hatches.
  SetState(FarmState::ReadyHatch);
  co_await eng::NextFrame();
  // Success needs a chance above the draw: with a chance of 40 a draw of 39 succeeds and a draw of
  // 40 fails.
  float r = eng::GlobalRandom().Range(0.f, 100.f);
  co_await eng::NextFrame();
  const auto& ladder = farmData->farmSlimes;
  int next = ladder.empty() ? farmInfo->slimeType
                            : ladder[static_cast<size_t>(std::clamp(slimeTypeIndex + 1, 0, static_cast<int>(ladder.size()) - 1))];
  // Runs a frame after slimeType changes and resets the failure bonus. A kind beyond the catalogue
  // keeps the old slimeInfo.
  auto succeed = [this, next] {
    slimeInfo = next < static_cast<int>(slimeData->slimeInfos.size()) ? &slimeData->slimeInfos[static_cast<size_t>(next)]
                                                                        : slimeInfo;
    farmInfo->rerollCount = 0;
    isSuccess = true;
  };
  // During the tutorial the second corral's reroll succeeds whatever was drawn.
  if (isSecondFarm && TutorialGuidePresent()) {
    farmInfo->slimeType = next;
    co_await eng::NextFrame();
    succeed();
    eng::Service<PlayerView>().ShowJoystick(true);
  } else if (percentSuccess > r) {
    farmInfo->slimeType = next;
    co_await eng::NextFrame();
    succeed();
  } else {
    // The kind stays as it was, and the higher count raises the chance of the next offer.
    farmInfo->rerollCount += 1;
    isSuccess = false;
  }
  co_await eng::NextFrame();
  // Success and failure both end in an egg, spawned after the outcome is stored so that the record
  // is settled before it can hatch.
  eng::GameObject* o = SpawnInCorral(hatchableEggPrefab);
  if (!o) co_return;
  if (auto* egg = o->GetComponent<HatchableEgg>()) {
    ShowHatchableEgg(egg);
    egg->farm.Reset(this);
    egg->isRerollEgg = true;
  }
}

// --- event bus ---

void Farm::OnSaveLandData() {
  // In other game states farmInfo is already the catalogue's record or an unsaved stand-alone one,
  // so nothing is added.
  if (!gameManager || gameManager->gameState != GameState::GenerateData || !farmInfo || !farmData) return;
  farmData->farmInfos.push_back(*farmInfo);
}

void Farm::OnRain() {
  if (!gameObject().activeInHierarchy() || !farmInfo) return;
  if (!PlayerWithin(transform().position(), rainRange)) return;
  switch (state()) {
    case FarmState::NoEgg:
      if (IsEventKind(farmInfo->slimeType)) {
        // With no egg of this kind to take, the corral gets neither egg nor cloud.
        if (!gameManager || !gameManager->eggs.Take(farmInfo->slimeType)) return;
        AddEgg();
        ShowCloud(true);
      } else {
        AddEgg();
        ShowCloud(true);
      }
      break;
    // A pen that already has an egg or slimes just gets the cloud.
    case FarmState::Egg:
    case FarmState::OneSlime:
    case FarmState::FourSlimes: ShowCloud(true); break;
    default: break;
  }
}

// --- who is inside ---

void Farm::OnTriggerEnter(eng::Collider& other) {
  eng::GameObject& o = other.gameObject();
  if (o.layer == playerLayer) {
    // The player's view sits on its body or above it.
    for (eng::Transform* t = &o.transform; t && !playerInside; t = t->parent())
      for (auto& c : t->gameObject().components())
        if (dynamic_cast<PlayerView*>(c.get())) {
          playerInside.Reset(c.get());
          // Leaves only the component loop; the walk up the parents ends because playerInside is
          // now set.
          break;
        }
  } else if (o.layer == workerLayer && !worker && farmInfo) {
    // The worker component sits on the worker's body or above it.
    for (eng::Transform* t = &o.transform; t; t = t->parent())
      for (auto& c : t->gameObject().components())
        if (auto* w = dynamic_cast<CorralWorker*>(c.get()); w && w->WorkerSlimeType() == farmInfo->slimeType) {
          // The first worker of the corral's own kind holds the place until it leaves; others are
          // ignored meanwhile.
          worker.Reset(c.get());
          return;
        }
  }
}

void Farm::OnTriggerExit(eng::Collider& other) {
  eng::GameObject& o = other.gameObject();
  if (o.layer == playerLayer) {
    playerInside.Reset();
  } else if (o.layer == workerLayer && worker) {
    // The collider may sit below the worker's object, so its parents are searched. Another worker
    // leaving does not match and changes nothing.
    for (eng::Transform* t = &o.transform; t; t = t->parent())
      if (&t->gameObject() == &worker->gameObject()) {
        worker.Reset();
        return;
      }
  }
}
