#include "game/ui/ToolShopUI.h"

#include "engine/audio/AudioSystem.h"
#include "engine/format/Format.h"
#include "engine/ui/Widgets.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameManager.h"
#include "game/player/ActionLog.h"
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
void Tint(eng::ui::Widget* w, uint32_t rgb) {
  if (auto* img = dynamic_cast<eng::ui::Image*>(w)) img->color = eng::ui::Color::Hex(rgb);
}
}  // namespace

void ToolShopUI::LoadUI() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  int level = gm->toolLevel;
  if (level < kMaxToolLevel) {
    price = baseCoinToUpLevel * (1 + 3 * level);
    PlayCanvas::SetShown(priceText, true);
    PlayCanvas::SetShown(coinImgUpgradeBtn, true);
    PlayCanvas::SetText(priceText, eng::fmt::SignText(price));
    PlayCanvas::SetText(upgradeText, "Upgrade");
    buttonColor = price < gm->playerCoin ? greenColor : grayColor;
  } else {
    PlayCanvas::SetShown(priceText, false);
    PlayCanvas::SetShown(coinImgUpgradeBtn, false);
    PlayCanvas::SetText(upgradeText, "MAX");
    buttonColor = grayColor;
  }
  Tint(upgradeBtnImage, buttonColor);
  PlayCanvas::SetText(levelText, "Level " + std::to_string(level));
  PlayCanvas::SetText(efficiencyText, std::to_string(level));
  PlayCanvas::SetText(luckText, eng::fmt::FormatGeneral(luckPerLevel * level) + "%");
}

void ToolShopUI::UpgradeTool() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->toolLevel > kMaxToolLevel - 1 || !gm->wallet.Spend(Currency::Coin, price)) return;
  gm->toolLevel += 1;
  gameObject().world().audio().PlayOneShot("upgrade_a");
  if (PlayerController* player = eng::FindService<PlayerController>())
    if (player->characterBoy) player->characterBoy->PlayUpgradeVfx();
  LoadUI();
  eng::Service<ActionLog>().LogEventUpgrade("UPGRADE_TOOL", gm->toolLevel);
}

void ToolShopUI::CloseToolShopUI() {
  if (PlayCanvas* hud = playCanvas ? playCanvas.get() : eng::FindService<PlayCanvas>()) hud->CloseToolShopPanel();
}
