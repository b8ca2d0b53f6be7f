/*
 * Checks the easing curves as plain functions first, then whole tweens by stepping a World in
 * fixed frames. A helper such as DOMove or To makes a tween and returns a handle; frames then
 * advance it, write its value through the target or setter, and run its callbacks. The tests set
 * options through the handle before the first frame, since that is when the start value is read.
 * Besides values, they pin down when a tween ends, how often it calls back, and what killing it or
 * destroying its target leaves behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Renderable.h"
#include "engine/tween/TweenManager.h"

using namespace eng;

namespace {

std::vector<EaseType> AllEases() {
  std::vector<EaseType> out;
  // Relies on the enum running from 0 without gaps and on InOutBounce being its last value; a
  // curve added after it would not be tested.
  for (int i = 0; i <= int(EaseType::InOutBounce); ++i) out.push_back(EaseType(i));
  return out;
}

TEST(EaseTest, EveryCurveIsPinnedAtBothEndsAndContinuous) {
  for (EaseType e : AllEases()) {
    SCOPED_TRACE(EaseName(e));
    EXPECT_EQ(Ease(e, 0), 0.f);
    EXPECT_EQ(Ease(e, 1), 1.f);
    // Times outside 0 to 1 are held at the nearer end, so a frame that runs past the end cannot
    // overshoot.
    EXPECT_EQ(Ease(e, -0.5f), 0.f);
    EXPECT_EQ(Ease(e, 2), 1.f);
    // No jumps where piecewise curves join (in-out halves, bounce arcs) or at the pinned ends.
    float prev = 0;
    for (int i = 1; i <= 1000; ++i) {
      float v = Ease(e, i / 1000.f);
      // A step of 0.001 in time may move the value by less than 0.05, which leaves room for steep
      // curves but not for a break between two pieces.
      ASSERT_LT(std::fabs(v - prev), 0.05f) << "at t=" << i / 1000.f;
      prev = v;
    }
  }
}

TEST(EaseTest, KnownValues) {
  // Some by hand: OutQuart at 0.5 is 1 - 0.5^4 = 0.9375, InOutQuad at 0.25 is 2 * 0.25^2 = 0.125,
  // and OutBounce first touches 1 at the end of its opening arc, t = 1 / 2.75.
  struct Case {
    EaseType e;
    float t, v;
  } cases[] = {
      {EaseType::Linear, 0.3f, 0.3f},     {EaseType::InQuad, 0.5f, 0.25f},   {EaseType::OutQuad, 0.5f, 0.75f},
      {EaseType::InOutQuad, 0.25f, 0.125f}, {EaseType::InOutSine, 0.5f, 0.5f}, {EaseType::InCubic, 0.5f, 0.125f},
      {EaseType::OutCubic, 0.5f, 0.875f}, {EaseType::InOutCubic, 0.5f, 0.5f}, {EaseType::OutQuart, 0.5f, 0.9375f},
      {EaseType::InSine, 0.5f, 1 - std::cos(kPi / 4)}, {EaseType::OutBounce, 1 / 2.75f, 1.f},
  };
  for (auto& c : cases) EXPECT_NEAR(Ease(c.e, c.t), c.v, 1e-5f) << EaseName(c.e) << " at " << c.t;
}

TEST(EaseTest, BackCurvesOvershootByTheStandardAmount) {
  float peak = 0, dip = 0;
  for (int i = 0; i <= 1000; ++i) {
    peak = std::max(peak, Ease(EaseType::OutBack, i / 1000.f));
    dip = std::min(dip, Ease(EaseType::InBack, i / 1000.f));
  }
  // Overshoot 1.70158 gives the classic 10 % past the end.
  EXPECT_NEAR(peak, 1.0998f, 2e-3f);
  // InBack is OutBack mirrored, so it dips below 0 by as much as the other rises above 1.
  EXPECT_NEAR(dip, -0.0998f, 2e-3f);
}

class TweenTest : public ::testing::Test {
 protected:
  // Declared first, because the members below are initialised from it in order of declaration.
  World world;
  GameObject* a = world.CreateObject("a");
  GameObject* b = world.CreateObject("b");
  TweenManager& tweens = world.tweens();

  void Run(float seconds, float dt = 0.05f) {
    // Rounded, not cut: 0.55 / 0.05 may come out just under 11, and cutting would lose a frame.
    int frames = int(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) world.Frame(dt);
  }
};

TEST_F(TweenTest, EveryHelperLandsExactlyOnItsEndValue) {
  // Values like 0.1 and 0.7 have no exact binary form, so start + (end - start) can miss the end
  // by a bit. The exact comparisons below pass only if the end value itself is written.
  float alpha = 0.1f;
  Vec2 anchor{0.1f, 0.2f};
  Vec3 field{0.1f, 0.2f, 0.3f};
  GameObject* parent = world.CreateObject("parent");
  // Away from the origin, so local and world positions of the child differ and a mix-up would
  // show.
  parent->transform.localPosition = {0.3f, 0.7f, -1.1f};
  GameObject* child = world.CreateObject("child", &parent->transform);
  Renderable* r = b->AddComponent<Renderable>();
  bool called = false;
  volatile float pitch = 10;
  Transform& t = a->transform;
  t.localPosition = {0.1f, 0.2f, 0.3f};

  // `start` makes the tween when its turn comes, so each case begins from where the earlier ones
  // left the shared objects.
  struct Case {
    std::string name;
    std::function<Tween()> start;
    std::function<bool()> landed;
  };
  std::vector<Case> cases = {
      {"DOMove", [&] { return DOMove(t, {1.7f, -0.3f, 2.9f}, 1); }, [&] { return t.position() == Vec3{1.7f, -0.3f, 2.9f}; }},
      {"DOLocalMove", [&] { return DOLocalMove(child->transform, {0.7f, 0.1f, 0.3f}, 1); },
       [&] { return child->transform.localPosition == Vec3{0.7f, 0.1f, 0.3f}; }},
      {"DOMoveX", [&] { return DOMoveX(t, 3.3f, 1); }, [&] { return t.position().x == 3.3f; }},
      {"DOMoveY", [&] { return DOMoveY(t, -0.7f, 1); }, [&] { return t.position().y == -0.7f; }},
      {"DOMoveZ", [&] { return DOMoveZ(t, 0.9f, 1); }, [&] { return t.position().z == 0.9f; }},
      {"DOLocalMoveY", [&] { return DOLocalMoveY(child->transform, 1.3f, 1); },
       [&] { return child->transform.localPosition.y == 1.3f; }},
      // The end rotation computed at run time like the tween's: a compiler may fold a constant
      // Quat::Euler with more exact sines than the library's.
      {"DOLocalRotate", [&] { return DOLocalRotate(child->transform, {10, 200, 30}, 1); },
       [&] { return child->transform.localRotation == Quat::Euler(pitch, 200, 30); }},
      {"DORotate", [&] { return DORotate(t, {0, 90, 0}, 1); }, [&] { return t.rotation() == Quat::Euler(0, 90, 0); }},
      {"DOScale vector", [&] { return DOScale(t, {0.3f, 1.1f, 2.f}, 1); },
       [&] { return t.localScale == Vec3{0.3f, 1.1f, 2.f}; }},
      {"DOScale uniform", [&] { return DOScale(t, 0.7f, 1); }, [&] { return t.localScale == Vec3{0.7f, 0.7f, 0.7f}; }},
      {"DOFade", [&] { return DOFade([&] { return alpha; }, [&](float v) { alpha = v; }, 0.7f, 1); },
       [&] { return alpha == 0.7f; }},
      {"DOFade renderable", [&] { return DOFade(*r, 0.3f, 1); }, [&] { return r->opacity == 0.3f; }},
      {"DOAnchorPos", [&] { return DOAnchorPos([&] { return anchor; }, [&](Vec2 v) { anchor = v; }, {0.7f, -0.9f}, 1); },
       [&] { return anchor == Vec2{0.7f, -0.9f}; }},
      {"To Vec3", [&] { return To([&] { return field; }, [&](Vec3 v) { field = v; }, Vec3{0.9f, 0.8f, 0.7f}, 1); },
       [&] { return field == Vec3{0.9f, 0.8f, 0.7f}; }},
      {"DOPath linear", [&] { return DOPath(t, {{1, 0, 0}, {1, 0, 1}, {2.3f, 0.1f, 1.7f}}, 1); },
       [&] { return t.position() == Vec3{2.3f, 0.1f, 1.7f}; }},
      {"DOPath curve",
       [&] { return DOPath(t, {{1, 0, 0}, {1, 0, 1}, {2.3f, 0.1f, 1.7f}}, 1, PathType::CatmullRom); },
       [&] { return t.position() == Vec3{2.3f, 0.1f, 1.7f}; }},
      {"DOJump", [&] { return DOJump(t, {3.1f, 0.2f, 0.7f}, 2, 3, 1); }, [&] { return t.position() == Vec3{3.1f, 0.2f, 0.7f}; }},
      {"DelayedCall", [&] { return DelayedCall(1, [&] { called = true; }); }, [&] { return called; }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // OutBack is already past the end at half time, about 1.09 of the way, so landing exactly
    // means coming back from the far side.
    Tween tw = c.start().SetEase(EaseType::OutBack);
    Run(0.5f);
    EXPECT_TRUE(tw.isActive());
    EXPECT_FALSE(c.landed());
    // One frame more than the second half needs, so rounding in the summed frame times cannot
    // leave the tween just short of its end.
    Run(0.55f);
    EXPECT_FALSE(tw.isActive());
    EXPECT_TRUE(c.landed());
  }
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndLinearIsEven) {
  float x = 0, y = 0;
  To([&] { return x; }, [&](float v) { x = v; }, 10.f, 1);
  To([&] { return y; }, [&](float v) { y = v; }, 10.f, 1).SetEase(EaseType::Linear);
  Run(0.5f);
  // OutQuad at half time is 1 - 0.5^2 = 0.75, so 7.5 of 10.
  EXPECT_NEAR(x, 7.5f, 1e-4f);
  EXPECT_NEAR(y, 5.f, 1e-4f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStarts) {
  // Set in the same frame as the tween is made, like "scale to 0, then tween to 1".
  Tween tw = DOScale(a->transform, 1, 1).SetEase(EaseType::Linear);
  a->transform.localScale = {0, 0, 0};
  Run(0.5f);
  // Halfway from 0 to 1. A start read when the tween was made would be 1, and the scale would not
  // move at all.
  EXPECT_NEAR(a->transform.localScale.x, 0.5f, 1e-4f);
}

TEST_F(TweenTest, PathIsFollowedAtEvenSpeedThroughItsPoints) {
  a->transform.localPosition = {0, 0, 0};
  // The object's own position is the first point, so the path is 4 long: a quarter of the time
  // covers 1 unit, and three quarters cover 3, one past the corner.
  DOPath(a->transform, {{2, 0, 0}, {2, 0, 2}}, 1).SetEase(EaseType::Linear);
  Run(0.25f);
  EXPECT_NEAR(Distance(a->transform.position(), {1, 0, 0}), 0, 1e-4f);
  Run(0.5f);
  EXPECT_NEAR(Distance(a->transform.position(), {2, 0, 1}), 0, 1e-4f);
}

TEST_F(TweenTest, LoopsEndWhereTheirTypeSays) {
  struct Case {
    int loops;
    LoopType type;
    // From 1 to 10, Incremental adds 9 per cycle: 10, 19, 28. Yoyo ends at the start after an even
    // number of cycles and at the end after an odd one.
    float end;
  } cases[] = {
      {3, LoopType::Restart, 10}, {2, LoopType::Yoyo, 1}, {3, LoopType::Yoyo, 10}, {3, LoopType::Incremental, 28},
      {0, LoopType::Restart, 10},  // 0 plays once
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.loops) + " loops of type " + std::to_string(int(c.type)));
    float v = 1;
    int completes = 0;
    Tween tw = To([&] { return v; }, [&](float x) { v = x; }, 10.f, 1).SetLoops(c.loops, c.type).OnComplete([&] {
      ++completes;
    });
    // Zero loops still take one cycle of time.
    int cycles = std::max(1, c.loops);
    Run(cycles - 0.5f);
    EXPECT_TRUE(tw.isActive());
    Run(0.6f);
    EXPECT_FALSE(tw.isActive());
    EXPECT_EQ(v, c.end);
    // The callback belongs to the tween as a whole, not to each cycle.
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(TweenTest, YoyoPlaysTheCurveBackwardOnOddCycles) {
  float v = 0;
  To([&] { return v; }, [&](float x) { v = x; }, 10.f, 1).SetLoops(4, LoopType::Yoyo).SetEase(EaseType::InQuad);
  Run(0.5f);
  EXPECT_NEAR(v, 2.5f, 1e-3f);
  Run(1.0f);  // halfway back: the mirror of the way out
  // At 1.5 cycles the curve is read at 0.5 again, giving 2.5; easing the way back afresh would
  // give 7.5.
  EXPECT_NEAR(v, 2.5f, 1e-3f);
  Run(0.25f);
  // A quarter of the way back is left, so InQuad is read at 0.25.
  EXPECT_NEAR(v, 10 * 0.25f * 0.25f, 1e-3f);
}

TEST_F(TweenTest, EndlessLoopsKeepRunningUntilKilled) {
  float v = 0;
  Tween tw = To([&] { return v; }, [&](float x) { v = x; }, 1.f, 0.5f).SetLoops(-1, LoopType::Yoyo);
  // 40 and a half cycles of 0.5 seconds, so the value is caught between the ends and not on one.
  Run(20.25f);
  EXPECT_TRUE(tw.isActive());
  EXPECT_GT(v, 0.f);
  EXPECT_LT(v, 1.f);
  tw.Kill();
  float frozen = v;
  Run(0.2f);
  EXPECT_EQ(v, frozen);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, DelayAndTimeKinds) {
  // At half speed, one second of frames is half a second of game time; tweens with SetUpdate(true)
  // ignore the scale.
  world.time.timeScale = 0.5f;
  float scaled = 0, real = 0, delayed = 0;
  To([&] { return scaled; }, [&](float x) { scaled = x; }, 1.f, 1).SetEase(EaseType::Linear);
  To([&] { return real; }, [&](float x) { real = x; }, 1.f, 1).SetEase(EaseType::Linear).SetUpdate(true);
  To([&] { return delayed; }, [&](float x) { delayed = x; }, 1.f, 1).SetEase(EaseType::Linear).SetDelay(1).SetUpdate(true);
  Run(1.f);
  EXPECT_NEAR(scaled, 0.5f, 1e-4f);
  EXPECT_EQ(real, 1.f);
  // The delay is counted in the tween's own kind of time, so one real second uses it up and the
  // value has yet to move.
  EXPECT_NEAR(delayed, 0.f, 1e-4f);
  Run(0.5f);
  EXPECT_NEAR(delayed, 0.5f, 1e-4f);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
  a->transform.localPosition = {2, 1, 0};
  DOMove(a->transform, {1, 0, -1}, 0.5f).SetRelative();
  Run(0.6f);
  // The start (2,1,0) plus the offset (1,0,-1); read as a plain end value it would give (1,0,-1).
  EXPECT_EQ(a->transform.position(), (Vec3{3, 1, -1}));
}

TEST_F(TweenTest, PerAxisTweensOfOneObjectRunSideBySide) {
  DOMoveX(a->transform, 4, 0.5f);
  DOMoveY(a->transform, 5, 1.0f);
  DOMoveZ(a->transform, 6, 1.5f);
  Run(1.6f);
  // Each tween writes its own axis alone, so x stays at 4 for the second or so in which the others
  // still run.
  EXPECT_EQ(a->transform.position(), (Vec3{4, 5, 6}));
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
  int completes = 0;
  DOMove(a->transform, {10, 0, 0}, 1).OnComplete([&] { ++completes; });
  DOScale(a->transform, 3, 1).OnComplete([&] { ++completes; });
  Tween other = DOMove(b->transform, {0, 10, 0}, 1);
  Run(0.5f);
  Vec3 midway = a->transform.position();
  // Move and scale tweens both have the transform as their target, so one call ends the two and
  // returns their number.
  EXPECT_EQ(tweens.Kill(&a->transform), 2);
  Run(1.0f);
  EXPECT_EQ(a->transform.position(), midway);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(other.isActive());
  EXPECT_EQ(b->transform.position(), (Vec3{0, 10, 0}));
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCallsBack) {
  int completes = 0;
  DOMove(a->transform, {10, 0, 0}, 1).OnComplete([&] { ++completes; });
  DOScale(a->transform, 3, 1).SetDelay(5).OnComplete([&] { ++completes; });  // not even started
  Run(0.2f);
  // Completing also works on the tween still in its delay: it goes straight to its end value and
  // calls back.
  EXPECT_EQ(tweens.Kill(&a->transform, true), 2);
  EXPECT_EQ(a->transform.position(), (Vec3{10, 0, 0}));
  EXPECT_EQ(a->transform.localScale, (Vec3{3, 3, 3}));
  EXPECT_EQ(completes, 2);
  EXPECT_FALSE(tweens.IsTweening(&a->transform));
  Run(0.2f);
  // Completed tweens are gone, so later frames do not call back again.
  EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, TweensOfADestroyedObjectStopSilently) {
  int calls = 0;
  Tween tw = DOMove(a->transform, {10, 0, 0}, 1).OnComplete([&] { ++calls; });
  Tween fade = DOFade(*a->AddComponent<Renderable>(), 0, 1).OnUpdate([&] { ++calls; });
  Run(0.5f);
  calls = 0;
  world.Destroy(a);
  // Destroy takes effect at the end of the frame, so this frame may still update the tweens; the
  // count is taken after it.
  world.Frame(0.05f);  // still there during this frame; gone at its end
  int duringLastFrame = calls;
  Run(1.0f);
  EXPECT_EQ(calls, duringLastFrame);
  EXPECT_FALSE(tw.isActive());
  EXPECT_FALSE(fade.isActive());
  EXPECT_EQ(tweens.ActiveCount(), 0);
  tw.Complete();  // harmless on a dead target
  EXPECT_EQ(calls, duringLastFrame);
}

TEST_F(TweenTest, CallbacksMayChainKillAndCreateTweens) {
  // Hovering: each completion starts the next move, as long as the game wants.
  int hops = 0;
  std::function<void()> hop = [&] {
    // Adds a tween while the manager is in the middle of its callbacks. The fourth completion
    // starts no new one, so the last move goes to (3,0,0).
    if (++hops < 4) DOMove(a->transform, {float(hops), 0, 0}, 0.25f).OnComplete(hop);
  };
  DOMove(a->transform, {0, 1, 0}, 0.25f).OnComplete(hop);
  // A tween that kills a later one in the same pass, and one that kills itself.
  float x = 0, y = 0;
  Tween victim;
  // The killer is made before its victim and reads the handle when it fires, so the handle may be
  // filled in afterwards.
  DelayedCall(0.5f, [&] { victim.Kill(); });
  victim = To([&] { return x; }, [&](float v) { x = v; }, 1.f, 2).SetEase(EaseType::Linear);
  int selfUpdates = 0;
  To([&] { return y; }, [&](float v) { y = v; }, 1.f, 2).OnUpdate([&] {
    // Kills the tween from its own update callback, which must not run a fourth time.
    if (++selfUpdates == 3) tweens.Kill(&y);
  }).SetTarget(&y);
  Run(0.5f);
  float xAtKill = x;
  Run(1.0f);
  EXPECT_EQ(hops, 4);
  EXPECT_EQ(a->transform.position(), (Vec3{3, 0, 0}));
  EXPECT_EQ(x, xAtKill);
  EXPECT_EQ(selfUpdates, 3);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, HandlesOutliveTheirTweens) {
  Tween empty;
  EXPECT_FALSE(empty.isActive());
  // A handle without a tween still accepts the whole chain and does nothing.
  empty.SetEase(EaseType::Linear).SetLoops(3).Kill();
  Tween tw = DelayedCall(0.1f, [] {});
  Run(0.2f);
  EXPECT_FALSE(tw.isActive());
  // The tween has ended, so the new callback must not be attached or run: FAIL would fire at
  // Complete or in the frames after it.
  tw.SetDelay(1).OnComplete([] { FAIL(); }).Complete();
  Run(0.2f);
}

}  // namespace
