// The HUD's boxes on the screens of real phones: the counters, the action buttons and the stick
// must keep apart at every size the canvas scales to.
#include <string>
#include "engine/ui/PanelKit.h"
#include <vector>

#include "engine/render/Renderable.h"
#include "engine/ui/UiSystem.h"
#include "game/core/PoolManager.h"
#include "game/ranch/Slime.h"
#include "game/scenes/RanchPrefabs.h"
#include "game/ui/WorldLabelGuard.h"
#include "tests/player/play_fixture.h"
#include "tests/ui/screen_sizes.h"

namespace {

struct Named {
  std::string path;
  eng::ui::Rect rect;
};

bool Overlap(const eng::ui::Rect& a, const eng::ui::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string Show(const Named& n) {
  return n.path + " [" + std::to_string(n.rect.x) + ", " + std::to_string(n.rect.y) + ", " + std::to_string(n.rect.w) +
         ", " + std::to_string(n.rect.h) + "]";
}

struct HudLayout : PlayScene {
  // Widest glyphs of a bold face are about 0.7 em: six of them must fit a counter's box.
  static constexpr float kGlyphEm = 0.7f;
  static constexpr int kLongestCount = 6;

  eng::ui::Widget* Find(const std::string& path) {
    auto* wd = w().ui().Find("PlayCanvas/" + path);
    EXPECT_NE(wd, nullptr) << path;
    return wd;
  }
  Named Box(const std::string& path) {
    auto* wd = Find(path);
    return {path, wd ? wd->ScreenRect() : eng::ui::Rect{}};
  }
  void ExpectApart(const std::vector<Named>& boxes, eng::Vec2 screen) {
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j)
        EXPECT_FALSE(Overlap(boxes[i].rect, boxes[j].rect))
            << Show(boxes[i]) << " overlaps " << Show(boxes[j]) << " on " << screen.x << "x" << screen.y;
  }
  void ExpectOnScreen(const std::vector<Named>& boxes, eng::Vec2 screen) {
    for (auto& b : boxes)
      EXPECT_TRUE(b.rect.x >= 0 && b.rect.y >= 0 && b.rect.x + b.rect.w <= screen.x && b.rect.y + b.rect.h <= screen.y)
          << Show(b) << " leaves the " << screen.x << "x" << screen.y << " screen";
  }
};


TEST_F(HudLayout, CountersWithSixCharacterTextsKeepApart) {
  const char* counts[] = {"topLeft/coinText", "topRight/rockText", "topRightEvent/brickText"};
  hud->ShowNumeral();
  // Both rows where the event island slides the bricks in.
  hud->topRightEvent->anchoredPosition.x = hud->topRight->anchoredPosition.x;
  for (const char* t : counts) eng::ui::SetText(Find(t), "123.5k");
  eng::ui::SetText(hud->levelText, "99");
  for (eng::Vec2 screen : kScreens) {
    w().input.SetScreenSize(screen);
    std::vector<Named> boxes;
    for (const char* p : {"topLeft/levelImage", "topLeft/coinImage", "topLeft/coinText", "topRight/rockImage",
                          "topRight/rockText", "topRightEvent/brickImage", "topRightEvent/brickText", "shopButton"})
      boxes.push_back(Box(p));
    ExpectApart(boxes, screen);
    ExpectOnScreen(boxes, screen);
    // The level sits on its star.
    Named level = Box("topLeft/levelText"), star = Box("topLeft/levelImage");
    EXPECT_TRUE(star.rect.Contains(level.rect.Center())) << Show(level);
    // Each count's box holds its longest text at its font size, read from the left.
    float scale = hud->canvas->CurrentScale();
    for (const char* p : counts) {
      auto* t = w().ui().FindAs<eng::ui::Text>(std::string("PlayCanvas/") + p);
      ASSERT_NE(t, nullptr) << p;
      EXPECT_EQ(t->alignment, eng::ui::TextAnchor::MiddleLeft) << p;
      EXPECT_GE(t->ScreenRect().w, kLongestCount * kGlyphEm * t->fontSize * scale) << p << " on " << screen.x;
      EXPECT_TRUE(t->IsVisible()) << p;
    }
  }
}

TEST_F(HudLayout, ActionButtonsStayBottomRightClearOfTheStick) {
  const std::vector<std::string> buttons{
      "shotButton",          "vacuumButton",         "placeEggButton",      "rerollEggButton",   "hatchEggButton",
      "hatchAirEggButton",   "hatchEarthEggButton",  "hatchFireEggButton",  "hatchIceEggButton", "placeAirEggButton",
      "placeEarthEggButton", "placeFireEggButton",   "placeIceEggButton"};
  for (eng::Vec2 screen : kScreens) {
    w().input.SetScreenSize(screen);
    Named stick = Box("joystick");
    EXPECT_LE(stick.rect.x + stick.rect.w, screen.x / 2) << Show(stick);
    EXPECT_GE(stick.rect.y, screen.y / 2) << Show(stick);
    // Everything else on the screen at the same time as the buttons.
    std::vector<Named> others{stick, Box("shopButton"), Box("topRight/rockText"), Box("topRightEvent/brickText")};
    for (int i = 0; i < kSlimeKinds; ++i) {
      std::string icon = "plorts/plortImage" + std::to_string(i);
      for (Named plort : {Box(icon), Box(icon + "/plortText" + std::to_string(i))}) {
        // The plort column ends above the stick.
        EXPECT_FALSE(Overlap(plort.rect, stick.rect)) << Show(plort) << " on " << screen.x << "x" << screen.y;
        others.push_back(plort);
      }
    }
    ExpectOnScreen({stick}, screen);
    for (auto& b : buttons) {
      Named button = Box("playButtons/" + b);
      ExpectOnScreen({button}, screen);
      EXPECT_GE(button.rect.x, screen.x / 2) << Show(button);
      EXPECT_GE(button.rect.y, screen.y / 2) << Show(button);
      for (auto& o : others) EXPECT_FALSE(Overlap(button.rect, o.rect)) << Show(button) << " overlaps " << Show(o);
    }
    // Egg and reroll are offered together.
    ExpectApart({Box("playButtons/placeEggButton"), Box("playButtons/rerollEggButton")}, screen);
  }
}

// The real first game on a 390x844 phone: the stick and the hatch button the corral offers are
// both where a finger can reach them, and a tap on the button's centre lands on it.
TEST_F(HudLayout, HatchButtonTakesATapOnASmallPhone) {
  w().input.SetScreenSize({1170, 2532});
  ChooseAvatarByTaps();
  ASSERT_TRUE(collision->farm);
  hud->ShowButton(0);
  Named hatch = Box("playButtons/hatchEggButton"), stick = Box("joystick");
  ASSERT_FALSE(Overlap(hatch.rect, stick.rect));
  auto hits = [&](eng::Vec2 p, eng::ui::Widget* target) {
    for (auto* h = w().ui().Raycast(p); h; h = h->parent())
      if (h == target) return true;
    return false;
  };
  EXPECT_TRUE(hits(hatch.rect.Center(), Find("playButtons/hatchEggButton")));
  EXPECT_TRUE(hits(stick.rect.Center(), Find("joystick")));
}


// "Tap to play", "Hold to hatch!", the hatch ring and the notice card stay clear of the stick and
// the corral button under the thumbs.
TEST_F(HudLayout, PromptsStayClearOfTheStickAndTheCornerButton) {
  hud->ShowButton(0);
  for (eng::Vec2 screen : kPlayedScreens) {
    w().input.SetScreenSize(screen);
    std::vector<Named> thumbs{Box("joystick"), Box("playButtons/hatchEggButton"), Box("playButtons/shotButton")};
    std::vector<Named> prompts{Box("touchPanel/hint"), Box("hatchPanel/hint"), Box("hatchRing"), Box("noticeCard")};
    ExpectOnScreen(prompts, screen);
    ExpectOnScreen(thumbs, screen);
    for (auto& p : prompts)
      for (auto& t : thumbs)
        EXPECT_FALSE(Overlap(p.rect, t.rect)) << Show(p) << " covers " << Show(t) << " on " << screen.x << "x" << screen.y;
  }
}

// A landscape window fits the portrait HUD by its height: the stick and the counters keep their
// proportions to the screen instead of growing with its width.
TEST_F(HudLayout, ADesktopWindowKeepsThePhoneProportions) {
  for (eng::Vec2 screen : kPlayedScreens) {
    w().input.SetScreenSize(screen);
    Named stick = Box("joystick"), coin = Box("topLeft/coinImage");
    EXPECT_LE(stick.rect.h, 0.25f * screen.y) << Show(stick) << " on " << screen.x << "x" << screen.y;
    EXPECT_LE(coin.rect.h, 0.06f * screen.y) << Show(coin) << " on " << screen.x << "x" << screen.y;
    EXPECT_GE(coin.rect.h, 0.025f * screen.y) << Show(coin) << " on " << screen.x << "x" << screen.y;
  }
}

// No price tag, sign or count floating over the world is drawn under a HUD control or across the
// screen's edge; the rest stay drawn. Checked along a walk from the start past the first plots.
TEST_F(HudLayout, NoWorldLabelUnderAHudControl) {
  auto* guard = w().FindObjectOfType<WorldLabelGuard>(true);
  ASSERT_NE(guard, nullptr);
  hud->ShowNumeral();
  int hidden = 0, drawn = 0;
  for (eng::Vec2 screen : kPlayedScreens) {
    w().input.SetScreenSize(screen);
    for (eng::Vec2 at : {eng::Vec2{0, 0}, eng::Vec2{0, -8}, eng::Vec2{8, 6}, eng::Vec2{-6, 8}}) {
      Exec({{"cmd", "teleport"}, {"x", at.x}, {"z", at.y}});
      Frames(90);  // the camera settles
      guard->Check();
      std::vector<eng::ui::Rect> controls = guard->HudBoxes();
      for (auto* r : w().FindObjectsOfType<eng::Renderable>()) {
        if (!IsFloatingLabel(*r)) continue;
        eng::ui::Rect box = WorldLabelGuard::ScreenBox(*r, w());
        bool inView = box.w > 0 && box.x < screen.x && box.y < screen.y && box.x + box.w > 0 && box.y + box.h > 0;
        if (!inView) continue;
        if (!r->visible) {
          ++hidden;
          continue;
        }
        ++drawn;
        Named label{r->gameObject().name + " \"" + r->text + "\"", box};
        ExpectOnScreen({label}, screen);
        for (auto& c : controls)
          EXPECT_FALSE(Overlap(box, c)) << Show(label) << " under a HUD control on " << screen.x << "x" << screen.y;
      }
    }
  }
  EXPECT_GT(drawn, 0) << "the labels clear of the HUD stay drawn";
  EXPECT_GT(hidden, 0) << "some walk puts a label under the counters or the buttons";
}

// Slimes crowding a pen do not print their feed counts over one another: where the counts would
// overlap only the nearer one is drawn, and spread apart again every count comes back.
TEST_F(HudLayout, CrowdedFeedCountsDoNotPrintOverOneAnother) {
  auto* guard = w().FindObjectOfType<WorldLabelGuard>(true);
  ASSERT_NE(guard, nullptr);
  Farm* farm = CorralById("0/0");
  ASSERT_NE(farm, nullptr);
  std::vector<Slime*> slimes;
  for (int i = 0; i < 4; ++i) {
    eng::GameObject* o = PoolManager::Instance()->Spawn(&RanchPrefabs::Slime4(0), &farm->slimeContainer->transform, {}, {});
    ASSERT_NE(o, nullptr);
    slimes.push_back(o->GetComponent<Slime>());
    ASSERT_NE(slimes.back()->feedLabel, nullptr);
  }
  Exec({{"cmd", "teleport"}, {"x", 0}, {"z", -9}});  // outside the pen, looking into it
  Frames(90);
  const eng::Vec3 centre = farm->transform().position();
  auto drawnCounts = [&](float spacing) {
    for (size_t i = 0; i < slimes.size(); ++i)
      slimes[i]->transform().SetPosition(centre + eng::Vec3{(float(i) - 1.5f) * spacing, 0, float(i % 2) * spacing * 0.2f});
    guard->Check();
    guard->Check();  // settled: a hidden count's margin does not change the answer twice
    std::vector<eng::ui::Rect> boxes;
    for (Slime* sl : slimes)
      if (sl->feedLabel->visible) boxes.push_back(WorldLabelGuard::ScreenBox(*sl->feedLabel, w()));
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(Overlap(boxes[i], boxes[j])) << "spacing " << spacing;
    return boxes.size();
  };
  size_t crowded = drawnCounts(0.15f);
  EXPECT_GE(crowded, 1u);
  EXPECT_LT(crowded, slimes.size());
  EXPECT_EQ(drawnCounts(2.5f), slimes.size());
  for (Slime* sl : slimes) PoolManager::Instance()->Recycle(&sl->gameObject());
}

}  // namespace

