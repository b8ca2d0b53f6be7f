/*
 * Takes the hook through one cast: hanging at the rod tip, sinking to the school, holding a fish
 * and flying back to the bridge. Update places the hook while it hangs and sets its depth while a
 * fish is on; tweens do the other moves. PullFishingRod only records the time of a tap, and Update
 * turns that time into gain or loss of percent. At 100 the flight starts, and its end resets the
 * hook and posts OnFishCaught.
 */
#include "game/fishing/Hook.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/tween/Tween.h"
#include "game/core/EventDispatcher.h"
#include "game/fishing/Bridge.h"
#include "game/fishing/FishingPanel.h"
#include "game/fishing/Flock.h"
#include "game/seams/Fishing.h"

const char* HookStateName(HookState s) {
  switch (s) {
    case HookState::FollowRod: return "FollowRod";
    case HookState::Release: return "Release";
    case HookState::FishBaited: return "FishBaited";
    case HookState::FishCaught: return "FishCaught";
  }
  return "FollowRod";
}

namespace {
FishingAngler& Angler() { return eng::Service<FishingAngler>(); }
}  // namespace

eng::Vec3 Hook::BitePoint() const { return fishBittenPos ? fishBittenPos->transform.position() : transform().position(); }

void Hook::OnFishing(Bridge& b) {
  bridge.Reset(&b);
  // Slot 0 stays free for the place of the catch, which FishFlyToBridge fills in; the other points
  // are read once, here.
  vectorMoves.assign(b.movePathPoints.size(), eng::Vec3{});
  for (size_t i = 1; i < b.movePathPoints.size(); ++i)
    if (b.movePathPoints[i]) vectorMoves[i] = b.movePathPoints[i]->transform.position();
}

void Hook::FollowRod() {
  state = HookState::FollowRod;
  if (bubbleTrail) bubbleTrail->SetActive(false);
  percent = 0;
  SetMeter(0);
}

void Hook::Release(eng::Vec3 hookTarget, eng::Vec3 hookAngle) {
  state = HookState::Release;
  // The hook cast at a school is that school's: it registers as it goes in, so the cast never
  // depends on the target lying inside a volume the physics step has to watch every step.
  if (Flock* f = flock.get(); f && !f->hook) f->hook.Reset(this);
  eng::Handle<Flock> school = flock;
  eng::DOMove(transform(), hookTarget, 2).OnComplete([school] {
    if (Flock* f = school.get()) f->OnHookGoIn();
  });
  if (bubbleTrail) bubbleTrail->SetActive(true);
  if (mocCau) mocCau->transform.localRotation = eng::Quat::Euler(90, hookAngle.y - 90, 0);
  percent = 0;
  SetMeter(0);
}

void Hook::FishBaited() {
  // Set before the two calls below, since Wander returns at once in any other state. Axes 0 and 2
  // swing on their own, and the height is left to Update.
  state = HookState::FishBaited;
  Wander(0);
  Wander(2);
  Angler().OnFishAteBait();
}

// The struggling fish pulls the hook sideways about the school; the swing narrows as the meter
// rises. Each swing starts the next when it ends, until the catch kills them.
void Hook::Wander(int axis) {
  if (state != HookState::FishBaited) return;
  const eng::Vec3 centre = flock ? flock->transform().position() : transform().position();
  // With maxX 1.2 and the meter at 50 the swing reaches 0.6 to either side of the centre.
  const float reach = (axis == 0 ? maxX : maxZ) * (1 - percent / 100);
  const float r = rng.Range(-1.f, 1.f);
  eng::Handle<Hook> self(this);
  auto next = [self, axis] {
    if (Hook* h = self.get()) h->Wander(axis);
  };
  if (axis == 0) eng::DOMoveX(transform(), centre.x + r * reach, 1).SetEase(eng::EaseType::InOutSine).OnComplete(next);
  else eng::DOMoveZ(transform(), centre.z + r * reach, 1).SetEase(eng::EaseType::InOutSine).OnComplete(next);
}

void Hook::PullFishingRod() {
  lastToughtTime = gameObject().world().time.time;
  ShowHand(false);
  isShowHand = false;
}

void Hook::FishFlyToBridge() {
  state = HookState::FishCaught;
  // Ends the swings still running, which would pull against the flight; the state set above keeps
  // them from starting new ones.
  eng::DOKill(&transform());
  Angler().OnFishFly();
  if (fishOut) fishOut->SetActive(true);
  if (!vectorMoves.empty()) vectorMoves[0] = transform().position();
  eng::Handle<Hook> self(this);
  auto landed = [self] {
    Hook* h = self.get();
    if (!h) return;
    if (h->fishOut) h->fishOut->SetActive(false);
    // The hook is reset before the event goes out, so the catch is announced with the hook in
    // FollowRod and percent at 0.
    h->FollowRod();
    Events::PostEvent(EventID::OnFishCaught);
  };
  if (vectorMoves.size() < 2) {
    landed();
    return;
  }
  eng::DOPath(transform(), vectorMoves, moveTime, eng::PathType::Linear).SetEase(eng::EaseType::Linear).OnComplete(landed);
}

void Hook::Update() {
  eng::Transform& t = transform();
  switch (state) {
    case HookState::FollowRod:
      if (Angler().Present()) t.SetPosition(Angler().RodTip());
      break;
    case HookState::FishBaited: {
      const double now = gameObject().world().time.time;
      if (now > lastToughtTime + delayGoDownTime) {
        percent -= maxLose;
        if (!isShowHand) {
          isShowHand = true;
          ShowHand(true);
        }
      } else {
        // Gain and loss count per Update, not per second: from 0, 84 gains of 1.2 in a row pass
        // 100.
        percent += percentGain;
      }
      percent = std::clamp(percent, 0.f, kMaxPercent);
      // With the meter at 50 the hook is at -3.5 + 0.5 * 2.6 = -2.2.
      posY = hookDeepest + percent / 100 * (waterHeight - hookDeepest);
      eng::Vec3 p = t.position();
      t.SetPosition({p.x, posY, p.z});
      SetMeter(percent);
      // Comes after SetMeter: with too short a path the hook lands inside this call and clears the
      // meter, which must not be written again afterwards.
      if (percent >= 100) FishFlyToBridge();
      break;
    }
    default: break;
  }
  t.SetRotation(eng::Quat::Identity());
}

void Hook::SetMeter(float value) {
  if (FishingPanel* p = panel.get()) p->SetMeter(value);
}

void Hook::ShowHand(bool shown) {
  if (FishingPanel* p = panel.get()) p->ShowHand(shown);
}
