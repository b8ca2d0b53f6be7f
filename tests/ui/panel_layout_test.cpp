// Every panel of the HUD opened over a busy HUD (counters, the right-hand buttons, corral buttons,
// the stick, the banner, a notice), at the ten sizes of the HUD's layout test: nothing of the HUD
// outside the panel is drawn over its buttons or takes their touch, the HUD's own buttons take
// none while it is up, and the panel's buttons are on the screen and above the banner's strip.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/PanelKit.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/core/PoolManager.h"
#include "game/player/MinimapView.h"
#include "game/ranch/Barn.h"
#include "game/ranch/BarnUpgradeUI.h"
#include "game/ranch/GiftSlime.h"
#include "game/retention/LoginReward.h"
#include "game/retention/MissionPanelUI.h"
#include "game/scenes/RanchPrefabs.h"
#include "game/seams/HudPanels.h"
#include "game/seams/NavigationPanels.h"
#include "game/ui/RewardPanels.h"
#include "tests/player/play_fixture.h"
#include "tests/ui/screen_sizes.h"

namespace {
using eng::ui::Rect;
using eng::ui::Widget;

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
std::string Show(const Widget& w) {
  Rect r = w.ScreenRect();
  return w.Path() + " [" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ", " + std::to_string(int(r.w)) +
         ", " + std::to_string(int(r.h)) + "]";
}
bool Within(const Widget* w, const Widget& root) {
  for (; w; w = w->parent())
    if (w == &root) return true;
  return false;
}
// Something a player sees: a picture, a control or a text with words.
bool Drawn(const Widget& w) {
  std::string kind = w.Kind();
  if (kind == "Widget" || kind == "Canvas") return false;
  if (auto* t = dynamic_cast<const eng::ui::Text*>(&w)) return !t->text.empty();
  return w.ScreenRect().w > 0 && w.ScreenRect().h > 0;
}

struct PanelLayout : PlayScene {
  void SetUp() override {
    PlayScene::SetUp();
    ChooseAvatarByTaps();
    Frames(2);
  }
  Widget* Hud(const std::string& path) { return w().ui().Find("PlayCanvas/" + path); }

  // Everything the HUD can show at once in free play.
  void BusyHud() {
    hud->ShowNumeral();
    gm->plortCount[0] = 12;
    gm->plortCount[3] = 4;
    hud->OnSlimeCountChange();
    for (const char* b : {"missionButton", "loginRewardButton", "eventButton", "leaderboardButton", "minimapButton",
                          "playButtons", "playButtons/placeEggButton", "playButtons/rerollEggButton"})
      eng::ui::SetShown(Hud(b), true);
  }

  // Every widget in drawing order: canvases by sort order, then the tree, parents first.
  std::vector<Widget*> DrawOrder() {
    std::vector<eng::ui::Canvas*> canvases;
    for (auto& c : w().ui().canvases())
      if (!c->destroyed()) canvases.push_back(c.get());
    std::stable_sort(canvases.begin(), canvases.end(), [](auto* a, auto* b) { return a->sortOrder < b->sortOrder; });
    std::vector<Widget*> out;
    std::function<void(Widget&)> walk = [&](Widget& n) {
      out.push_back(&n);
      for (auto& c : n.children()) walk(*c);
    };
    for (auto* c : canvases) walk(*c);
    return out;
  }

  std::vector<Widget*> Buttons(Widget& panel) {
    std::vector<Widget*> out;
    std::function<void(Widget&)> walk = [&](Widget& n) {
      if (!n.IsVisible()) return;
      if (dynamic_cast<eng::ui::Button*>(&n) && n.IsInteractableInHierarchy()) out.push_back(&n);
      for (auto& c : n.children()) walk(*c);
    };
    walk(panel);
    return out;
  }

  void ExpectClear(Widget& panel, eng::Vec2 screen) {
    const std::string at = " with " + panel.name + " open on " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
    std::vector<Widget*> buttons = Buttons(panel);
    ASSERT_FALSE(buttons.empty()) << panel.name << " shows no button" << at;
    Widget* banner = w().ui().Find("AdCanvas/banner");
    ASSERT_TRUE(banner && banner->IsVisible());
    const float bannerTop = banner->ScreenRect().y;
    std::vector<Widget*> order = DrawOrder();
    auto end = std::find(order.begin(), order.end(), &panel);
    ASSERT_NE(end, order.end());
    while (end != order.end() && Within(*end, panel)) ++end;
    for (Widget* b : buttons) {
      Rect r = b->ScreenRect();
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= screen.x + 0.5f && r.y + r.h <= screen.y + 0.5f)
          << Show(*b) << " leaves the screen" << at;
      EXPECT_LE(r.y + r.h, bannerTop + 0.5f) << Show(*b) << " reaches under the banner" << at;
      // Its middle and its corners keep the touch in the panel (which may lay its own lock over it).
      for (eng::Vec2 p : {r.Center(), eng::Vec2{r.x + r.w * 0.15f, r.y + r.h * 0.15f}, eng::Vec2{r.x + r.w * 0.85f, r.y + r.h * 0.85f}}) {
        Widget* hit = w().ui().Raycast(p);
        EXPECT_TRUE(Within(hit, panel)) << Show(*b) << " gives its touch to " << (hit ? Show(*hit) : "nothing") << at;
      }
      // Nothing outside the panel is drawn over it.
      for (auto it = end; it != order.end(); ++it)
        if ((*it)->IsVisible() && Drawn(**it) && Overlap((*it)->ScreenRect(), r))
          ADD_FAILURE() << Show(**it) << " is drawn over " << Show(*b) << at;
    }
    // The HUD's own controls take no touch while the panel is up.
    for (const char* c : {"missionButton", "loginRewardButton", "eventButton", "leaderboardButton", "minimapButton",
                          "shopButton", "playButtons/placeEggButton", "playButtons/rerollEggButton", "joystick"}) {
      Widget* control = Hud(c);
      if (!control || !control->IsVisible() || Within(control, panel)) continue;
      Widget* hit = w().ui().Raycast(control->ScreenRect().Center());
      EXPECT_FALSE(Within(hit, *control)) << Show(*control) << " takes a touch" << at;
    }
  }

