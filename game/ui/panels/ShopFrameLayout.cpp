/*
 * Builds three widget trees under the HUD's canvas (the shop frame, its chest page and the avatar
 * panel) and ties each to components added to the HUD's object. BuildShopFrame must run before
 * BuildShopChestPage, which needs the ShopControlerUI, the root and the chest page left behind by
 * the first call. Clicks reach the components through lambdas that hold plain pointers, so a
 * component must live as long as its buttons. Tabs, pages and avatars are known by their position
 * in a list, so the order of creation matters.
 */
#include "game/ui/panels/ShopFrameLayout.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"
#include "game/core/ContentCatalogues.h"
#include "game/retention/AvatarSelectionUI.h"
#include "game/retention/FreeChest.h"
#include "game/retention/OutfitButton.h"
#include "game/ui/FadeAwayText.h"
#include "game/seams/LookKind.h"
#include "game/seams/NavigationPanels.h"
#include "game/ui/NavigationPanelsUI.h"
#include "game/ui/HudPanelQueue.h"
#include "game/ui/PlayCanvas.h"
#include "game/ui/ShopControlerUI.h"
#include "game/ui/panels/RetentionPanelLayout.h"

namespace {
using eng::Vec2;
using eng::ui::Widget;

// Offsets run from the anchor with y growing downward: with kCenter the title at y -760 stands
// above the tabs at -590.
const Vec2 kCenter{0.5f, 0.5f}, kTopLeft{0, 0};
const eng::ui::Color kInk = eng::ui::Color::Hex(0x4a2f1b);
// Divides the outfit list into pages and is also the number of buttons in a page's single row, so
// a change needs new x positions too.
constexpr int kOutfitsPerPage = 4;

eng::ui::Text* Words(Widget& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& text, float font) {
  auto* t = eng::ui::AddText(parent, name, kCenter, at, size, text, font);
  t->color = kInk;
  return t;
}

// Only places the view; the caller decides what it shows. The pet view gets its model at once, the
// outfit view is left without one here.
eng::ui::ModelView* View(Widget& parent, const std::string& name, Vec2 at, Vec2 size) {
  auto* v = parent.CreateChild<eng::ui::ModelView>(name);
  v->Place(kCenter, at, size);
  return v;
}
}  // namespace

