#include "game/ranch/RerollPanel.h"

#include <cmath>

#include "game/core/EventDispatcher.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/persistence/CheckRockInDay.h"
#include "game/ranch/RanchLinks.h"

std::string PercentText(float percent) {
  // nearbyint rounds half to even in the default rounding mode.
  return std::to_string(static_cast<long long>(std::nearbyint(static_cast<double>(percent)))) + "%";
}

void RerollPanel::Awake() {
  slimeData = &game::SlimeData::Instance();
  gameManager = GameManager::Instance();
  gameController = GameController::HasInstance() ? GameController::Instance() : nullptr;
  // Taken before any offer can move the arrow (an offer may come in the frame the panel is made).
  arrowOrigin = arrow;
}

void RerollPanel::Start() {}

void RerollPanel::OnDestroy() { StopLoops(); }

void RerollPanel::ShowConfirm(int current, int next, float percent, int rock) {
  if (!gameManager) gameManager = GameManager::Instance();
  int firstGems = gameManager ? gameManager->firstRerollGems : 0;
  if (firstGems == 1) {
    if (CheckRockInDay::CheckFirstReroll()) {
      greatDeal = true;
      rock = firstGems;
    } else {
      greatDeal = false;
    }
  }
  price = rock;
  auto sprite = [this](int id) {
    return slimeData && id >= 0 && id < static_cast<int>(slimeData->slimeInfos.size())
               ? slimeData->slimeInfos[static_cast<size_t>(id)].plortSprite
               : std::string();
  };
  currentSlime = sprite(current);
  nextSlime = sprite(next);
  percentSuccess = PercentText(percent);
  priceRock = std::to_string(price);

  StopLoops();
  arrow = arrowOrigin;
  arrowTween_ = eng::To([this] { return arrow.x; }, [this](float x) { arrow.x = x; }, arrowOrigin.x + 30, 1.f)
                    .SetEase(eng::EaseType::Linear)
                    .SetLoops(-1, eng::LoopType::Restart)
                    .SetTarget(this);
  int have = gameManager ? gameManager->playerRock : 0;
  if (have < price) {
    underButton = false;
    rerollButtonImage = notEnoughSprite;
  } else {
    rerollButtonImage = enoughSprite;
    underButton = true;
    underButtonScale = 1;
    underButtonAlpha = 1;
    glowScale_ = eng::To([this] { return underButtonScale; }, [this](float s) { underButtonScale = s; }, 1.2f, 0.5f)
                     .SetLoops(-1, eng::LoopType::Restart)
                     .SetTarget(this);
    glowFade_ = eng::To([this] { return underButtonAlpha; }, [this](float a) { underButtonAlpha = a; }, 0.f, 0.5f)
                    .SetLoops(-1, eng::LoopType::Restart)
                    .SetTarget(this);
  }
}

void RerollPanel::Reroll() {
  if (!gameManager) return;
  if (gameManager->playerRock < price) {
    RanchLinks::ShowPopUpNotEnough();
    return;
  }
  gameManager->playerRock -= price;
  RanchLinks::Reroll();
  if (!RanchLinks::GuidePresent()) CheckRockInDay::PlusReroll();
  Events::PostEvent(EventID::OnRockChange);
}

void RerollPanel::Close() {
  RanchLinks::HideConfirmReroll();
  StopLoops();
  arrow = arrowOrigin;
  underButtonAlpha = 1;
  underButtonScale = 1;
}

void RerollPanel::StopLoops() {
  arrowTween_.Kill();
  glowScale_.Kill();
  glowFade_.Kill();
}
