/*
 * Runs a land plot's life: finding its price record, showing it as open, for sale or hidden, and
 * opening it. Awake links the plot to its record, Start sets the visuals from it and collects the
 * neighbours, and Open zeroes the prices, grows the ground and then tells those neighbours, which
 * may open in a chain. State lives in the record's prices, so the record has to change before
 * neighbours are told. In the GenerateData state the plot instead fills its own record from
 * trigger contacts and appends it on OnSaveLandData.
 */
#include "game/ranch/Land.h"

#include "engine/format/Format.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderable.h"
#include "engine/tween/Tween.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameManager.h"
#include "game/core/PoolManager.h"
#include "game/seams/TrackingEvent.h"
#include "game/core/GameController.h"
#include "game/ranch/Farm.h"
#include "game/ranch/HatchableEgg.h"
#include "game/seams/TutorialGuide.h"
#include "game/ranch/CoinShowers.h"
#include "game/seams/HudCounters.h"

namespace {
// Indexed by the enum's number, so the order must match SpecialLand and the 8 in both lookups must
// match this length.
const char* kSpecialNames[] = {"None", "Shop1", "Shop2", "FishShop", "Barn1", "UpgradeHouse", "Barn2", "ShopMiniPlort1"};
}

const char* SpecialLandName(SpecialLand s) {
  int i = static_cast<int>(s);
  return i >= 0 && i < 8 ? kSpecialNames[i] : "None";
}

bool SpecialLandFromName(const std::string& name, SpecialLand& out) {
  for (int i = 0; i < 8; ++i)
    if (name == kSpecialNames[i]) {
      out = static_cast<SpecialLand>(i);
      return true;
    }
  return false;
}

void Land::Awake() {
  landData = &game::LandData::Instance();
  rockPlort = GameController::Existing() ? GameController::Existing()->rockPlortOpenLand : nullptr;
  landLayer = 8;
  eng::Vec3 p = transform().position();
  // The position is the key: a plot moved in the scene no longer finds its old record.
  landId = eng::fmt::FormatGeneral(p.x) + "/" + eng::fmt::FormatGeneral(p.z);
  GameManager* gm = GameManager::Instance();
  if (gm && gm->gameState == GameState::GenerateData) {
    // A fresh record from the plot's own values; the plot keeps its body so that the volumes
    // it touches fill in the neighbours.
    ownRecord_ = game::LandInfo{};
    ownRecord_.landIndex = {landId, basePrice, basePrice, baseRock, baseRock};
    // OnTriggerEnter compares against this address to tell that the plot is being catalogued.
    landInfo = &ownRecord_;
    if (!listening_) Events::RegisterListener(EventID::OnSaveLandData, this, [this](const std::any&) { OnSaveLandData(); });
    listening_ = true;
    return;
  }
  for (auto& info : landData->landInfos)
    if (info.landIndex.id == landId) {
      // Points at the catalogue entry itself, so opening the plot changes the shared data; entries
      // must not move while plots hold such pointers.
      landInfo = &info;
      break;
    }
  if (!landInfo) eng::Log::Error("Land " + landId + " has no record in LandData");
  if (baseRock <= 0) {
    coinImagePosition = {-25, 0};
    if (rockImage) rockImage->SetActive(false);
  }
  WriteLabels();
}

void Land::Start() {
  // Reads the neighbours' landInfo, which their Awake sets, so it cannot run from Awake.
  CheckStartStatus();
  if (auto* hud = eng::FindService<HudCounters>()) coinToShowAd = hud->CoinsToShowAds();
}

void Land::SetShown(eng::Handle<eng::GameObject>& o, bool shown, bool scaleZero) {
  if (!o) return;
  o->SetActive(shown);
  if (scaleZero) o->transform.localScale = {0, 0, 0};
}

void Land::WriteLabels() {
  if (!landInfo) return;
  currentPriceText = eng::fmt::SignText(landInfo->landIndex.currentPrice);
  currentRockText = std::to_string(landInfo->landIndex.currentRock);
  if (textObj)
    if (auto* label = textObj->GetComponent<eng::Renderable>())
      label->text = baseRock > 0 ? currentPriceText + " + " + currentRockText + " gems" : currentPriceText;
}