// Returns null without a canvas, before any component is added, so a failed call leaves the HUD's
// object as it was.
ShopControlerUI* BuildShopFrame(PlayCanvas& hud) {
  if (!hud.canvas) return nullptr;
  eng::GameObject& owner = hud.gameObject();
  auto* shop = owner.AddComponent<ShopControlerUI>();
  // The navigation component is optional: without it the shop is still built, but nothing there
  // points to it.
  if (auto* nav = owner.GetComponent<NavigationPanelsUI>()) nav->shopControler.Reset(shop);
  Widget* root = eng::ui::AddBackdrop(*hud.canvas, "shopPanel");
  hud.shopPanel = root;
  if (hud.panelQueue) hud.panelQueue->Register(root);
  shop->root = root;
  // BuildShopChestPage looks this image up by the name "card", so the name must stay the same in
  // both places.
  auto* card = eng::ui::AddImage(*root, "card", kCenter, {0, 40}, {980, 1500}, "panel_card");
  card->color = eng::ui::Color::Hex(0xfff4e0);
  Words(*root, "title", {0, -760}, {600, 110}, "Shop", 80);

  // The tabs along the card's top; the open one stands raised.
  const char* tabNames[] = {"chestTab", "petTab", "outfitTab", "outfitTab2"};
  // The three arrays share one index, and it must match the order of the page() calls below. Both
  // outfit tabs use the same icon, so the caption tells them apart.
  const char* tabIcons[] = {"tab_chest", "tab_pet", "tab_outfit", "tab_outfit"};
  const char* tabCaptions[] = {"Chest", "Pet", "Outfits", "More"};
  for (int i = 0; i < 4; ++i) {
    auto* tab = root->CreateChild<eng::ui::Button>(tabNames[i]);
    // Centres fall at -345, -115, 115 and 345, symmetric about the card's middle; a width of 210
    // in steps of 230 leaves gaps of 20.
    tab->Place(kCenter, {-345.f + 230.f * i, -590}, {210, 170});
    tab->sprite = "tab_button";
    tab->color = eng::ui::Color::Hex(0xe9c79a);
    auto* under = eng::ui::AddImage(*tab, "underBg", kCenter, {0, 0}, {210, 170}, "tab_raised");
    under->color = eng::ui::Color::Hex(0xffb547);
    under->SetActive(false);
    auto* icon = eng::ui::AddImage(*tab, "icon", kCenter, {0, -10}, {100, 100}, tabIcons[i]);
    eng::ui::AddText(*tab, "label", kCenter, {0, 55}, {200, 50}, tabCaptions[i], 32)->color = kInk;
    // Captured by value: both the loop's i and the local shop pointer are gone when the click
    // comes.
    tab->onClick.AddListener([shop, i] { shop->OpenTab(i); });
    // One entry for each tab in both lists, so index i means the same tab as in OpenTab(i).
    shop->underBgBtns.push_back(under);
    shop->iconOnBtns.push_back(icon);
  }

  auto* pages = root->CreateChild<Widget>("tabs");
  pages->Place(kCenter, {0, 130}, {940, 1220});
  // Creates a hidden page and appends it to shop->tabs, so the order of the calls sets the tab
  // index: chestPage 0, petPage 1, outfitPage 2, outfitPage2 3.
  auto page = [&](const std::string& name) {
    auto* p = pages->CreateChild<Widget>(name);
    p->Stretch();
    p->SetActive(false);
    shop->tabs.push_back(p);
    return p;
  };

  // Chest: the free chest's page is built into it (BuildShopChestPage).
  hud.shopChestPage = page("chestPage");

  Widget* pet = page("petPage");
  View(*pet, "petView", {0, -250}, {460, 460})->Show("fairyPink", game::LookKindName(game::LookKind::Fairy), "sphere", 0xff8fc7, 0.35f, 0.35f, 0.35f, "fairy glow");
  Words(*pet, "caption", {0, 60}, {860, 90}, "Your fairy", 56);
  Words(*pet, "bonus", {0, 160}, {860, 90}, "+10% coins on every sale", 46);

  // The outfits, four a page, under the view of the character wearing the chosen one.
  Widget* outfitPages[] = {page("outfitPage"), page("outfitPage2")};
  // A child of the pages' parent, not of one outfit page, so both pages can share it. Showing a
  // page therefore doesn't show this view; it has to be switched separately.
  shop->outfitCamera = View(*pages, "outfitCamera", {0, -330}, {420, 460});
  shop->outfitCamera->SetActive(false);
  // One notice serves all the outfit buttons; each gets it below as tryOnNotice.
  auto* tryOn = owner.AddComponent<FadeAwayText>();
  tryOn->text = Words(*pages, "tryOnText", {0, -60}, {860, 80}, "Trying it on: locked outfits come off when the shop closes", 34);
  tryOn->text->SetActive(false);
  const auto& outfits = game::OutfitData::Instance().outfitInfos;
  // Two pages hold eight outfits; later catalogue entries get no button. For k = 5 the page is 5 /
  // 4 = 1, the slot 5 % 4 = 1 and x = -330 + 220 = -110.
  for (size_t k = 0; k < outfits.size() && k < 2 * kOutfitsPerPage; ++k) {
    Widget& p = *outfitPages[k / kOutfitsPerPage];
    const int slot = int(k % kOutfitsPerPage);
    auto* b = p.CreateChild<eng::ui::Button>("outfit" + std::to_string(outfits[k].oId));
    b->Place(kCenter, {-330.f + 220.f * slot, 200}, {200, 240});
    b->sprite = "outfit_slot";
    b->color = eng::ui::Color::Hex(0xf3ddb8);
    // The component sits on the HUD's object, not on the button, so that object carries one for
    // each outfit; shop->outfitButtons keeps them in catalogue order.
    auto* ob = owner.AddComponent<OutfitButton>();
    ob->outfitID = outfits[k].oId;
    ob->tryOnNotice.Reset(tryOn);
    ob->highlight = eng::ui::AddImage(*b, "highlight", kCenter, {0, 0}, {200, 240}, "outfit_worn");
    ob->highlight->SetActive(false);
    ob->icon = eng::ui::AddImage(*b, "icon", kCenter, {0, -20}, {150, 150}, outfits[k].shopSprite);
    Words(*b, "name", {0, 85}, {200, 50}, outfits[k].name, 32);
    // Anchored to the button's top right corner and moved 8 inward on both axes.
    ob->lockImage = eng::ui::AddImage(*b, "lockImage", {1, 0}, {-8, 8}, {64, 64}, "lock_icon");
    b->onClick.AddListener([ob] { ob->ChooseOutfit(); });
    shop->outfitButtons.emplace_back(ob);
  }
  for (Widget* p : outfitPages) Words(*p, "hint", {0, 400}, {860, 120}, "Locked outfits can be tried on here; win them on the login ladder.", 36);

  shop->closeButton = eng::ui::AddButton(*root, "closeButton", kCenter, {420, -740}, {120, 120}, "X", [shop] { shop->CloseShop(); });
  shop->closeButton->SetActive(true);

  // The HUD's shop button now has a frame to open.
  if (auto* button = dynamic_cast<eng::ui::Button*>(hud.shopButton.get())) {
    // Clearing first leaves opening the shop as the button's one action, whatever was bound
    // before. If the HUD has no such button, the frame is still built and returned, but
    // shopFrameReady isn't set here.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([] { eng::Service<NavigationPanels>().ShowShopPanel(); });
    hud.shopFrameReady = true;
    button->SetActive(true);
  }
  return shop;
}

