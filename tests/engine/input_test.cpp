#include <gtest/gtest.h>

#include "engine/core/Input.h"

using eng::Input;
using eng::Vec2;

namespace {

struct Fingers : ::testing::Test {
  Input input;
  void Frame() { input.BeginFrame(); }
  void Finger(int id, Vec2 p, bool down) { input.QueuePointer(p, down, id); }
  void ExpectPointer(Vec2 at, bool down, bool pressed, bool released) {
    const Input::Pointer& p = input.pointer();
    EXPECT_EQ(p.position, at);
    EXPECT_EQ(p.down, down);
    EXPECT_EQ(p.pressed, pressed);
    EXPECT_EQ(p.released, released);
  }
};

TEST_F(Fingers, ASecondFingerNeverMovesOrReleasesThePrimary) {
  Finger(1, {10, 10}, true);
  Frame();
  ExpectPointer({10, 10}, true, true, false);
  Finger(2, {500, 500}, true);
  Finger(1, {20, 10}, true);
  Frame();
  ExpectPointer({20, 10}, true, false, false);
  EXPECT_EQ(input.touchCount(), 2);
  ASSERT_EQ(input.touches().size(), 2u);
  EXPECT_EQ(input.touches()[1].id, 2);
  EXPECT_TRUE(input.touches()[1].pressed);

  Finger(2, {520, 500}, false);
  Frame();
  ExpectPointer({20, 10}, true, false, false);
  EXPECT_EQ(input.touchCount(), 1);
  ASSERT_NE(input.FindTouch(2), nullptr);  // listed in the frame it lifts, with its edge
  EXPECT_TRUE(input.FindTouch(2)->released);
  EXPECT_EQ(input.FindTouch(2)->position, (Vec2{520, 500}));
  Frame();
  EXPECT_EQ(input.FindTouch(2), nullptr);
  EXPECT_EQ(input.primaryTouchId(), 1);
}

TEST_F(Fingers, ThePrimaryLiftsThenTheOldestFingerStillDownTakesOverWithoutAPress) {
  Finger(1, {10, 10}, true);
  Frame();
  Finger(2, {500, 500}, true);
  Frame();
  Finger(3, {900, 900}, true);
  Finger(1, {10, 10}, false);
  Frame();
  ExpectPointer({10, 10}, false, false, true);  // the primary's own release is seen
  Frame();
  ExpectPointer({500, 500}, true, false, false);
  EXPECT_EQ(input.primaryTouchId(), 2);
  Finger(2, {500, 500}, false);
  Finger(3, {900, 900}, false);
  Frame();
  ExpectPointer({500, 500}, false, false, true);
  EXPECT_EQ(input.touchCount(), 0);
  Frame();
  EXPECT_TRUE(input.touches().empty());
  ExpectPointer({500, 500}, false, false, false);  // the pointer stays where it was last
}

TEST_F(Fingers, EdgesInsideOneFrameAndTheMouseHovering) {
  // A tap inside one frame by a new finger is the primary's press and release.
  Finger(4, {30, 40}, true);
  Finger(4, {30, 40}, false);
  Frame();
  ExpectPointer({30, 40}, false, true, true);
  Frame();
  ExpectPointer({30, 40}, false, false, false);

  // Up and down again inside one frame: a release and a new press of the same finger.
  Finger(0, {50, 50}, true);
  Frame();
  Finger(0, {50, 50}, false);
  Finger(0, {60, 60}, true);
  Frame();
  ExpectPointer({60, 60}, true, true, true);
  Finger(0, {60, 60}, false);
  Frame();

  // A mouse moving with no button is no touch but moves the pointer.
  input.QueuePointer({200, 300}, false);
  Frame();
  EXPECT_TRUE(input.touches().empty());
  ExpectPointer({200, 300}, false, false, false);
  EXPECT_FALSE(input.GetMouseButtonDown());
}

}  // namespace
