/*
 * Owns a world's tweens and moves them forward once per update. Update hands each running tween to
 * Step, which waits out the delay, calls Startup once, counts cycles and writes the eased value;
 * the last cycle goes to Finish, which writes the exact end and runs the callbacks. Complete
 * reaches Finish early. Stopping a tween only sets its killed flag, and Compact later removes
 * flagged entries, never during a pass.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace eng {
namespace {

void Call(const std::function<void()>& fn) {
  if (!fn) return;
  // Like component hooks: a throwing callback is logged and the frame goes on.
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string("Exception in tween callback: ") + e.what());
  }
}

bool LinkAlive(const detail::TweenCore& t) { return t.LinkAlive(); }

}  // namespace

Tween TweenManager::Add(std::shared_ptr<detail::TweenCore> core) {
  Tween handle{std::weak_ptr<detail::TweenCore>(core)};
  tweens_.push_back(std::move(core));
  return handle;
}

void TweenManager::Update(float dt, float unscaledDt) {
  // While this is set, Kill and KillAll leave the list uncompacted, so the indexes of the loop
  // below stay valid.
  updating_ = true;
  // Tweens made by callbacks during this pass wait for the next one.
  size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<detail::TweenCore> t = tweens_[i];  // a copy: callbacks may grow the list
    if (t->killed || t->paused) continue;
    Step(*t, t->unscaled ? unscaledDt : dt);
  }
  updating_ = false;
  Compact();
}

void TweenManager::Step(detail::TweenCore& t, float dt) {
  if (!LinkAlive(t)) {
    t.killed = true;
    return;
  }
  if (!t.started) {
    if (t.delay > 0) {
      // With a delay of 0.5 and 0.48 already waited, a step of 0.1 starts the tween 0.08 in.
      t.delayElapsed += dt;
      if (t.delayElapsed < t.delay) return;
      dt = t.delayElapsed - t.delay;  // the part of this frame past the delay counts
    }
    t.started = true;
    t.Startup();
  }
  if (t.duration <= 0) {
    if (t.loops >= 0) {
      Finish(t, std::max(1, t.loops));
      return;
    }
    // A zero-length endless tween plays one cycle per update rather than spinning.
    ++t.cycle;
    t.SetExact(t.loopType != LoopType::Yoyo || t.cycle % 2 == 1, t.loopType == LoopType::Incremental ? t.cycle - 1 : 0);
    Call(t.onUpdate);
    return;
  }
  t.elapsed += dt;
  // One long frame may span several cycles: with duration 1, an elapsed of 2.4 advances two cycles
  // and leaves 0.4.
  while (t.elapsed >= t.duration) {
    if (t.loops >= 0 && t.cycle + 1 >= t.loops) {
      Finish(t, t.cycle + 1);
      return;
    }
    t.elapsed -= t.duration;
    ++t.cycle;
  }
  float f = t.elapsed / t.duration;
  // Mirrored before easing, so the way back retraces the same curve in reverse.
  if (t.loopType == LoopType::Yoyo && t.cycle % 2 == 1) f = 1 - f;
  t.Set(Ease(t.ease, f), t.loopType == LoopType::Incremental ? t.cycle : 0);
  Call(t.onUpdate);
}

void TweenManager::Finish(detail::TweenCore& t, int cyclesPlayed) {
  // Set before the callbacks run, so that one which kills or completes its own tween does not
  // enter Finish again.
  t.killed = true;
  if (!LinkAlive(t)) return;
  // A Yoyo tween that played an even number of cycles ends back at its start.
  bool atEnd = t.loopType != LoopType::Yoyo || cyclesPlayed % 2 == 1;
  int increments = t.loopType == LoopType::Incremental ? cyclesPlayed - 1 : 0;
  t.cycle = cyclesPlayed - 1;
  t.elapsed = t.duration;
  t.SetExact(atEnd, increments);
  // Copies: a callback may replace the tween's own callbacks through its handle.
  auto onUpdate = t.onUpdate;
  auto onComplete = t.onComplete;
  Call(onUpdate);
  Call(onComplete);
}

void TweenManager::Complete(detail::TweenCore& t) {
  if (t.killed) return;
  if (!LinkAlive(t)) {
    t.killed = true;
    return;
  }
  if (!t.started) {
    // A tween completed during its delay has no start or end value yet, and SetExact needs both.
    t.started = true;
    t.Startup();
  }
  // An endless tween completes the cycle it is in.
  Finish(t, t.loops >= 0 ? std::max(1, t.loops) : t.cycle + 1);
}

int TweenManager::Kill(const void* target, bool complete) {
  if (!target) return 0;
  // Collected first, because callbacks run by Complete may add tweens and so reallocate the list.
  std::vector<std::shared_ptr<detail::TweenCore>> hit;
  for (auto& t : tweens_)
    if (!t->killed && t->target == target) hit.push_back(t);
  for (auto& t : hit) {
    if (complete)
      Complete(*t);
    else
      t->killed = true;
  }
  if (!updating_) Compact();
  return static_cast<int>(hit.size());
}

int TweenManager::KillAll(bool complete) {
  auto all = tweens_;
  int n = 0;
  for (auto& t : all) {
    if (t->killed) continue;
    ++n;
    if (complete)
      Complete(*t);
    else
      t->killed = true;
  }
  if (!updating_) Compact();
  return n;
}

bool TweenManager::IsTweening(const void* target) const { return TweensOf(target) > 0; }

// A null target counts the tweens that have none, whereas Kill ignores null.
int TweenManager::TweensOf(const void* target) const {
  int n = 0;
  for (auto& t : tweens_) n += (!t->killed && t->target == target && LinkAlive(*t)) ? 1 : 0;
  return n;
}

int TweenManager::ActiveCount() const {
  int n = 0;
  for (auto& t : tweens_) n += (!t->killed && LinkAlive(*t)) ? 1 : 0;
  return n;
}

void TweenManager::Compact() {
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](auto& t) { return t->killed; }), tweens_.end());
}

}  // namespace eng
