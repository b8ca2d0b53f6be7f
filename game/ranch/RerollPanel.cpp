/*
 * Fills the reroll offer, animates it and charges for it. ShowConfirm settles the price and keeps
 * it in a member, and Reroll later spends that same amount, so an offer must be shown before
 * payment. The arrow and glow loops repeat without end, so a new offer, Close and OnDestroy all go
 * through StopLoops to kill them.
 */
#include "game/ranch/RerollPanel.h"

#include <cmath>

#include "engine/tween/WidgetTweens.h"
#include "engine/ui/Widgets.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/core/CheckRockInDay.h"
#include "game/seams/TutorialGuide.h"
#include "game/seams/HudCounters.h"

// The input is already on a 0 to 100 scale; 37.5 and 38.5 both give "38%".
std::string PercentText(float percent) {
  // nearbyint rounds half to even in the default rounding mode.
  return std::to_string(static_cast<long long>(std::nearbyint(static_cast<double>(percent)))) + "%";
}

void RerollPanel::Awake() {
  slimeData = &game::SlimeData::Instance();
  gameManager = GameManager::Instance();
  RefreshController(gameController);
}

void RerollPanel::Start() { TakeArrowOrigin(); }

void RerollPanel::OnDestroy() { StopLoops(); }

// The widgets are bound after the component is made, and an offer may come before its first
// start, so the rest position is taken by whichever comes first.
void RerollPanel::TakeArrowOrigin() {
  // Taken once only: later the arrow may be mid-loop, and its position then would be a wrong rest
  // position.
  if (originTaken_ || !arrow) return;
  arrowOrigin = arrow->anchoredPosition;
  originTaken_ = true;
}

void RerollPanel::ShowConfirm(int current, int next, float percent, int rock) {
  TakeArrowOrigin();
  if (!gameManager) gameManager = GameManager::Instance();
  int firstGems = gameManager ? gameManager->firstRerollGems : 0;
  if (firstGems == 1) {
    bool firstToday = CheckRockInDay::CheckFirstReroll();
    if (greatDeal) greatDeal->SetActive(firstToday);
    // On the day's first reroll the price passed in is replaced, so an offer of 5 rock costs 1.
    if (firstToday) rock = firstGems;
  }
  price = rock;
  auto sprite = [this](int id) {
    return slimeData && id >= 0 && id < static_cast<int>(slimeData->slimeInfos.size())
               ? slimeData->slimeInfos[static_cast<size_t>(id)].plortSprite
               : std::string();
  };
  if (currentSlime) currentSlime->sprite = sprite(current);
  if (nextSlime) nextSlime->sprite = sprite(next);
  if (percentSuccess) percentSuccess->text = PercentText(percent);
  if (priceRock) priceRock->text = std::to_string(price);

  // The old loops must be killed before their handles are overwritten below, or they would run on
  // beside the new ones.
  StopLoops();
  if (arrow) {
    arrow->anchoredPosition = arrowOrigin;
    arrowTween_ = eng::DOAnchorPosX(*arrow, arrowOrigin.x + 30, 1.f)
                      .SetEase(eng::EaseType::Linear)
                      .SetLoops(-1, eng::LoopType::Restart)
                      .SetTarget(this);
  }
  int have = gameManager ? gameManager->playerRock : 0;
  // Having exactly the price counts as enough. A short balance returns before the glow loops
  // start.
  if (have < price) {
    if (underButton) underButton->SetActive(false);
    if (rerollButtonImage) rerollButtonImage->sprite = notEnoughSprite;
    return;
  }
  if (rerollButtonImage) rerollButtonImage->sprite = enoughSprite;
  if (!underButton) return;
  eng::ui::Image* glow = underButton;
  glow->SetActive(true);
  // Size and colour go back to normal first, since an earlier offer may have left the glow
  // enlarged or faded.
  glow->localScale = {1, 1};
  glow->color = eng::ui::Color::White();
  glowScale_ = eng::DOScale(*glow, eng::Vec2{1.2f, 1.2f}, 0.5f)
                   .SetLoops(-1, eng::LoopType::Restart)
                   .SetTarget(this);
  glowFade_ = eng::DOFade(*glow, 0.f, 0.5f)
                  .SetLoops(-1, eng::LoopType::Restart)
                  .SetTarget(this);
}

void RerollPanel::Reroll() {
  if (!gameManager) return;
  // Payment comes first: a failed spend leaves before the reroll is requested or counted.
  if (!gameManager->wallet.Spend(Currency::Rock, static_cast<float>(price))) {
    eng::Service<HudActions>().ShowPopUpNotEnough();
    return;
  }
  eng::Service<HudActions>().Reroll();
  // The tutorial's reroll leaves the day's great deal for later.
  if (!TutorialGuidePresent()) CheckRockInDay::PlusReroll();
}

void RerollPanel::Close() {
  eng::Service<HudActions>().HideConfirmReroll();
  // The loops stop before the widgets are reset, otherwise a running loop could move them again.
  StopLoops();
  if (arrow) arrow->anchoredPosition = arrowOrigin;
  if (underButton) {
    underButton->color = eng::ui::Color::White();
    underButton->localScale = {1, 1};
  }
}

void RerollPanel::StopLoops() {
  arrowTween_.Kill();
  glowScale_.Kill();
  glowFade_.Kill();
}
