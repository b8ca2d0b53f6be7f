#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

using namespace eng;

namespace {
// A bunny-like machine: idle, a hit that plays for 0.5 s, and a jump with two events in it.
struct Rig {
  World w;
  Animator* a = nullptr;
  std::vector<std::string> calls;
  Rig() {
    a = w.CreateObject("body")->AddComponent<Animator>();
    a->AddState("Idle").AddState("Hit", 0.5f, "Idle").AddState("Jump", 1.0f, "Idle").AddState("Hidden");
    a->AddTrigger("IsHit", "Hit").AddTrigger("jumping", "Jump").AddTrigger("hiding", "Hidden", "Idle");
    a->AddEvent("Jump", 0.3f, [this] { calls.push_back("turn@" + a->CurrentState()); });
    a->AddEvent("Jump", 0.6f, [this] { calls.push_back("burst"); });
    a->AddEvent("Hit", 0, [this] { calls.push_back("hit"); });
  }
  void Run(float seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) w.Frame(1.0f / 60);
  }
};
}  // namespace

TEST(Animator, StartsInItsFirstStateAndATimedStateGoesOnToItsNext) {
  Rig r;
  r.Run(0.1f);
  EXPECT_EQ(r.a->CurrentState(), "Idle");
  r.a->SetTrigger("IsHit");
  EXPECT_EQ(r.a->CurrentState(), "Hit");
  EXPECT_EQ(r.calls, std::vector<std::string>{"hit"});  // an event at 0 runs on entry
  r.Run(0.4f);
  EXPECT_EQ(r.a->CurrentState(), "Hit");
  r.Run(0.2f);
  EXPECT_EQ(r.a->CurrentState(), "Idle");
  // Hit again while hit: the state starts over, and its entry counts.
  const int serial = r.a->Serial();
  r.a->SetTrigger("IsHit");
  r.a->SetTrigger("IsHit");
  EXPECT_EQ(r.a->Serial(), serial + 2);
  EXPECT_LT(r.a->StateTime(), 0.01f);
}

TEST(Animator, TimedEventsRunOnceEachInOrderAndOnlyInTheirState) {
  Rig r;
  r.a->SetTrigger("jumping");
  r.Run(0.5f);
  EXPECT_EQ(r.calls, std::vector<std::string>{"turn@Jump"});
  r.Run(1.0f);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"turn@Jump", "burst"}));
  EXPECT_EQ(r.a->CurrentState(), "Idle");
  // A jump cut short by another state never runs its later events.
  r.calls.clear();
  r.a->SetTrigger("jumping");
  r.Run(0.4f);
  r.a->SetTrigger("IsHit");
  r.Run(1.5f);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"turn@Jump", "hit"}));
}

TEST(Animator, ATriggerFromOneStateOnlyAndUnknownNamesDoNothing) {
  Rig r;
  r.a->SetTrigger("IsHit");
  r.a->SetTrigger("hiding");  // only from Idle
  EXPECT_EQ(r.a->CurrentState(), "Hit");
  r.Run(0.6f);
  r.a->SetTrigger("hiding");
  EXPECT_EQ(r.a->CurrentState(), "Hidden");
  r.Run(5);
  EXPECT_EQ(r.a->CurrentState(), "Hidden");  // a state without a length holds
  r.a->SetTrigger("nothing");
  r.a->Play("Nowhere");
  EXPECT_EQ(r.a->CurrentState(), "Hidden");
  r.a->SetFloat("speed", 2.5f);
  EXPECT_FLOAT_EQ(r.a->GetFloat("speed"), 2.5f);
  EXPECT_FLOAT_EQ(r.a->GetFloat("unset"), 0.f);
}
