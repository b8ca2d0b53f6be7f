/*
 * Shows and sells tool levels for coins. LoadUI works out what the next level costs and keeps it
 * in price, which UpgradeTool compares and spends, so LoadUI has to run before the first tap and
 * runs again after a purchase. Both use the same strict comparison of price and coins, so the
 * button's colour matches the answer to a tap as long as the coins have not changed since LoadUI.
 */
#include "game/ui/ToolShopUI.h"
#include "engine/ui/PanelKit.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/format/Format.h"
#include "engine/tween/WidgetTweens.h"
#include "engine/ui/Widgets.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameManager.h"
#include "game/seams/TrackingEvent.h"
#include "game/player/CharacterBoy.h"
#include "game/player/PlayerController.h"
#include "game/core/GameController.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerCollision.h"
#include "game/ranch/Farm.h"
#include "game/ranch/HatchableEgg.h"
#include "game/ui/PlayCanvas.h"

namespace {
constexpr int kMaxToolLevel = 5;
}  // namespace

void ToolShopUI::LoadUI() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  int level = gm->toolLevel;
  if (level < kMaxToolLevel) {
    // With the default base of 3000, levels 0 to 4 cost 3000, 12000, 21000, 30000 and 39000 to
    // leave.
    price = baseCoinToUpLevel * (1 + 3 * level);
    eng::ui::SetShown(priceText, true);
    eng::ui::SetShown(coinImgUpgradeBtn, true);
    eng::ui::SetText(priceText, eng::fmt::SignText(price));
    eng::ui::SetText(upgradeText, "Upgrade");
    // Strictly less: a player with exactly the price still sees grey.
    buttonColor = price < gm->playerCoin ? greenColor : grayColor;
  } else {
    eng::ui::SetShown(priceText, false);
    eng::ui::SetShown(coinImgUpgradeBtn, false);
    eng::ui::SetText(upgradeText, "MAX");
    buttonColor = grayColor;
  }
  eng::ui::SetTint(upgradeBtnImage, buttonColor);
  eng::ui::SetText(levelText, "Level " + std::to_string(level));
  eng::ui::SetText(efficiencyText, std::to_string(level));
  eng::ui::SetText(luckText, eng::fmt::FormatGeneral(luckPerLevel * level) + "%");
}

void ToolShopUI::UpgradeTool() {
  GameManager* gm = GameManager::Instance();
  // At the top level price still holds the last step's cost, so the level has to be checked before
  // it.
  if (!gm || gm->toolLevel > kMaxToolLevel - 1) return;
  if (!(price < gm->playerCoin)) {
    // The grey button still answers, on the panel itself: what is missing, with the refusal sound.
    gameObject().world().audio().PlayOneShot("blip");
    if (eng::ui::Widget* missing = missingText) {
      // The added 1 follows the strict test: a price of 3000 against 2500 coins asks for 501 more,
      // and against exactly 3000 for 1.
      eng::ui::SetText(missing, "Not enough coins: " + eng::fmt::SignText(std::floor(price - gm->playerCoin) + 1) + " more");
      missing->SetActive(true);
      // Without this, the timer of an earlier tap would hide the text before its new 2.5 seconds
      // are over.
      missingHide_.Kill();
      eng::ui::WidgetHandle<eng::ui::Widget> shown = missing;
      missingHide_ = eng::DelayedCall(*missing, 2.5f, [shown] { eng::ui::SetShown(shown, false); });
    }
    return;
  }
  // The level rises only once the wallet has accepted the payment.
  if (!gm->wallet.Spend(Currency::Coin, price)) return;
  gm->toolLevel += 1;
  gameObject().world().audio().PlayOneShot("upgrade_a");
  if (PlayerController* player = eng::FindService<PlayerController>())
    if (player->characterBoy) player->characterBoy->PlayUpgradeVfx();
  // Must follow the level change, as it sets the price of the next step.
  LoadUI();
  TrackingEvent::LogEventUpgrade("UPGRADE_TOOL", gm->toolLevel);
}

void ToolShopUI::CloseToolShopUI() {
  if (PlayCanvas* hud = playCanvas ? playCanvas.get() : eng::FindService<PlayCanvas>()) hud->CloseToolShopPanel();
}