std::string Land::Status() const {
  if (!landInfo) return "closed";
  const auto& r = landInfo->landIndex;
  // By example: price 0 with no rock is open, -60 is linked, and 120 is for sale if its sign is
  // active, otherwise closed.
  if (IsOpen(r)) return "open";
  if (IsLinked(r)) return "linked";
  return textObj && textObj->activeSelf() ? "forSale" : "closed";
}

void Land::CheckStartStatus() {
  GameManager* gm = GameManager::Instance();
  bool generating = gm && gm->gameState == GameState::GenerateData;
  if (!generating && landInfo) {
    platformMinimapShown = true;
    if (IsOpen(landInfo->landIndex)) {
      SetShown(textObj, false, false);
      SetMinimap(true, true);
      SetShown(groundObj, true, false);
      if (groundObj) groundObj->transform.localScale = {1, 1, 1};
      if (landCollider) landCollider->SetActive(false);
      for (auto& o : onGroundObj)
        if (o) {
          o->SetActive(true);
          o->transform.localScale = {1, 1, 1};
        }
      if (miniGameSlime) miniGameSlime->SetActive(true);
    } else {
      SetShown(groundObj, false, true);
      for (auto& o : onGroundObj) SetShown(o, false, true);
      if (miniGameSlime) miniGameSlime->SetActive(false);
      bool isNear = false;
      nearLands.clear();
      for (auto& near : landInfo->nearLandIndexs) {
        for (auto* l : gameObject().world().FindObjectsOfType<Land>(true))
          if (l->landId == near.id) {
            nearLands.push_back(l);
            if (l->landInfo) {
              const auto& r = l->landInfo->landIndex;
              // One open neighbour is enough to put this plot up for sale. A linked one at -60
              // fails the first test and does not count.
              if (r.currentPrice > -50 && r.currentPrice <= 0 && r.currentRock < 1) isNear = true;
            }
            break;
          }
      }
      SetShown(textObj, isNear, false);
      SetMinimap(false, isNear);
      WriteLabels();
    }
  }
  if (farm) farm->LoadData(landId);
  started_ = true;
}

void Land::SetMinimap(bool isOpen, bool isNear) {
  bool carries = specialLand != SpecialLand::None || miniGameSlime || farm;
  if (isOpen) {
    platformMinimap = MinimapTile::PlatformColor;
    specialMinimapShown = carries;
  } else {
    // A closed plot away from open ground has no tile; beside it, a star marks a special plot and
    // a question mark the rest.
    platformMinimap = !isNear ? MinimapTile::None
                      : specialLand != SpecialLand::None ? MinimapTile::StarMark
                                                         : MinimapTile::QuestionMark;
    specialMinimapShown = false;
  }
}

void Land::OnLandOpen() { Open(true); }

// Skips the guide and the new-land panel; the gem is still paid and neighbours are still told.
void Land::OpenLandBySpecialEventStatue() { Open(false); }

void Land::Open(bool withTutorialAndReward) {
  if (withTutorialAndReward)
    if (TutorialGuide* guide = eng::FindService<TutorialGuide>()) {
      // Only the step that points at this plot moves on; payment is held to that plot anyway.
      if (tutorialLandIndex == 0 && guide->tutState == TutorialState::OpenShop) guide->FirstHatch();
      else if (tutorialLandIndex == 1 && guide->tutState == TutorialState::OpenLand) {
        guide->Show();
        guide->SecondFarm();
      } else if (tutorialLandIndex == 2 && guide->tutState == TutorialState::OpenUpLand) guide->GoToBarn();
    }
  if (landInfo) {
    // Zero prices make IsOpen true before the ground grows, and lift a linked plot out of its
    // range below -50. This also ends the chain: a neighbour calling back finds nothing left to
    // open.
    landInfo->landIndex.currentPrice = 0;
    landInfo->landIndex.currentRock = 0;
  }
  // The plot's gem is paid with the opening: a game ended while the ground grows or the gem flies
  // keeps it. The gem only shows it.
  if (rockPlort) {
    CreditReward(eng::FindService<HudCounters>(), 0, 1);
    rocksOwed_ += 1;
  }
  WriteLabels();
  SetShown(textObj, false, false);
  SetMinimap(true, true);
  if (landCollider) landCollider->SetActive(false);
  TrackingEvent::LogEventUnlock();
  if (specialLand != SpecialLand::None) TrackingEvent::LogEventUnlockHouse(SpecialLandName(specialLand));
  if (!groundObj) {
    // With no ground to animate, the second half runs at once.
    AfterGroundGrown(withTutorialAndReward);
    return;
  }
  groundObj->SetActive(true);
  groundObj->transform.localScale = {0, 0, 0};
  eng::DOScale(groundObj->transform, 1.f, 1.f).SetEase(eng::EaseType::OutBack).OnComplete([this, withTutorialAndReward] {
    AfterGroundGrown(withTutorialAndReward);
  });
}