namespace {
// The ad banner's strip at the bottom of the screen leaves every thumb control and prompt free.
TEST_F(HudLayout, TheBannerStripCoversNoControl) {
  auto* banner = w().ui().Find("AdCanvas/banner");
  ASSERT_NE(banner, nullptr);
  banner->SetActive(true);
  hud->ShowButton(0);
  const std::vector<std::string> controls{"joystick", "playButtons/hatchEggButton", "playButtons/shotButton",
                                          "playButtons/vacuumButton", "touchPanel/hint", "hatchRing"};
  std::vector<eng::Vec2> screens = kScreens;
  screens.insert(screens.end(), kPlayedScreens.begin(), kPlayedScreens.end());
  for (eng::Vec2 screen : screens) {
    w().input.SetScreenSize(screen);
    Named strip{"AdCanvas/banner", banner->ScreenRect()};
    ExpectOnScreen({strip}, screen);
    EXPECT_NEAR(strip.rect.y + strip.rect.h, screen.y, 1) << Show(strip) << " is not at the bottom";
    EXPECT_GE(strip.rect.h, 0.04f * screen.y) << Show(strip);
    for (auto& c : controls) EXPECT_FALSE(Overlap(strip.rect, Box(c).rect)) << Show(strip) << " covers " << Show(Box(c));
  }
}
}  // namespace
