/*
 * Drives a UI tree inside a real World and checks layout, hit testing, clicks, controls, several
 * fingers and the JSON dump against hand-worked numbers. Fixture tests start from a 1080 by 1920
 * screen and one empty canvas named Hud, and add widgets below it. Pointer samples are queued on
 * world.input and take effect only when a frame runs, so a press, a move or a lift is a queued
 * sample followed by Frame. The other route, ui.Click and ui.InputText with a slash-separated
 * path, acts at once and reports a refusal in a string. The last test sends such actions as JSON
 * commands through a Session.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/Session.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

using namespace eng;
using namespace eng::ui;

namespace {

// The tolerance is a hundredth of a pixel because a canvas scale such as 1/3 has no exact float.
// EXPECT_NEAR does not stop the test, so one run reports all the sides that are off.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 0.01f);
  EXPECT_NEAR(r.y, y, 0.01f);
  EXPECT_NEAR(r.w, w, 0.01f);
  EXPECT_NEAR(r.h, h, 0.01f);
}

class UiTest : public ::testing::Test {
 protected:
  World world;
  // A reference into world, so world has to stay declared above it: members are initialised in
  // declaration order.
  UiSystem& ui = world.ui();
  Canvas* canvas = nullptr;

  void SetUp() override {
    // At this size the canvas scale is 1, so canvas units and pixels are the same number until a
    // test changes the screen.
    world.input.SetScreenSize({1080, 1920});
    canvas = ui.CreateCanvas("Hud");
  }
  void Frame() { world.Frame(1.0f / 60.0f); }
  // Returns after the frame that handled the press. Moving a held finger is the same queued
  // sample, with true and a new position.
  void Down(Vec2 p) {
    world.input.QueuePointer(p, true);
    Frame();
  }
  void Up(Vec2 p) {
    world.input.QueuePointer(p, false);
    Frame();
  }
  // Places the button by its top-left corner, measured from the parent's top-left with y going
  // down. clicks may be null; otherwise the listener keeps the pointer, so the counter must live
  // as long as clicks can arrive.
  Button* MakeButton(Widget* parent, const std::string& name, Vec2 pos, Vec2 size, int* clicks) {
    auto* b = parent->CreateChild<Button>(name);
    b->Place({0, 0}, pos, size);
    if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
};

// ---------------------------------------------------------------- layout

struct LayoutCase {
  const char* what;
  Vec2 screen;
  Vec2 anchorMin, anchorMax, pivot, position, size;
  Rect expected;
};

TEST_F(UiTest, AnchorsAndCanvasScalingGiveScreenRects) {
  // Width is matched, so a 360 pixel screen scales by 360/1080 = 1/3. Bottom-right row: the anchor
  // is at 1080,1920, the offset puts the pivot corner at 1050,1890, subtracting the size gives
  // 900,1800, and a third of that is 300,600. With spread anchors the size is added to the span:
  // 1080 - 40 = 1040, split into 20 on each side by the central pivot.
  const LayoutCase cases[] = {
      {"top-left fixed", {1080, 1920}, {0, 0}, {0, 0}, {0, 0}, {20, 30}, {200, 100}, {20, 30, 200, 100}},
      {"top-left on a third-size screen", {360, 640}, {0, 0}, {0, 0}, {0, 0}, {30, 60}, {300, 150}, {10, 20, 100, 50}},
      {"centred", {1080, 1920}, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
      {"bottom-right corner", {360, 640}, {1, 1}, {1, 1}, {1, 1}, {-30, -30}, {150, 90}, {300, 600, 50, 30}},
      {"stretched with margins", {1080, 1920}, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, {20, 20, 1040, 1880}},
      {"bottom bar stretched across", {360, 640}, {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 240}, {0, 560, 360, 80}},
      // Matching the width on a taller phone: the canvas grows to 2340 units and bottom anchors follow.
      {"bottom on a tall phone", {1080, 2340}, {.5f, 1}, {.5f, 1}, {.5f, 1}, {0, -100}, {400, 200}, {340, 2040, 400, 200}},
  };
  // One widget serves all rows, which works because each row overwrites all five layout fields. No
  // frame runs before the rect is read, so it has to follow the fields and the screen size at
  // once.
  auto* w = canvas->CreateChild("w");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    world.input.SetScreenSize(c.screen);
    w->anchorMin = c.anchorMin;
    w->anchorMax = c.anchorMax;
    w->pivot = c.pivot;
    w->anchoredPosition = c.position;
    w->sizeDelta = c.size;
    ExpectRect(w->ScreenRect(), c.expected.x, c.expected.y, c.expected.w, c.expected.h);
  }
}

TEST_F(UiTest, ScaleModesAndNestedScale) {
  world.input.SetScreenSize({2160, 1920});  // wider than the reference
  canvas->matchWidthOrHeight = 1;           // match height: one unit per pixel
  EXPECT_NEAR(canvas->CurrentScale(), 1.0f, 1e-5f);
  // The width ratio is 2 and the height ratio 1. Averaging their base-2 logarithms gives 0.5, and
  // 2 to the 0.5 is about 1.414; a plain average would give 1.5.
  canvas->matchWidthOrHeight = 0.5f;  // halfway between 2x and 1x, logarithmically
  EXPECT_NEAR(canvas->CurrentScale(), std::sqrt(2.0f), 1e-4f);
  canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
  canvas->scaleFactor = 2;
  EXPECT_NEAR(canvas->CurrentScale(), 2.0f, 1e-5f);

  // A panel scaled about its centre carries its children with it.
  world.input.SetScreenSize({1080, 1920});
  // The match value is still 0.5 here, which makes no difference: at the reference size both
  // ratios are 1.
  canvas->scaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
  auto* panel = canvas->CreateChild("panel");
  panel->Place({.5f, .5f}, {0, 0}, {400, 400});
  panel->localScale = {0.5f, 0.5f};
  auto* child = panel->CreateChild("child");
  child->Place({0, 0}, {0, 0}, {100, 100});
  // Unscaled, the panel spans 340 to 740 across. Halving it about its centre at 540 leaves 440 to
  // 640, and down the screen 960 - 100 = 860. The child's 100 units shrink to 50 pixels at the
  // panel's own corner.
  ExpectRect(panel->ScreenRect(), 440, 860, 200, 200);
  ExpectRect(child->ScreenRect(), 440, 860, 50, 50);
}

// ---------------------------------------------------------------- hit testing

TEST_F(UiTest, RaycastFindsTopMostCatcher) {
  // A full-screen group does not catch the pointer by itself.
  auto* group = canvas->CreateChild("group");
  group->Stretch();
  // The buttons overlap on purpose: this one covers 100 to 300 on both axes and the next 150 to
  // 350, so 200,200 lies in both.
  auto* under = MakeButton(group, "under", {100, 100}, {200, 200}, nullptr);
  auto* over = MakeButton(group, "over", {150, 150}, {200, 200}, nullptr);
  auto* icon = under->CreateChild<Image>("icon");
  icon->Place({0, 0}, {0, 0}, {50, 50});

  EXPECT_EQ(ui.Raycast({10, 10}), nullptr);
  EXPECT_EQ(ui.Raycast({120, 120}), icon);  // children draw over their parent
  EXPECT_EQ(ui.Raycast({200, 200}), over);  // later siblings draw over earlier ones
  // This point is right of the icon, which ends at 150, and above the second button, which starts
  // at y 150.
  EXPECT_EQ(ui.Raycast({290, 120}), under);

  over->SetActive(false);
  EXPECT_EQ(ui.Raycast({200, 200}), under);
  over->SetActive(true);
  // Full transparency takes a widget out of hit testing although it is still active, so the button
  // below gets the point.
  over->alpha = 0;
  EXPECT_EQ(ui.Raycast({200, 200}), under);
  over->alpha = 1;
  // Switching this off on a group removes its whole subtree, so neither button is found any more.
  group->blocksRaycasts = false;
  EXPECT_EQ(ui.Raycast({200, 200}), nullptr);
  group->blocksRaycasts = true;

  // A higher sort order wins over tree order and creation order.
  auto* top = ui.CreateCanvas("Popup");
  top->sortOrder = 5;
  auto* veil = top->CreateChild<Image>("veil");
  veil->Stretch();
  // Created last and left at the default order, so it would win on creation order alone. The veil
  // has to beat it through sortOrder.
  auto* later = ui.CreateCanvas("Later");
  MakeButton(later, "b", {150, 150}, {200, 200}, nullptr);
  EXPECT_EQ(ui.Raycast({200, 200}), veil);
  // Now the popup sorts below both other canvases. Hud also has a button at this point, so the
  // result shows that the later of two canvases with equal order is on top.
  top->sortOrder = -1;
  EXPECT_EQ(ui.Raycast({200, 200})->canvas(), later);
}

TEST_F(UiTest, ScrollViewClipsItsContent) {
  auto* view = canvas->CreateChild<ScrollView>("list");
  view->Place({0, 0}, {0, 0}, {300, 300});
  view->contentSize = {300, 900};
  // The item lies at 400 to 500 in the content while the view shows only 0 to 300. An offset of
  // 250 moves it to 150 to 250 on screen.
  auto* item = MakeButton(view, "item", {0, 400}, {300, 100}, nullptr);
  EXPECT_EQ(ui.Raycast({150, 450}), nullptr);  // below the view: clipped away
  view->SetScrollOffset({0, 250});
  EXPECT_EQ(ui.Raycast({150, 200}), item);
  ExpectRect(item->ScreenRect(), 0, 150, 300, 100);
  // The largest offset is content minus view, 900 - 300 = 600. The horizontal part is dropped.
  view->SetScrollOffset({50, 5000});  // vertical only, clamped to the content
  EXPECT_EQ(view->scrollOffset, (Vec2{0, 600}));
}

// ---------------------------------------------------------------- clicks

TEST_F(UiTest, ProgrammaticClickIsRefusedUnlessAPlayerCouldUseIt) {
  int clicks = 0;
  auto* bar = canvas->CreateChild("playButtons");
  auto* shot = MakeButton(bar, "shotButton", {0, 0}, {100, 100}, &clicks);
  canvas->CreateChild<Text>("label");

  // arrange breaks one condition on the shared widgets, and error is the exact message expected;
  // an empty one means that the click must go through.
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string path;
    std::string error;  // empty: accepted
  } cases[] = {
      {"usable", [] {}, "Hud/playButtons/shotButton", ""},
      {"missing", [] {}, "Hud/playButtons/nothing", "no widget 'Hud/playButtons/nothing'"},
      {"missing canvas", [] {}, "Nope/shotButton", "no widget 'Nope/shotButton'"},
      {"hidden", [&] { shot->SetActive(false); }, "Hud/playButtons/shotButton", "widget 'Hud/playButtons/shotButton' is hidden"},
      {"parent inactive", [&] { bar->SetActive(false); }, "Hud/playButtons/shotButton",
       "widget 'Hud/playButtons/shotButton' is hidden"},
      {"faded out group", [&] { bar->alpha = 0; }, "Hud/playButtons/shotButton", "widget 'Hud/playButtons/shotButton' is hidden"},
      {"disabled", [&] { shot->interactable = false; }, "Hud/playButtons/shotButton",
       "widget 'Hud/playButtons/shotButton' is not interactable"},
      {"disabled group", [&] { bar->interactable = false; }, "Hud/playButtons/shotButton",
       "widget 'Hud/playButtons/shotButton' is not interactable"},
      {"not a control", [] {}, "Hud/label", "widget 'Hud/label' is a Text and cannot be clicked"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Undoes what the previous row did, so that a row is refused only for its own reason.
    shot->SetActive(true);
    bar->SetActive(true);
    bar->alpha = 1;
    shot->interactable = bar->interactable = true;
    c.arrange();
    int before = clicks;
    std::string error;
    bool ok = ui.Click(c.path, error);
    EXPECT_EQ(ok, c.error.empty());
    EXPECT_EQ(error, c.error);
    // A refusal must also leave the listener uncalled, not merely return false.
    EXPECT_EQ(clicks - before, ok ? 1 : 0);
  }
}

TEST_F(UiTest, PointerPressAndReleaseInsideIsAClick) {
  int clicks = 0, downs = 0, ups = 0;
  auto* b = MakeButton(canvas, "b", {100, 100}, {200, 200}, &clicks);
  b->onDown.AddListener([&] { ++downs; });
  b->onUp.AddListener([&] { ++ups; });

  Down({150, 150});
  EXPECT_TRUE(b->pressed());
  EXPECT_TRUE(ui.IsPointerOverUI());
  EXPECT_EQ(downs, 1);
  Up({160, 160});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ups, 1);

  // Dragged off before letting go: the hold ends, no click.
  Down({150, 150});
  world.input.QueuePointer({600, 900}, true);
  Frame();
  // The hold that slid off and was then lifted adds exactly one onUp, taking the count from 1 to
  // 2.
  Up({600, 900});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ups, 2);
  EXPECT_FALSE(b->pressed());

  // Off and back on again still clicks; so does a tap inside one frame.
  Down({150, 150});
  world.input.QueuePointer({600, 900}, true);
  Frame();
  // Only where the finger lifts decides the click; the excursion in between does not cancel it.
  Up({150, 150});
  EXPECT_EQ(clicks, 2);
  // Both samples wait in the queue for one frame. If only the latest state were looked at, the
  // press would vanish and the tap would be lost.
  world.input.QueuePointer({150, 150}, true);
  world.input.QueuePointer({150, 150}, false);
  Frame();
  EXPECT_EQ(clicks, 3);

  // A press that starts beside the button never reaches it, even if released on it.
  Down({700, 700});
  EXPECT_FALSE(ui.IsPointerOverUI());
  Up({150, 150});
  EXPECT_EQ(clicks, 3);
}

TEST_F(UiTest, HoldEndsWithoutClickWhenTheButtonGoesAway) {
  int clicks = 0, ups = 0;
  auto* b = MakeButton(canvas, "hatch", {100, 100}, {200, 200}, &clicks);
  b->onUp.AddListener([&] { ++ups; });
  Down({150, 150});
  b->SetActive(false);
  // The frame notices that the held button is inactive and ends the hold with onUp but no click.
  Frame();  // still held
  EXPECT_EQ(ups, 1);
  EXPECT_FALSE(b->pressed());
  // Shown again before the finger lifts, to prove that the ended hold does not revive: the lift
  // brings neither a click nor a second onUp.
  b->SetActive(true);
  Up({150, 150});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(ups, 1);

  // A disabled button still swallows the tap but does nothing.
  b->interactable = false;
  Down({150, 150});
  EXPECT_TRUE(ui.IsPointerOverUI());
  EXPECT_FALSE(b->pressed());
  Up({150, 150});
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, DragFromAButtonInAScrollViewScrollsInsteadOfClicking) {
  int clicks = 0;
  auto* view = canvas->CreateChild<ScrollView>("list");
  view->Place({0, 0}, {0, 0}, {300, 300});
  view->contentSize = {300, 900};
  MakeButton(view, "item", {0, 0}, {300, 100}, &clicks);
  Down({150, 80});
  // The finger moves up by 50, and the view takes the hold away from the button. The scroll offset
  // is the full 80 - 30 = 50, so the distance covered before the handover counts too.
  world.input.QueuePointer({150, 30}, true);
  Frame();
  EXPECT_EQ(ui.pressedWidget(), view);
  EXPECT_NEAR(view->scrollOffset.y, 50, 0.01f);
  // After scrolling, the item spans -50 to 50, so this lift is still on the button. The missing
  // click therefore comes from the lost hold, not from the position.
  Up({150, 30});
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, CallbacksMayDestroyWidgetsAndOwnedCanvasesGoWithTheirObject) {
  auto* panel = canvas->CreateChild("panel");
  auto* close = MakeButton(panel, "close", {0, 0}, {100, 100}, nullptr);
  // The listener destroys the parent of the very button whose click is being delivered, so the
  // widgets must outlive the callback. Find stops returning the panel at once, and after one frame
  // it is gone from the child list.
  close->onClick.AddListener([panel] { panel->Destroy(); });
  std::string error;
  ASSERT_TRUE(ui.Click("Hud/panel/close", error));
  EXPECT_EQ(ui.Find("Hud/panel"), nullptr);
  Frame();
  EXPECT_TRUE(canvas->children().empty());

  GameObject* owner = world.CreateObject("PlayCanvas");
  ui.CreateCanvas("PlayCanvas", owner)->CreateChild<Button>("b");
  ASSERT_NE(ui.Find("PlayCanvas/b"), nullptr);
  // The object is destroyed at the end of the frame. Its canvas can no longer be found from then
  // on, but it stays in the canvas list until the following frame's sweep, which leaves just Hud.
  world.Destroy(owner);
  Frame();
  EXPECT_EQ(ui.Find("PlayCanvas/b"), nullptr);
  Frame();  // freed at the next sweep
  EXPECT_EQ(ui.canvases().size(), 1u);
}

// ---------------------------------------------------------------- controls

TEST_F(UiTest, JoystickValueDeadZoneAndInput) {
  auto* stick = canvas->CreateChild<Joystick>("joystick");
  stick->Place({0, 0}, {0, 0}, {400, 400});  // centre 200,200, radius 200 units
  auto* handle = stick->CreateChild("handle");
  stick->handle = handle;
  stick->deadZone = 0.2f;
  // A bound stick copies its value to world.input, where game code would read it.
  stick->bindToInput = true;

  Down({300, 200});  // half way right
  // 100 units off centre over a radius of 200 is 0.5. The dead zone of 0.2 only cuts small values
  // off; rescaling the rest would give (0.5 - 0.2) / 0.8 = 0.375.
  EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
  EXPECT_NEAR(stick->Vertical(), 0, 1e-4f);
  EXPECT_NEAR(world.input.joystick().x, 0.5f, 1e-4f);
  EXPECT_NEAR(handle->anchoredPosition.x, 100, 0.01f);

  world.input.QueuePointer({200, 0}, true);  // pushed up to the rim: y is up
  Frame();
  EXPECT_NEAR(stick->Vertical(), 1, 1e-4f);
  world.input.QueuePointer({200, -600}, true);  // far past the rim: clamped
  Frame();
  EXPECT_NEAR(stick->Value().Length(), 1, 1e-4f);
  // The offset is 20 by 10 over 200, a length of about 0.11. That is below 0.2, so the value is
  // exactly zero and can be compared with ==.
  world.input.QueuePointer({220, 210}, true);  // inside the dead zone
  Frame();
  EXPECT_EQ(stick->Value(), Vec2{});
  Frame();  // held still: still writes this frame's input
  EXPECT_EQ(world.input.joystick(), Vec2{});

  // Pushes the stick out again so that the lift has something to reset; from the dead zone the
  // checks would pass anyway.
  world.input.QueuePointer({300, 200}, true);
  Frame();
  Up({300, 200});
  EXPECT_FALSE(stick->dragging());
  EXPECT_EQ(stick->Value(), Vec2{});
  EXPECT_EQ(handle->anchoredPosition, Vec2{});

  // When nobody holds it, a bound stick reads what drives the input (automation, keys).
  world.input.QueueJoystick({0, 0.6f});
  Frame();
  EXPECT_NEAR(stick->Vertical(), 0.6f, 1e-4f);
  world.input.QueueJoystick({0, 0});

  // On a third-size screen the same physical fraction gives the same value.
  world.input.SetScreenSize({360, 640});
  stick->axisOptions = Joystick::AxisOptions::Horizontal;
  // Centre and radius are now 66.7 pixels, so 50 to the right is 0.75. At y 0 the finger is also a
  // full radius up. Clamping that diagonal to length 1 first would give 0.75 / 1.25 = 0.6, so the
  // unused axis must be dropped before the clamp.
  Down({200.0f / 3 + 50, 0});
  EXPECT_NEAR(stick->Horizontal(), 0.75f, 1e-3f);
  EXPECT_EQ(stick->Vertical(), 0);
  stick->Recenter();
  EXPECT_EQ(stick->Value(), Vec2{});
  Frame();  // a recentred stick stays at rest while the finger is still down
  EXPECT_EQ(stick->Value(), Vec2{});
  Up({0, 0});
}

TEST_F(UiTest, FloatingJoystickCentresOnThePress) {
  auto* stick = canvas->CreateChild<Joystick>("area");
  stick->Place({0, 0}, {0, 0}, {1080, 960});
  stick->floating = true;
  stick->radius = 100;
  // The press is away from the middle of the area, 540,480, yet reads zero because it becomes the
  // centre. Moving 50 left over a radius of 100 then gives -0.5.
  Down({700, 500});
  EXPECT_EQ(stick->Value(), Vec2{});
  world.input.QueuePointer({650, 500}, true);
  Frame();
  EXPECT_NEAR(stick->Horizontal(), -0.5f, 1e-4f);
  EXPECT_EQ(world.input.joystick(), Vec2{});  // not bound: the input is left alone
  Up({650, 500});
}

// ---------------------------------------------------------------- several fingers

struct TwoThumbs : UiTest {
  Joystick* stick = nullptr;
  void SetUp() override {
    // Must come first: it creates the canvas that the stick is added to.
    UiTest::SetUp();
    stick = canvas->CreateChild<Joystick>("joystick");
    stick->Place({0, 0}, {0, 1400}, {400, 400});  // centre 200,1600, radius 200
    stick->bindToInput = true;
  }
  // Runs a frame on each call. Samples that have to share a frame are queued directly on
  // world.input instead.
  void Finger(int id, Vec2 p, bool down) {
    world.input.QueuePointer(p, down, id);
    Frame();
  }
};

TEST_F(TwoThumbs, TapOnAButtonWhileTheOtherThumbHoldsTheStick) {
  int clicks = 0;
  auto* shot = MakeButton(canvas, "shotButton", {700, 1500}, {300, 300}, &clicks);
  Finger(1, {200, 1600}, true);
  Finger(1, {300, 1600}, true);  // half right
  Finger(2, {850, 1650}, true);
  EXPECT_TRUE(shot->pressed());
  EXPECT_EQ(ui.pressedWidget(), stick);  // the first finger stays the primary
  // With an id the query is about that finger; without one it is about the primary finger.
  EXPECT_EQ(ui.pressedWidget(2), shot);
  EXPECT_NEAR(world.input.joystick().x, 0.5f, 1e-4f);
  Finger(2, {850, 1650}, false);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(stick->dragging());
  EXPECT_NEAR(world.input.joystick().x, 0.5f, 1e-4f);  // the lift did not touch the stick
  Frame();
  EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);

  // Taps inside one frame, and a second tap, while the stick is pushed further.
  world.input.QueuePointer({850, 1650}, true, 3);
  world.input.QueuePointer({850, 1650}, false, 3);
  // The move is queued after another finger's tap but handled in the same frame, so samples must
  // be sorted out by id. From 1600 to 1400 is a full radius up.
  world.input.QueuePointer({200, 1400}, true, 1);
  Frame();
  EXPECT_EQ(clicks, 2);
  EXPECT_NEAR(stick->Vertical(), 1, 1e-4f);
  EXPECT_TRUE(ui.IsPointerOverUI());

  Finger(1, {200, 1400}, false);
  EXPECT_FALSE(stick->dragging());
  EXPECT_EQ(world.input.joystick(), Vec2{});
  Frame();
  EXPECT_EQ(ui.pressedWidget(), nullptr);
}

TEST_F(TwoThumbs, StickTakenByTheSecondFingerAndPointerOverUiFollowsThePrimary) {
  // The first finger plays on the 3D view; the second steers.
  Finger(1, {600, 400}, true);
  // The press is already 100 units above the fixed centre, so it counts as 0.5 without any
  // movement.
  Finger(2, {200, 1500}, true);
  EXPECT_TRUE(stick->dragging());
  EXPECT_NEAR(stick->Vertical(), 0.5f, 1e-4f);
  EXPECT_FALSE(ui.IsPointerOverUI());
  // Lifting the first finger hands the primary to the steering one, which began on the UI.
  Finger(1, {600, 400}, false);
  // The lifted finger is still the primary during the frame of its lift. The other one takes over
  // in the next frame, hence the extra Frame before the answer changes.
  EXPECT_FALSE(ui.IsPointerOverUI());
  Frame();
  EXPECT_TRUE(ui.IsPointerOverUI());
  EXPECT_EQ(ui.pressedWidget(), stick);
  EXPECT_NEAR(stick->Vertical(), 0.5f, 1e-4f);
  Finger(2, {200, 1500}, false);
}

TEST_F(TwoThumbs, TwoButtonsHeldAtOnceEachEndWithTheirOwnFinger) {
  int a = 0, b = 0, ups = 0;
  auto* left = MakeButton(canvas, "a", {0, 0}, {300, 300}, &a);
  auto* right = MakeButton(canvas, "b", {600, 0}, {300, 300}, &b);
  right->onUp.AddListener([&] { ++ups; });
  // The ids are deliberately neither small nor consecutive: a finger is identified by its id, not
  // by an index.
  Finger(5, {100, 100}, true);
  Finger(9, {700, 100}, true);
  EXPECT_TRUE(left->pressed());
  EXPECT_TRUE(right->pressed());
  Finger(5, {100, 100}, false);
  EXPECT_EQ(a, 1);
  EXPECT_TRUE(right->pressed());
  Finger(9, {700, 900}, true);  // slid off: the hold ends without a click
  Finger(9, {700, 900}, false);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(ups, 1);

  // A second finger on a button already held does not press it again nor click it on its own.
  Finger(1, {100, 100}, true);
  Finger(2, {150, 150}, true);
  // The button stays with its first finger, so the second holds nothing and its lift leaves both
  // the count and the pressed state alone.
  EXPECT_EQ(ui.pressedWidget(2), nullptr);
  Finger(2, {150, 150}, false);
  EXPECT_EQ(a, 1);
  EXPECT_TRUE(left->pressed());
  Finger(1, {100, 100}, false);
  EXPECT_EQ(a, 2);
}

TEST_F(TwoThumbs, AButtonHiddenUnderOneFingerEndsOnlyThatHold) {
  int clicks = 0, ups = 0;
  auto* hatch = MakeButton(canvas, "hatch", {700, 1500}, {300, 300}, &clicks);
  hatch->onUp.AddListener([&] { ++ups; });
  Finger(1, {200, 1600}, true);
  Finger(1, {200, 1500}, true);
  Finger(2, {850, 1650}, true);
  hatch->SetActive(false);
  Frame();
  EXPECT_EQ(ups, 1);
  EXPECT_TRUE(stick->dragging());
  // Shown again while the second finger is still down; that finger's lift must not count as a
  // click, and the stick keeps its 0.5 throughout.
  hatch->SetActive(true);
  Finger(2, {850, 1650}, false);
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(stick->Vertical(), 0.5f, 1e-4f);
  Finger(1, {200, 1500}, false);
}

TEST_F(UiTest, SliderClampsRoundsAndNotifiesOnChange) {
  auto* s = canvas->CreateChild<Slider>("carrotSlider");
  s->Place({0, 0}, {100, 0}, {400, 50});
  auto* fill = s->CreateChild("fill");
  fill->Stretch();
  s->fillRect = fill;
  std::vector<float> seen;
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

  // The value already lies inside the new range, so no notification comes from this call; the
  // first one seen is the 20 below.
  s->SetRange(0, 20);
  s->SetValue(25);
  EXPECT_EQ(s->value(), 20);
  s->SetValue(25);  // no change, no call
  s->SetValue(-3);
  EXPECT_EQ(s->value(), 0);
  s->wholeNumbers = true;
  s->SetValue(7.6f);
  EXPECT_EQ(s->value(), 8);
  // Four calls to SetValue give three notifications, each with the clamped and rounded value
  // rather than the one passed in.
  EXPECT_EQ(seen, (std::vector<float>{20, 0, 8}));
  // The fill's right anchor follows the value as a fraction of the range: 8 / 20 = 0.4.
  EXPECT_NEAR(fill->anchorMax.x, 0.4f, 1e-5f);

  s->wholeNumbers = false;
  // The track runs from 100 to 500, so (400 - 100) / 400 = 0.75, and 0.75 of 20 is 15.
  Down({400, 25});  // three quarters along
  EXPECT_NEAR(s->value(), 15, 1e-3f);
  world.input.QueuePointer({5000, 25}, true);
  Frame();
  EXPECT_EQ(s->value(), 20);
  Up({5000, 25});
  // The ends are swapped to 5 and 10, and the current 20 is pulled down to the new maximum.
  s->SetRange(10, 5);  // given backwards
  EXPECT_EQ(s->minValue(), 5);
  EXPECT_EQ(s->value(), 10);
}

TEST_F(UiTest, ToggleAndInputField) {
  auto* t = canvas->CreateChild<Toggle>("musicButton");
  t->Place({0, 0}, {0, 0}, {100, 100});
  auto* check = t->CreateChild<Image>("check");
  t->graphic = check;
  std::vector<bool> states;
  t->onValueChanged.AddListener([&](bool on) { states.push_back(on); });
  Down({50, 50});
  Up({50, 50});
  EXPECT_TRUE(t->isOn());
  EXPECT_TRUE(check->activeSelf());
  std::string error;
  // A click by path flips the toggle through the same state and listener as a tap, so it goes off
  // again.
  ASSERT_TRUE(ui.Click("Hud/musicButton", error));
  EXPECT_EQ(states, (std::vector<bool>{true, false}));
  EXPECT_FALSE(check->activeSelf());

  auto* f = canvas->CreateChild<InputField>("inputField");
  f->Place({0, 0}, {0, 200}, {400, 100});
  f->characterLimit = 4;
  std::vector<std::string> ended;
  f->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
  // The limit counts characters. Four of them take five bytes here; cutting after four bytes would
  // lose the second l.
  ASSERT_TRUE(ui.InputText("Hud/inputField", "h\xC3\xA9llo", error));  // five characters, six bytes
  EXPECT_EQ(f->text(), "h\xC3\xA9ll");
  EXPECT_FALSE(f->isFocused());
  // Tapping the field focuses it; tapping elsewhere ends the edit.
  Down({100, 250});
  Up({100, 250});
  EXPECT_TRUE(f->isFocused());
  // Focus is lost on the press itself, before the finger lifts.
  Down({900, 1500});
  EXPECT_FALSE(f->isFocused());
  Up({900, 1500});
  // One end of edit came from InputText, which does not leave the field focused, and one from the
  // tap elsewhere.
  EXPECT_EQ(ended.size(), 2u);
  EXPECT_FALSE(ui.InputText("Hud/musicButton", "x", error));
}

// ---------------------------------------------------------------- dump and automation

TEST_F(UiTest, DumpListsActiveWidgetsWithPathsAndRects) {
  // A scale of 1/3 turns the button's 30, 60, 300, 150 into whole pixels, so the rect can be
  // compared exactly as JSON.
  world.input.SetScreenSize({360, 640});
  auto* bar = canvas->CreateChild("playButtons");
  bar->Stretch();
  auto* shot = bar->CreateChild<Button>("shotButton");
  shot->Place({0, 0}, {30, 60}, {300, 150});
  shot->sprite = "shot";
  auto* label = shot->CreateChild<Text>("label");
  label->text = "Feed";
  auto* hidden = bar->CreateChild<Image>("hidden");
  hidden->SetActive(false);

  nlohmann::json d = ui.Dump();
  EXPECT_EQ(d["screen"], nlohmann::json::array({360, 640}));
  const auto& hud = d["root"]["children"][0];
  EXPECT_EQ(hud["path"], "Hud");
  ASSERT_EQ(hud["children"][0]["children"].size(), 1u);  // the hidden image is left out
  const auto& b = hud["children"][0]["children"][0];
  EXPECT_EQ(b["path"], "Hud/playButtons/shotButton");
  EXPECT_EQ(b["kind"], "Button");
  EXPECT_EQ(b["rect"], nlohmann::json::array({10, 20, 100, 50}));
  EXPECT_EQ(b["sprite"], "shot");
  EXPECT_EQ(b["interactable"], true);
  EXPECT_EQ(b["children"][0]["text"], "Feed");

  UiSystem::DumpOptions all;
  all.includeInactive = true;
  // With a root path the result sits under "widget" instead of "root".
  all.root = "Hud/playButtons";
  nlohmann::json sub = ui.Dump(all);
  ASSERT_EQ(sub["widget"]["children"].size(), 2u);
  EXPECT_EQ(sub["widget"]["children"][1]["active"], false);
  EXPECT_EQ(ui.Dump(), d);  // stable
}

TEST(UiCommands, ClickPressTextAndErrors) {
  Session s({});
  auto& ui = s.world().ui();
  auto* canvas = ui.CreateCanvas("TestCanvas");
  // Keeps this canvas above lower-sorted ones in the session, so that the taps further down land
  // on its button.
  canvas->sortOrder = 100;
  auto* b = canvas->CreateChild<Button>("hatchButton");
  int clicks = 0, downs = 0;
  b->onClick.AddListener([&] { ++clicks; });
  b->onDown.AddListener([&] { ++downs; });
  b->CreateChild<Text>("label")->text = "Hatch";
  canvas->CreateChild<InputField>("id");

  using nlohmann::json;
  EXPECT_EQ(s.Exec({{"cmd", "click"}, {"widget", "TestCanvas/hatchButton"}})["ok"], true);
  EXPECT_EQ(clicks, 1);
  // Press and release by path make up a hold. The release counts as a click, and a second release
  // is an error because nothing is held any more.
  EXPECT_EQ(s.Exec({{"cmd", "press"}, {"widget", "TestCanvas/hatchButton"}})["ok"], true);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(s.Exec({{"cmd", "release"}, {"widget", "TestCanvas/hatchButton"}})["ok"], true);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(s.Exec({{"cmd", "release"}, {"widget", "TestCanvas/hatchButton"}})["error"],
            "widget 'TestCanvas/hatchButton' is not pressed");
  // The button has no text of its own set; the answer comes from its label child.
  EXPECT_EQ(s.Exec({{"cmd", "text"}, {"widget", "TestCanvas/hatchButton"}})["text"], "Hatch");
  EXPECT_EQ(s.Exec({{"cmd", "input_text"}, {"widget", "TestCanvas/id"}, {"text", "ab"}})["text"], "ab");

  b->SetActive(false);
  EXPECT_EQ(s.Exec({{"cmd", "click"}, {"widget", "TestCanvas/hatchButton"}})["error"],
            "widget 'TestCanvas/hatchButton' is hidden");
  EXPECT_EQ(s.Exec({{"cmd", "click"}, {"widget", "TestCanvas/none"}})["error"], "no widget 'TestCanvas/none'");
  EXPECT_EQ(s.Exec({{"cmd", "click"}})["ok"], false);

  json dump = s.Exec({{"cmd", "ui"}});
  ASSERT_EQ(dump["ok"], true);
  bool found = false;
  // Searched by path, so the test does not depend on where the canvas stands among the session's
  // canvases.
  for (auto& c : dump["root"]["children"])
    if (c["path"] == "TestCanvas") found = c["children"].size() == 1;  // the hidden button is left out
  EXPECT_TRUE(found);
  EXPECT_EQ(s.Exec({{"cmd", "ui"}, {"widget", "TestCanvas/hatchButton"}, {"all", true}})["widget"]["active"], false);

  // A real tap through the pointer reaches the top canvas and marks the pointer as over the UI.
  b->SetActive(true);
  // Commands by path worked without a set position, but a tap needs a known rect to hit.
  b->Place({0, 0}, {0, 0}, {200, 200});
  s.Exec({{"cmd", "tap"}, {"x", 50}, {"y", 50}});
  EXPECT_EQ(clicks, 3);

  // Fingers by id: one holds elsewhere while another taps the button.
  EXPECT_EQ(s.Exec({{"cmd", "pointer"}, {"x", 900}, {"y", 1500}, {"down", true}, {"id", 4}})["ok"], true);
  // The pointer command only queues the sample; this frame puts finger 4 down.
  s.Exec({{"cmd", "frames"}, {"n", 1}});
  s.Exec({{"cmd", "tap"}, {"x", 50}, {"y", 50}, {"id", 7}});
  EXPECT_EQ(clicks, 4);
  // Finger 7 came and went, so only finger 4 is left, and it is still the primary pointer at its
  // own position.
  EXPECT_EQ(s.world().input.touchCount(), 1);
  EXPECT_EQ(s.world().input.pointer().position, (eng::Vec2{900, 1500}));
  // Ids that are negative or not whole are refused.
  EXPECT_EQ(s.Exec({{"cmd", "pointer"}, {"x", 1}, {"y", 1}, {"id", -1}})["ok"], false);
  EXPECT_EQ(s.Exec({{"cmd", "tap"}, {"id", 1.5}})["ok"], false);
}

}  // namespace
