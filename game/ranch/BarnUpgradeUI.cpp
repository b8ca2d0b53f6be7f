/*
 * Opens, fills and closes the barn's upgrade panel and sells its upgrades. An opening request
 * passes through the panel queue to a sequence that shows the panel, fills the rows and reveals
 * the button strip last. Prices and capacities are cached by a refresh sequence, and both the
 * labels and the purchases use those cached numbers, so each upgrade has to be followed by a
 * refresh. The barn is held by handle and looked up again in each step, because the panel can
 * outlast it.
 */
#include "game/ranch/BarnUpgradeUI.h"
#include "game/seams/NavigationPanels.h"
#include "game/seams/PanelQueue.h"

#include "engine/platform/Preferences.h"
#include "engine/ui/PanelKit.h"

#include <string>

#include "engine/core/World.h"
#include "engine/format/Format.h"
#include "engine/ui/Widgets.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/GameManager.h"
#include "game/seams/CameraShots.h"
#include "game/seams/TutorialGuide.h"
#include "game/ranch/Barn.h"

namespace {
using eng::ui::SetShown;
using eng::ui::SetSprite;
using eng::ui::SetText;
// With no GameManager this and Affords return false, so nothing can be bought and the buttons stay
// grey.
bool TakeCoins(float price) {
  GameManager* gm = GameManager::Instance();
  return gm && gm->wallet.Spend(Currency::Coin, price);
}
bool Affords(float price) {
  GameManager* gm = GameManager::Instance();
  return gm && gm->wallet.CanAfford(Currency::Coin, price);
}
// The live record of a kind (the barn keeps copies of its kinds' designer values).
const game::SlimeInfo* LiveKind(int id) {
  auto& all = game::SlimeData::Instance().slimeInfos;
  return id >= 0 && size_t(id) < all.size() ? &all[size_t(id)] : nullptr;
}
}  // namespace

void BarnUpgradeUI::Awake() { gameObject().world().services().Provide<BarnUpgradeUI>(*this); }

bool BarnUpgradeUI::IsOpen() const { return barnPanel && barnPanel->activeInHierarchy(); }

// Behind another panel the barn's waits its turn.
void BarnUpgradeUI::ShowBarnPanel(Barn& b, bool isWait) {
  // The queue may run the callback later, so it keeps handles and checks both rather than holding
  // references to objects that may be gone by then.
  eng::Handle<BarnUpgradeUI> self(this);
  eng::Handle<Barn> at(&b);
  eng::Service<PanelQueue>().Open(barnPanel, [self, at, isWait] {
    if (self && at) self->OpenBarnPanel(*at, isWait);
  });
}

void BarnUpgradeUI::OpenBarnPanel(Barn& b, bool isWait) {
  eng::Service<CameraShots>().BarnCamera();
  barn.Reset(&b);
  // Ends a show or refresh still waiting from an earlier opening, which would otherwise go on
  // working on the panel beside the new one.
  StopAllSequences();
  StartSequence(ShowSequence(isWait));
}

eng::Sequence BarnUpgradeUI::ShowSequence(bool isWait) {
  co_await eng::NextFrame();
  // The strip with the close button stays hidden until the end of the sequence, about two seconds
  // later when isWait is set.
  SetShown(barnUI, false);
  SetShown(barnPanel, true);
  LoadBarnUI();
  // The collected plorts fly to the player first.
  if (isWait) {
    co_await eng::Wait(1);
    co_await eng::Wait(1);
  }
  co_await eng::NextFrame();
  SetShown(barnUI, true);
}

void BarnUpgradeUI::LoadBarnUI() {
  Barn* b = barn.get();
  if (!b) return;
  for (int i = 0; i < kRows; ++i) {
    bool used = i < b->SlotCount();
    // Each row starts out blocked. With two slots, rows 0 and 1 go on to be filled and row 2 keeps
    // its cover.
    SetShown(blockContainers[size_t(i)], true);
    if (!used) continue;
    const game::SlimeInfo& kind = b->slimeInfos[size_t(i)];
    SetSprite(plortImages[size_t(i)], kind.plortSprite);
    SetSprite(workerPlortImage[size_t(i)], kind.plortSprite);
    SetSprite(workerAvatar[size_t(i)], kind.workerAvatarSprite);
    const game::SlimeInfo* live = LiveKind(kind.sId);
    // The cover comes off once the kind has hatched; a kind id outside the catalogue gives no live
    // record and leaves the row covered.
    SetShown(blockContainers[size_t(i)], !(live && live->isHatched));
  }
  // The free hire is offered only while a tutorial guide exists and the first worker is still at
  // level 0.
  SetShown(freePanel, eng::FindService<TutorialGuide>() && b->SlotCount() > 0 && b->barnInfo && b->barnInfo->levelWorker[0] == 0);
  StartSequence(RefreshSequence());
}

eng::Sequence BarnUpgradeUI::RefreshSequence() {
  Barn* b = barn.get();
  if (!b || !b->barnInfo) co_return;
  // These cached values are what UpgradeBarn and UpgradeWorker charge, not just what the labels
  // show.
  barnPrice = static_cast<float>(b->BarnPrice());
  for (int i = 0; i < kRows && i < b->SlotCount(); ++i) {
    workerPrice[size_t(i)] = static_cast<float>(b->WorkerPrice(i));
    maxPlort[size_t(i)] = static_cast<float>(b->Capacity(i));
  }
  // The barn may go during this frame, so WriteLabels fetches and checks it again.
  co_await eng::NextFrame();
  WriteLabels();
}