FreeChest* BuildShopChestPage(PlayCanvas& hud) {
  auto* shop = hud.gameObject().GetComponent<ShopControlerUI>();
  // Null means the frame hasn't been built, or lacks its page or root.
  if (!shop || !hud.shopChestPage || !shop->root) return nullptr;
  FreeChest* chest = BuildFreeChestPage(hud, *hud.shopChestPage, shop->root->Find("card"));
  // A claimed chest closes the shop; the frame's close button waits while the video plays.
  chest->closeShop = [shop] { shop->CloseShop(); };
  // The chest gets the frame's own button, not a copy, so what it does to that button shows on
  // every tab.
  chest->closeButton = shop->closeButton;
  return chest;
}

void BuildAvatarPanel(PlayCanvas& hud) {
  if (!hud.avatarSelectionPanel || !hud.topLeft) return;
  eng::GameObject& owner = hud.gameObject();
  auto* ui = owner.AddComponent<AvatarSelectionUI>();
  Widget& panel = *hud.avatarSelectionPanel;
  ui->root = &panel;
  auto* card = eng::ui::AddImage(panel, "card", kCenter, {0, 0}, {960, 1240}, "panel_card");
  card->color = eng::ui::Color::Hex(0xfff4e0);
  Words(panel, "title", {0, -520}, {860, 110}, "Choose your avatar", 68);
  const int count = int(game::AvatarData::Instance().avatarInfos.size());
  const int perRow = 4;
  // Four to a row: avatar 5 is in column 1, row 1, at x -100, y -130. A fourth row ends at y 360,
  // above the confirm button's top edge at 405; a fifth would run into it, so the grid has room
  // for 16.
  for (int i = 0; i < count; ++i) {
    auto* b = panel.CreateChild<eng::ui::Button>("avatar" + std::to_string(i));
    // Rows close enough that the start card's hint below them, drawn on its card, covers none.
    b->Place(kCenter, {-300.f + 200.f * (i % perRow), -330.f + 200.f * (i / perRow)}, {180, 180});
    b->sprite = AvatarSelectionUI::SpriteOf(i);
    // The selection mark is the first child.
    auto* mark = eng::ui::AddImage(*b, "selected", kCenter, {0, 0}, {196, 196}, "avatar_selected");
    mark->SetActive(false);
    b->onClick.AddListener([ui, i] { ui->SelectAvatar(i); });
    // The list index is the avatar's number, the same i that goes to SelectAvatar and SpriteOf.
    ui->avatars.push_back(b);
  }
  ui->confirmButton = eng::ui::AddButton(panel, "confirmButton", kCenter, {0, 480}, {420, 150}, "Confirm", [ui] { ui->ConfirmAvatar(); });

  // The portrait leads the counter row; a tap on it opens the panel again to change the avatar.
  auto* corner = hud.topLeft->CreateChild<eng::ui::Button>("avatarTopLeft");
  corner->Place(kTopLeft, {0, 0}, {110, 110});
  // Starts with portrait 0, so the corner has a picture from the moment it is built.
  corner->sprite = AvatarSelectionUI::SpriteOf(0);
  corner->onClick.AddListener([ui] { ui->OpenToChange(); });
  ui->avatarTopLeft = corner;
  // LoadAvatar and the panel's avatarTopLeft share this one widget, so a change by either is seen
  // by both.
  owner.AddComponent<LoadAvatar>()->image = corner;
}
