/*
 * Drives the shop frame as a set of tabs: opening one first puts every tab back to its resting
 * look, then animates the chosen one. Start records where the tab icons rest, and both the reset
 * and the rise work from those recorded places, so repeated openings do not drift. The character
 * view follows the OnPlayerChooseOutfit event, whose payload is an int outfit id; closing the shop
 * posts the saved outfit's id through the same event.
 */
#include "game/ui/ShopControlerUI.h"

#include <any>

#include "engine/platform/Preferences.h"
#include "engine/tween/WidgetTweens.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/retention/OutfitButton.h"
#include "game/seams/LookKind.h"
#include "game/seams/NavigationPanels.h"

namespace {
constexpr float kTabSeconds = 0.2f;
constexpr float kIconRise = 25;
bool IsOutfitPage(int tab) { return tab == 2 || tab == 3; }
}  // namespace

void ShopControlerUI::Awake() { gameObject().world().services().Provide<ShopControlerUI>(*this); }

void ShopControlerUI::Start() {
  // A slot without an icon still gets an entry, so iconOrigins_ keeps the same indices as
  // iconOnBtns.
  for (W icon : iconOnBtns) iconOrigins_.push_back(icon ? icon->anchoredPosition : eng::Vec2{});
  Events::RegisterListener(EventID::OnPlayerChooseOutfit, this, [this](const std::any& p) {
    if (auto* id = std::any_cast<int>(&p)) ShowOutfitModel(*id);
  });
  ShowOutfitModel(eng::Preferences::GetInt("currentOutfit", 0));
}

// The listener's lambda captures this, so it has to be gone before the component is.
void ShopControlerUI::OnDestroy() { Events::RemoveListener(EventID::OnPlayerChooseOutfit, this); }

void ShopControlerUI::ShowOutfitModel(int outfitId) {
  auto* view = dynamic_cast<eng::ui::ModelView*>(outfitCamera.get());
  // The cast gives null both for an unset view and for a widget of another kind.
  if (!view) return;
  // The character model as the scene draws it (see CharacterBoy's model).
  for (auto& o : game::OutfitData::Instance().outfitInfos)
    if (o.oId == outfitId) view->Show(o.model, game::LookKindName(game::LookKind::Player), "capsule", CharacterOutfitColor(outfitId), 0.7f, 1.4f, 0.7f);
}

void ShopControlerUI::ResetAllButton() {
  for (W page : tabs) eng::ui::SetShown(page, false);
  for (W under : underBgBtns) {
    if (!under) continue;
    // A tween still running from the last opened tab would go on writing the scale over the reset
    // below.
    eng::DOKill(under);
    under->SetActive(false);
    under->localScale = underHideScale;
  }
  for (size_t i = 0; i < iconOnBtns.size(); ++i) {
    W icon = iconOnBtns[i];
    if (!icon) continue;
    eng::DOKill(icon);
    icon->localScale = iconHideScale;
    if (i < iconOrigins_.size()) icon->anchoredPosition = iconOrigins_[i];
  }
}

void ShopControlerUI::OpenTab(int tabID) {
  // An id out of range returns before the reset, so the open tab stays as it was.
  if (tabID < 0 || size_t(tabID) >= tabs.size()) return;
  ResetAllButton();
  const size_t t = size_t(tabID);
  eng::ui::SetShown(tabs[t], true);
  if (eng::ui::Widget* under = t < underBgBtns.size() ? underBgBtns[t].get() : nullptr) {
    under->SetActive(true);
    eng::DOScaleY(*under, 1.1f, kTabSeconds).SetLink(&gameObject());
  }
  if (eng::ui::Widget* icon = t < iconOnBtns.size() ? iconOnBtns[t].get() : nullptr) {
    // The target is counted from the recorded origin: an icon resting at y 100 rises to 75,
    // however often its tab is opened.
    const eng::Vec2 origin = t < iconOrigins_.size() ? iconOrigins_[t] : icon->anchoredPosition;
    // Layout y grows downwards: rising is a smaller y.
    eng::DOAnchorPos(*icon, {origin.x, origin.y - kIconRise}, kTabSeconds).SetLink(&gameObject());
    eng::DOScale(*icon, eng::Vec2{1, 1}, kTabSeconds).SetLink(&gameObject());
  }
  currentTab = tabID;
  eng::ui::SetShown(outfitCamera, IsOutfitPage(tabID));
  for (auto& b : outfitButtons)
    if (b) b->OnShown();
}

void ShopControlerUI::OpenNormalShop() {
  SetOpen(true);
  if (GameManager* gm = GameManager::Instance()) gm->shopFrameOpen = true;
  OpenTab(currentTab);
}

void ShopControlerUI::CloseShop() {
  // Hides the pages but leaves currentTab alone, so the next OpenNormalShop comes back to the same
  // tab.
  ResetAllButton();
  SetOpen(false);
  if (GameManager* gm = GameManager::Instance()) gm->shopFrameOpen = false;
  eng::Service<NavigationPanels>().CloseNormalShop();
  // Off, not on: nothing shows the character's view while the shop is closed.
  eng::ui::SetShown(outfitCamera, false);
  Events::PostEvent(EventID::OnPlayerChooseOutfit, eng::Preferences::GetInt("currentOutfit", 0));
}