// Buttons turn green exactly when a press would buy: strictly more coins than the price.
void BarnUpgradeUI::WriteLabels() {
  Barn* b = barn.get();
  if (!b || !b->barnInfo) return;
  const game::BarnInfo& r = *b->barnInfo;
  SetText(barnLevel, "Level " + std::to_string(r.barnLevel));
  if (r.barnLevel < Barn::kMaxLevel) {
    SetText(barnUpgradeText, "Upgrade");
    SetText(barnPriceText, eng::fmt::CounterText(barnPrice));
    barnButtonColor = Affords(barnPrice) ? greenColor : grayColor;
    SetShown(barnCoinImage, true);
  } else {
    SetText(barnPriceText, "");
    SetText(barnUpgradeText, "MAX");
    barnButtonColor = grayColor;
    SetShown(barnCoinImage, false);
  }
  eng::ui::SetTint(upgradeBarnBtnImage, barnButtonColor);
  for (int i = 0; i < kRows && i < b->SlotCount(); ++i) {
    size_t k = size_t(i);
    int level = r.levelWorker[k];
    SetText(maxPlortsInBarns[k], eng::fmt::CounterText(maxPlort[k]));
    // Level 0 reads 90%, level 1 reads 100% and level 5 reads 140%.
    SetText(workersSpeed[k], std::to_string(level * 10 + 90) + "%");
    if (level < Barn::kMaxLevel) {
      // Level 0 is a worker not yet hired: its level label stays empty and the button offers to
      // unlock it.
      SetText(workersLevel[k], level > 0 ? "Level " + std::to_string(level) : "");
      SetText(workersUpdateText[k], level > 0 ? "Upgrade" : "Unlock");
      workerButtonColor[k] = Affords(workerPrice[k]) ? greenColor : grayColor;
      SetText(workersPriceText[k], eng::fmt::CounterText(workerPrice[k]));
      SetShown(workerCoinImages[k], true);
    } else {
      SetText(workersLevel[k], "Level " + std::to_string(Barn::kMaxLevel));
      SetText(workersUpdateText[k], "MAX");
      workerButtonColor[k] = grayColor;
      SetText(workersPriceText[k], "");
      SetShown(workerCoinImages[k], false);
    }
    eng::ui::SetTint(upgradeWorkerBtnImage[k], workerButtonColor[k]);
  }
}

void BarnUpgradeUI::UpgradeBarn() {
  Barn* b = barn.get();
  // The level cap is checked before any coins are taken, so a barn at its top level costs nothing
  // to press.
  if (!b || !b->barnInfo || b->barnInfo->barnLevel >= Barn::kMaxLevel) return;
  if (!TakeCoins(barnPrice)) return;
  b->UpGradeBarn();
  StartSequence(RefreshSequence());  // the wallet has posted the coin change
}

void BarnUpgradeUI::UpgradeWorker(int workerNumber) {
  Barn* b = barn.get();
  // The number indexes both the barn's slots and the panel's fixed rows, so it has to be within
  // both.
  if (!b || !b->barnInfo || workerNumber < 0 || workerNumber >= b->SlotCount() || workerNumber >= kRows) return;
  if (b->barnInfo->levelWorker[size_t(workerNumber)] > Barn::kMaxLevel - 1) return;
  if (!TakeCoins(workerPrice[size_t(workerNumber)])) return;
  b->UpgradeWorker(workerNumber);
  StartSequence(RefreshSequence());  // the wallet has posted the coin change
}

// The barn visit is the tutorial's last step; a barn reached before it (a save from before the
// guide) leaves the steps in between to their own events.
void BarnUpgradeUI::EndTutorialAtTheBarn() {
  if (auto* guide = eng::FindService<TutorialGuide>(); guide && guide->tutState == TutorialState::GoToBarn) guide->DoneTutorial();
}

void BarnUpgradeUI::UpgradeFreeWorker() {
  Barn* b = barn.get();
  if (!b || !b->barnInfo || b->SlotCount() < 1) return;
  // No coins are taken here. A worker already at the top level is left alone, but the offer still
  // closes and the tutorial step still ends.
  if (b->barnInfo->levelWorker[0] < Barn::kMaxLevel) b->UpgradeWorker(0);
  StartSequence(RefreshSequence());
  SetShown(freePanel, false);
  EndTutorialAtTheBarn();
}

void BarnUpgradeUI::CloseBarnPanel() {
  eng::Service<CameraShots>().NormalCamera();
  // Without this a show sequence still waiting for its first frame would bring the panel back
  // after it was closed.
  StopAllSequences();
  SetShown(barnPanel, false);
  // A missing preference reads as 0, which counts as the login reward not having been shown.
  if (eng::Preferences::GetInt("LoginRewardPanelShowed", 0) != 1) eng::Service<NavigationPanels>().CheckCanShowLoginReward();
  EndTutorialAtTheBarn();
}