  static bool Backdrop(const Widget& w) {
    auto* image = dynamic_cast<const eng::ui::Image*>(&w);
    return image && image->sprite.empty() && w.anchorMin == eng::Vec2{0, 0} && w.anchorMax == eng::Vec2{1, 1};
  }
  void CloseAll() {
    for (auto& c : hud->canvas->children())
      if (c->name.find("Panel") != std::string::npos || Backdrop(*c)) c->SetActive(false);
    gm->gameState = GameState::Playing;
    Frames(3);
  }
};

struct Opener {
  const char* panel;
  std::function<void(PanelLayout&)> open;
};

const std::vector<Opener> kPanels{
    {"toolShopPanel", [](PanelLayout& t) { t.hud->ShowToolShopPanel(); }},
    {"rerollPanel", [](PanelLayout& t) { t.hud->ShowConfirmReroll(); }},
    {"tutorialRerollPanel", [](PanelLayout& t) { t.hud->ShowTutorialRerollPanel(); }},
    {"avatarSelectionPanel", [](PanelLayout& t) { eng::ui::SetShown(t.hud->avatarSelectionPanel, true); }},
    {"missionPanel", [](PanelLayout& t) { eng::FindService<MissionPanelUI>()->ShowMissionPanel(); }},
    {"loginRewardPanel",
     [](PanelLayout& t) {
       t.gm->currentReward = 0;
       eng::FindService<LoginReward>()->ShowLoginRewardPanel();
     }},
    {"shopPanel", [](PanelLayout& t) { eng::Service<NavigationPanels>().ShowShopPanel(); }},
    {"giftPanel",
     [](PanelLayout& t) {
       eng::GameObject* o = PoolManager::Instance()->Spawn(&RanchPrefabs::GiftSlime(), t.Pos() + eng::Vec3(2, 0, 0), {});
       o->SetActive(true);
       eng::Service<HudPanels>().ShowGiftPanel(*o->GetComponent<GiftSlime>());
       t.Frames(130);  // the refusal shows after 2 s
     }},
    {"openLandPanel",
     [](PanelLayout& t) {
       eng::Service<HudPanels>().ShowOpenNewLandPanel();
       t.Frames(130);
     }},
    {"rainPanel", [](PanelLayout& t) { t.w().FindObjectOfType<RewardPanels>(true)->ShowRainPanel(); }},
    {"barnPanel",
     [](PanelLayout& t) {
       auto barns = t.w().FindObjectsOfType<Barn>(true);
       ASSERT_FALSE(barns.empty());
       eng::FindService<BarnUpgradeUI>()->ShowBarnPanel(*barns.front(), false);
     }},
    {"minimapPanel", [](PanelLayout& t) { t.w().FindObjectOfType<MinimapPanel>(true)->Open(); }},
    {"noWifiPanel", [](PanelLayout& t) { eng::Service<NavigationPanels>().NoConection(); }},
    {"noVideoPanel", [](PanelLayout& t) { eng::Service<NavigationPanels>().NoVideo(); }},
    {"reloadPanel", [](PanelLayout& t) { eng::Service<NavigationPanels>().ShowReloadGame(0); }},
    {"ratePanel", [](PanelLayout& t) { eng::Service<NavigationPanels>().ShowRatePanel(false); }},
};

TEST_F(PanelLayout, NothingOfTheHudIsOverAnOpenPanelsButtons) {
  std::vector<std::string> checked;
  auto check = [&](const std::string& name, const std::function<void()>& open) {
    SCOPED_TRACE(name);
    BusyHud();
    open();
    Frames(3);
    // A level gained while the panel is up; the banner up whenever the game allows it.
    hud->ShowNotice("Level 4!");
    Frames(1);
    if (auto* banner = w().ui().Find("AdCanvas/banner")) banner->SetActive(true);
    Widget* panel = Hud(name);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsVisible()) << name << " did not open";
    for (eng::Vec2 screen : kScreens) {
      w().input.SetScreenSize(screen);
      ExpectClear(*panel, screen);
    }
    for (eng::Vec2 screen : kPlayedScreens) {
      w().input.SetScreenSize(screen);
      ExpectClear(*panel, screen);
    }
    CloseAll();
    checked.push_back(name);
  };
  for (const Opener& o : kPanels) check(o.panel, [&] { o.open(*this); });
  // A panel added to the HUD without a row here is opened as a shown root and checked the same.
  std::vector<eng::ui::WidgetHandle<Widget>> roots;
  for (auto& c : hud->canvas->children()) roots.emplace_back(c.get());
  for (Widget* root : roots) {
    if (!root) continue;
    const std::string name = root->name;
    if (!Backdrop(*root) || name == "touchPanel" || name == "hatchPanel" ||
        std::find(checked.begin(), checked.end(), name) != checked.end())
      continue;
    eng::ui::SetShown(root, true);
    Frames(3);
    bool hasButtons = !Buttons(*root).empty();
    root->SetActive(false);
    Frames(2);
    if (hasButtons) check(name, [root] { eng::ui::SetShown(root, true); });
  }
  EXPECT_GE(checked.size(), kPanels.size()) << ::testing::PrintToString(checked);
}

}  // namespace
