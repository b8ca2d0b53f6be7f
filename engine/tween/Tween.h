#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"  // the handles' bodies live there
#include "engine/math/Vec.h"
#include "engine/tween/Ease.h"

namespace eng {

class Renderable;

// Restart replays from the start; Yoyo plays back and forth; Incremental keeps adding the change.
enum class LoopType { Restart, Yoyo, Incremental };
enum class PathType { Linear, CatmullRom };

namespace detail {

// One running tween, owned by the TweenManager. Subclasses know how to read and write one value.
class TweenCore {
 public:
  virtual ~TweenCore() = default;
  // Reads the start value; runs on the first update after the delay, so a value set in the same
  // frame as the tween was made is where it starts.
  virtual void Startup() {}
  // Writes the value at eased progress `eased` of the cycle, `increments` changes past the start.
  virtual void Set(float eased, int increments) {}
  // Writes the exact start (atEnd false) or end value.
  virtual void SetExact(bool atEnd, int increments) {}

  const void* target = nullptr;
  Handle<GameObject> link;  // when set, the tween stops silently once this object is destroyed
  bool linked = false;
  std::function<bool()> alive;  // when set, the tween stops silently once this answers false
  bool LinkAlive() const { return (!linked || static_cast<bool>(link)) && (!alive || alive()); }
  float duration = 0;
  float delay = 0;
  float delayElapsed = 0;
  float elapsed = 0;  // within the current cycle
  int cycle = 0;
  int loops = 1;      // -1: forever
  LoopType loopType = LoopType::Restart;
  EaseType ease = kDefaultEase;
  bool unscaled = false;
  bool relative = false;
  bool started = false;
  bool killed = false;
  bool paused = false;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;
};

}  // namespace detail

// Weak handle of a tween: every call is harmless once the tween has finished or been killed.
// Setters return the handle so they chain: DOMove(t, to, 1).SetEase(EaseType::OutBack).OnComplete(f).
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

  bool isActive() const;
  bool isPaused() const;
  void Kill(bool complete = false);
  // Jumps to the end value and runs OnComplete.
  void Complete();
  void Pause();
  void Play();

  Tween& SetEase(EaseType ease);
  // Number of cycles played in all (1 = once); -1 loops forever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetDelay(float seconds);
  // True: the tween runs on real time and ignores the time scale.
  Tween& SetUpdate(bool unscaledTime);
  // The end value is taken as an offset from the start value (only before the tween has started).
  Tween& SetRelative(bool relative = true);
  Tween& SetTarget(const void* target);
  Tween& SetLink(GameObject* owner);
  // For what is not a world object (a widget): the tween stops silently, without OnComplete,
  // once `alive` answers false.
  Tween& SetLinkWhile(std::function<bool()> alive);
  Tween& OnComplete(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);

  float duration() const;
  float elapsed() const;        // within the current cycle
  int completedLoops() const;
  const void* target() const;

 private:
  std::weak_ptr<detail::TweenCore> core_;
};

// --- transform helpers: the target is the transform, linked to its object ---
Tween DOMove(Transform& t, Vec3 to, float duration);
Tween DOLocalMove(Transform& t, Vec3 to, float duration);
Tween DOMoveX(Transform& t, float to, float duration);
Tween DOMoveY(Transform& t, float to, float duration);
Tween DOMoveZ(Transform& t, float to, float duration);
Tween DOLocalMoveX(Transform& t, float to, float duration);
Tween DOLocalMoveY(Transform& t, float to, float duration);
Tween DOLocalMoveZ(Transform& t, float to, float duration);
// Euler angles in degrees; the rotation takes the shortest way to the target orientation.
Tween DORotate(Transform& t, Vec3 euler, float duration);
Tween DOLocalRotate(Transform& t, Vec3 euler, float duration);
Tween DORotateQuaternion(Transform& t, Quat to, float duration);
Tween DOScale(Transform& t, Vec3 to, float duration);
Tween DOScale(Transform& t, float to, float duration);
// Follows the points from where the transform is (world positions), at an even speed along the path.
Tween DOPath(Transform& t, std::vector<Vec3> points, float duration, PathType type = PathType::Linear);
Tween DOLocalPath(Transform& t, std::vector<Vec3> points, float duration, PathType type = PathType::Linear);
// Moves to `to` in `jumps` hops of height `power`.
Tween DOJump(Transform& t, Vec3 to, float power, int jumps, float duration);

// --- generic value tweens, for fields the engine does not know (widget alpha, anchored position) ---
// No target and no link: set them on the returned handle.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration);
Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration);
Tween DOFade(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
Tween DOFade(Renderable& r, float to, float duration);
Tween DOAnchorPos(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration);

// Runs fn once after `seconds` (game time, or real time when unscaled).
Tween DelayedCall(float seconds, std::function<void()> fn, bool unscaledTime = false);
// Kills every tween of the target in the current world; returns how many.
int DOKill(const void* target, bool complete = false);

// Point on a path at fraction f of its length (f outside [0, 1] extrapolates the end segments).
Vec3 PathPoint(const std::vector<Vec3>& points, PathType type, float f);

}  // namespace eng
