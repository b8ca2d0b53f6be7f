// The HUD's boxes on the screens of real phones: the counters, the action buttons and the stick
// must keep apart at every size the canvas scales to.
#include <string>
#include "engine/ui/PanelKit.h"
#include <vector>

#include "engine/ui/UiSystem.h"
#include "tests/player/play_fixture.h"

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

// Screens in device pixels: 360x640 at 2x, 390x844 at 3x, a 1080x1920 phone, a taller 20:9 one,
// and the same small phone at 1x.
const std::vector<eng::Vec2> kScreens{{720, 1280}, {1170, 2532}, {1080, 1920}, {1080, 2400}, {360, 640}};

TEST_F(HudLayout, CountersWithSixCharacterTextsKeepApart) {
  const char* counts[] = {"topLeft/coinText", "topRight/rockText", "topRightEvent/brickText"};
  hud->ShowNumeral();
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

}  // namespace