void Land::AfterGroundGrown(bool withReward) {
  if (groundObj) groundObj->transform.localScale = {1, 1, 1};
  for (auto& o : onGroundObj)
    if (o) {
      o->SetActive(true);
      o->transform.localScale = {0, 0, 0};
      eng::DOScale(o->transform, 1.f, 1.f).SetEase(eng::EaseType::Linear);
    }
  // What is sent flying comes off the debt, so OnDestroy releases just the remainder.
  for (; rocksOwed_ > 0; --rocksOwed_)
    SpawnCreditedRock(rockPlort, eng::FindService<HudCounters>(), transform().position() + eng::Vec3{0, 2.5f, 0});
  // A linked neighbour opens in turn and may reach back to this plot; copy the list first.
  auto neighbours = nearLands;
  for (auto& n : neighbours)
    if (n) n->OnNearLandOpen();
  GameManager* gm = GameManager::Instance();
  // Plots with no base price do not trigger the panel, whatever the wallet holds.
  if (withReward && gm && coinToShowAd < gm->playerAllCoin && basePrice > 0)
    eng::Service<HudActions>().ShowOpenNewLandPanel();
  if (miniGameSlime) miniGameSlime->SetActive(true);
}

void Land::OnNearLandOpen() {
  if (!landInfo) return;
  auto& r = landInfo->landIndex;
  // Say a plot at 100 opens beside one at -60: the linked one opens here in full, and its own call
  // back finds the first at 0 and 0, which matches neither branch.
  if (IsLinked(r)) {
    OnLandOpen();
  } else if (r.currentPrice > 0 || r.currentRock > 0) {
    SetShown(groundObj, false, false);
    for (auto& o : onGroundObj) SetShown(o, false, false);
    SetShown(textObj, true, false);
    SetMinimap(false, true);
    WriteLabels();
  }
}

void Land::OnSaveLandData() {
  // Appends a copy; landInfo goes on pointing at the plot's own record.
  if (landData && landInfo) landData->landInfos.push_back(*landInfo);
}

void Land::OnDestroy() {
  // Gone before its ground grew: the gems it owed are in the wallet, the counter shows them now.
  if (rocksOwed_ > 0)
    eng::Service<HudCounters>().ReleaseInFlight(0, rocksOwed_);
  rocksOwed_ = 0;
  if (listening_) Events::RemoveListener(EventID::OnSaveLandData, this);
  listening_ = false;
}

void Land::OnTriggerEnter(eng::Collider& other) {
  // Contacts count just while cataloguing; in play landInfo points elsewhere.
  if (landInfo != &ownRecord_ || other.gameObject().layer != landLayer) return;
  Land* near = other.gameObject().GetComponentInParent<Land>();
  if (!near || near == this || !near->landInfo) return;
  eng::Vec3 a = transform().position(), b = near->transform().position();
  // Exactly the same row or column: the plots on a diagonal overlap only at a corner.
  if (a.x != b.x && a.z != b.z) return;
  // Every collider of the plot reports the contact; keep one entry per neighbour.
  for (const auto& known : landInfo->nearLandIndexs)
    if (known.id == near->landId) return;
  // The neighbour's prices are copied as they stand, but CheckStartStatus uses the id alone and
  // reads live prices from the plot.
  landInfo->nearLandIndexs.push_back(near->landInfo->landIndex);
}
