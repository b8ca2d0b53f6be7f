/*
 * Builds tweens and gives callers weak handles to steer them. The helpers wrap a getter and
 * setter, or a transform, in a TweenCore subclass and pass it through Start to the current world's
 * TweenManager, which owns it. Nothing is read or written until the manager steps or completes the
 * tween: Startup then captures the start value and works out the end, and Set or SetExact write
 * the value. That order is required, since both writers use what Startup stored. The path
 * functions at the end turn a fraction of a path's length into a point for PathTween.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Renderable.h"
#include "engine/tween/TweenManager.h"

namespace eng {
namespace detail {
namespace {

// Tweens a value through a getter and a setter, so T needs only addition, subtraction and
// multiplication by a float.
template <class T>
class ValueTween final : public TweenCore {
 public:
  ValueTween(std::function<T()> get, std::function<void(T)> set, T end)
      : get_(std::move(get)), set_(std::move(set)), end_(end) {}
  void Startup() override {
    from_ = get_();
    // Starting from 2 with an end of 5, a relative tween goes to 7 (change 5) and an absolute one
    // to 5 (change 3).
    to_ = relative ? from_ + end_ : end_;
    change_ = to_ - from_;
  }
  // In the third Incremental cycle increments is 2, so from 0 with a change of 10 an eased 0.5
  // writes 25.
  void Set(float eased, int increments) override { set_(from_ + change_ * (eased + float(increments))); }
  void SetExact(bool atEnd, int increments) override {
    // The manager asks for the start only on Yoyo tweens, whose increments are 0, so no shift is
    // added. At the end to_ itself is written, because from_ + change_ could miss it by a rounding
    // error.
    if (!atEnd)
      set_(from_);
    else
      set_(increments == 0 ? to_ : from_ + change_ * float(increments + 1));
  }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
  T end_, from_{}, to_{}, change_{};
};

// Applies q n times by repeated multiplication, so the cost grows with the number of Incremental
// cycles played.
Quat Power(Quat q, int n) {
  Quat r;
  for (int i = 0; i < n; ++i) r = q * r;
  return r;
}

class RotationTween final : public TweenCore {
 public:
  RotationTween(Transform* t, bool local, Quat end) : t_(t), local_(local), end_(end) {}
  void Startup() override {
    from_ = Read();
    // A relative rotation is multiplied on the left of the start one, and delta_ is taken on the
    // same side, so that delta_ * from_ gives to_ again.
    to_ = relative ? (end_ * from_).Normalized() : end_;
    delta_ = (to_ * from_.Inverse()).Normalized();
  }
  void Set(float eased, int increments) override {
    Quat q = Quat::Slerp(from_, to_, eased).Normalized();
    // Whole cycles already played go on top of the interpolated rotation; normalising keeps
    // rounding from building up over the product.
    Write(increments ? (Power(delta_, increments) * q).Normalized() : q);
  }
  void SetExact(bool atEnd, int increments) override {
    if (!atEnd)
      Write(from_);
    else
      Write(increments ? (Power(delta_, increments) * to_).Normalized() : to_);
  }

 private:
  Quat Read() const { return local_ ? t_->localRotation : t_->rotation(); }
  void Write(Quat q) {
    if (local_)
      t_->localRotation = q;
    else
      t_->SetRotation(q);
  }
  Transform* t_;
  bool local_;
  Quat end_, from_, to_, delta_;
};

class PathTween final : public TweenCore {
 public:
  PathTween(Transform* t, bool local, std::vector<Vec3> points, PathType type)
      : t_(t), local_(local), given_(std::move(points)), type_(type) {}
  // The path starts wherever the transform is now, so the given points leave the start out. This
  // also keeps points_ non-empty, which front() and back() below rely on, even when no points were
  // given.
  void Startup() override {
    Vec3 start = Read();
    points_.clear();
    points_.push_back(start);
    for (auto p : given_) points_.push_back(relative ? start + p : p);
  }
  void Set(float eased, int increments) override {
    // An Incremental cycle starts where the last one stopped: for a path from x = 0 to x = 10, the
    // third cycle is shifted by 20.
    Vec3 shift = (points_.back() - points_.front()) * float(increments);
    Write(PathPoint(points_, type_, eased) + shift);
  }
  void SetExact(bool atEnd, int increments) override {
    Vec3 shift = (points_.back() - points_.front()) * float(increments);
    Write((atEnd ? points_.back() : points_.front()) + shift);
  }

 private:
  Vec3 Read() const { return local_ ? t_->localPosition : t_->position(); }
  void Write(Vec3 p) {
    if (local_)
      t_->localPosition = p;
    else
      t_->SetPosition(p);
  }
  Transform* t_;
  bool local_;
  std::vector<Vec3> given_, points_;
  PathType type_;
};

class JumpTween final : public TweenCore {
 public:
  // At least one jump is kept, so zero or negative counts still give a single hop.
  JumpTween(Transform* t, Vec3 end, float power, int jumps) : t_(t), end_(end), power_(power), jumps_(std::max(1, jumps)) {}
  void Startup() override {
    from_ = t_->position();
    to_ = relative ? from_ + end_ : end_;
  }
  void Set(float eased, int increments) override {
    Vec3 shift = (to_ - from_) * float(increments);
    // Each hop is a parabola over its share of the way.
    float s = eased * float(jumps_);
    // The fraction of the current hop: with 2 jumps, eased 0.25 gives s = 0.5 and hop = 0.5, and 4
    // * power * 0.5 * 0.5 is the full height, power.
    float hop = s - std::floor(s);
    // An ease that overshoots past 1 would otherwise begin an extra hop beyond the target.
    if (eased >= 1) hop = 0;
    Vec3 p = Lerp(from_, to_, eased) + shift;
    p.y += 4 * power_ * hop * (1 - hop);
    t_->SetPosition(p);
  }
  void SetExact(bool atEnd, int increments) override {
    Vec3 shift = (to_ - from_) * float(increments);
    t_->SetPosition((atEnd ? to_ : from_) + shift);
  }

 private:
  Transform* t_;
  Vec3 end_, from_, to_;
  float power_;
  int jumps_;
};

// Writes no value: it lets time pass until the manager runs onComplete.
class CallTween final : public TweenCore {};

}  // namespace
}  // namespace detail

// ---------------------------------------------------------------- handle

bool Tween::isActive() const {
  // A tween that is paused or waiting out its delay still counts as active. The killed flag is
  // checked because a stopped core stays in the manager's list until the next compaction.
  auto c = core_.lock();
  return c && !c->killed && c->LinkAlive();
}
bool Tween::isPaused() const {
  auto c = core_.lock();
  return c && c->paused;
}
// Without complete this only raises a flag; the manager skips the core from then on and drops it
// later, so the call can be made from inside a tween callback.
void Tween::Kill(bool complete) {
  auto c = core_.lock();
  if (!c) return;
  if (complete)
    TweenManager::Complete(*c);
  else
    c->killed = true;
}
void Tween::Complete() { Kill(true); }
void Tween::Pause() {
  if (auto c = core_.lock()) c->paused = true;
}
void Tween::Play() {
  if (auto c = core_.lock()) c->paused = false;
}
Tween& Tween::SetEase(EaseType ease) {
  if (auto c = core_.lock()) c->ease = ease;
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto c = core_.lock()) {
    // Any negative count becomes -1 (forever) and 0 becomes 1. Lowering the count below the cycles
    // already played ends the tween with its current cycle.
    c->loops = loops < 0 ? -1 : std::max(1, loops);
    c->loopType = type;
  }
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  // The delay is read only until the tween starts, so changing it later has no effect.
  if (auto c = core_.lock()) c->delay = std::max(0.f, seconds);
  return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
  if (auto c = core_.lock()) c->unscaled = unscaledTime;
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  // Startup uses the flag once to work out the end value, so a later change could not take effect.
  if (auto c = core_.lock())
    if (!c->started) c->relative = relative;
  return *this;
}
Tween& Tween::SetTarget(const void* target) {
  if (auto c = core_.lock()) c->target = target;
  return *this;
}
Tween& Tween::SetLink(GameObject* owner) {
  if (auto c = core_.lock()) {
    c->link.Reset(owner);
    // A handle reads null both when no link was set and when the object is gone; this flag tells
    // the two apart. Passing null removes the link.
    c->linked = owner != nullptr;
  }
  return *this;
}
Tween& Tween::SetLinkWhile(std::function<bool()> alive) {
  // The predicate is asked at every liveness check, including isActive and the manager's counts,
  // so it should be cheap and free of side effects.
  if (auto c = core_.lock()) c->alive = std::move(alive);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  // Replaces the earlier callback rather than adding to it. On the handle of a DelayedCall this
  // replaces the delayed function itself, which is stored here.
  if (auto c = core_.lock()) c->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (auto c = core_.lock()) c->onUpdate = std::move(fn);
  return *this;
}
float Tween::duration() const {
  auto c = core_.lock();
  return c ? c->duration : 0;
}
float Tween::elapsed() const {
  auto c = core_.lock();
  return c ? c->elapsed : 0;
}
int Tween::completedLoops() const {
  auto c = core_.lock();
  // Counts from zero: it is 0 throughout the first cycle and 1 throughout the second.
  return c ? c->cycle : 0;
}
const void* Tween::target() const {
  auto c = core_.lock();
  return c ? c->target : nullptr;
}

// ---------------------------------------------------------------- helpers

namespace {

// The common last step of the helpers. The core is only queued here, so setters chained on the
// returned handle take effect before the first step. The tween belongs to whichever world is
// current at this moment.
Tween Start(std::shared_ptr<detail::TweenCore> core, float duration, const void* target, GameObject* owner) {
  core->duration = std::max(0.f, duration);
  core->target = target;
  if (owner) {
    core->link.Reset(owner);
    core->linked = true;
  }
  return World::Current().tweens().Add(std::move(core));
}

// With a null transform the tween gets neither target nor link.
template <class T>
Tween StartValue(std::function<T()> get, std::function<void(T)> set, T to, float duration, Transform* t) {
  auto core = std::make_shared<detail::ValueTween<T>>(std::move(get), std::move(set), to);
  return Start(std::move(core), duration, t, t ? &t->gameObject() : nullptr);
}

Tween MoveAxis(Transform& t, int axis, bool local, float to, float duration) {
  Transform* p = &t;
  // Holds a raw pointer, which relies on the link to the game object: the manager checks it before
  // it calls Startup or writes.
  auto get = [p, axis, local] {
    Vec3 v = local ? p->localPosition : p->position();
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
  };
  // Only this axis is written, so per-axis tweens of one object run side by side.
  auto set = [p, axis, local](float value) {
    // Read again at each write; a vector kept from the start would undo what other tweens did to
    // the other two axes.
    Vec3 v = local ? p->localPosition : p->position();
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
    if (local)
      p->localPosition = v;
    else
      p->SetPosition(v);
  };
  return StartValue<float>(get, set, to, duration, &t);
}

}  // namespace

Tween DOMove(Transform& t, Vec3 to, float duration) {
  Transform* p = &t;
  return StartValue<Vec3>([p] { return p->position(); }, [p](Vec3 v) { p->SetPosition(v); }, to, duration, &t);
}
Tween DOLocalMove(Transform& t, Vec3 to, float duration) {
  Transform* p = &t;
  return StartValue<Vec3>([p] { return p->localPosition; }, [p](Vec3 v) { p->localPosition = v; }, to, duration, &t);
}
Tween DOMoveX(Transform& t, float to, float duration) { return MoveAxis(t, 0, false, to, duration); }
Tween DOMoveY(Transform& t, float to, float duration) { return MoveAxis(t, 1, false, to, duration); }
Tween DOMoveZ(Transform& t, float to, float duration) { return MoveAxis(t, 2, false, to, duration); }
Tween DOLocalMoveX(Transform& t, float to, float duration) { return MoveAxis(t, 0, true, to, duration); }
Tween DOLocalMoveY(Transform& t, float to, float duration) { return MoveAxis(t, 1, true, to, duration); }
Tween DOLocalMoveZ(Transform& t, float to, float duration) { return MoveAxis(t, 2, true, to, duration); }

// The angles become an orientation at once, so whole turns are lost: 360 degrees is the same
// target as 0.
Tween DORotate(Transform& t, Vec3 euler, float duration) {
  return Start(std::make_shared<detail::RotationTween>(&t, false, Quat::Euler(euler)), duration, &t, &t.gameObject());
}
Tween DOLocalRotate(Transform& t, Vec3 euler, float duration) {
  return Start(std::make_shared<detail::RotationTween>(&t, true, Quat::Euler(euler)), duration, &t, &t.gameObject());
}
Tween DORotateQuaternion(Transform& t, Quat to, float duration) {
  // The caller's quaternion may not have unit length, which the interpolation and the inverse in
  // RotationTween work from.
  return Start(std::make_shared<detail::RotationTween>(&t, false, to.Normalized()), duration, &t, &t.gameObject());
}

Tween DOScale(Transform& t, Vec3 to, float duration) {
  Transform* p = &t;
  return StartValue<Vec3>([p] { return p->localScale; }, [p](Vec3 v) { p->localScale = v; }, to, duration, &t);
}
// With SetRelative the number is added to each axis, not multiplied: a scale of 1 with 0.5 ends at
// 1.5.
Tween DOScale(Transform& t, float to, float duration) { return DOScale(t, Vec3{to, to, to}, duration); }

Tween DOPath(Transform& t, std::vector<Vec3> points, float duration, PathType type) {
  return Start(std::make_shared<detail::PathTween>(&t, false, std::move(points), type), duration, &t, &t.gameObject());
}
Tween DOLocalPath(Transform& t, std::vector<Vec3> points, float duration, PathType type) {
  return Start(std::make_shared<detail::PathTween>(&t, true, std::move(points), type), duration, &t, &t.gameObject());
}
Tween DOJump(Transform& t, Vec3 to, float power, int jumps, float duration) {
  return Start(std::make_shared<detail::JumpTween>(&t, to, power, jumps), duration, &t, &t.gameObject());
}

// The getter and setter must stay valid while the tween runs, unless the caller sets a link on the
// handle. DOKill cannot find the tween until it is given a target.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
  return StartValue<float>(std::move(getter), std::move(setter), to, duration, nullptr);
}
Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration) {
  return StartValue<Vec2>(std::move(getter), std::move(setter), to, duration, nullptr);
}
Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration) {
  return StartValue<Vec3>(std::move(getter), std::move(setter), to, duration, nullptr);
}
Tween DOFade(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
  return To(std::move(getter), std::move(setter), to, duration);
}
// The target is the renderable, not its transform, so DOKill on the transform leaves the fade
// running. That is why it calls Start directly instead of StartValue, which uses a transform as
// the target.
Tween DOFade(Renderable& r, float to, float duration) {
  Renderable* p = &r;
  auto core = std::make_shared<detail::ValueTween<float>>([p] { return p->opacity; },
                                                          [p](float v) { p->opacity = v; }, to);
  return Start(std::move(core), duration, &r, &r.gameObject());
}
Tween DOAnchorPos(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration) {
  return To(std::move(getter), std::move(setter), to, duration);
}

// The wait is the tween's duration, not its delay, so elapsed() reports how much of it has passed.
// With 0 seconds fn runs on a later update, not inside this call.
Tween DelayedCall(float seconds, std::function<void()> fn, bool unscaledTime) {
  auto core = std::make_shared<detail::CallTween>();
  core->ease = EaseType::Linear;
  core->unscaled = unscaledTime;
  core->onComplete = std::move(fn);
  return Start(std::move(core), seconds, nullptr, nullptr);
}

int DOKill(const void* target, bool complete) { return World::Current().tweens().Kill(target, complete); }

// ---------------------------------------------------------------- paths

namespace {

// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only bend the curve between them.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}

// Needs i + 1 to be a valid index. Linear segments also accept t outside [0, 1], which PathPoint
// uses to run on past the ends.
Vec3 SegmentPoint(const std::vector<Vec3>& pts, PathType type, size_t i, float t) {
  if (type == PathType::Linear) return Lerp(pts[i], pts[i + 1], t);
  // The ends are mirrored so the curve starts and stops along its first and last segments.
  Vec3 p0 = i > 0 ? pts[i - 1] : pts[i] * 2 - pts[i + 1];
  // For a last segment from 10 to 30 the mirrored neighbour is 30 * 2 - 10 = 50.
  Vec3 p3 = i + 2 < pts.size() ? pts[i + 2] : pts[i + 1] * 2 - pts[i];
  return CatmullRom(p0, pts[i], pts[i + 1], p3, t);
}

float SegmentLength(const std::vector<Vec3>& pts, PathType type, size_t i) {
  if (type == PathType::Linear) return Distance(pts[i], pts[i + 1]);
  // The curve is measured as 16 straight chords, so the result is an approximation that comes out
  // slightly short on bends.
  constexpr int kSteps = 16;
  float len = 0;
  Vec3 prev = pts[i];
  for (int s = 1; s <= kSteps; ++s) {
    Vec3 p = SegmentPoint(pts, type, i, float(s) / kSteps);
    len += Distance(prev, p);
    prev = p;
  }
  return len;
}

}  // namespace

// Shares f out by segment length, so a long segment gets more time than a short one. The lengths
// are measured again on every call, which costs most on Catmull-Rom paths with many points.
Vec3 PathPoint(const std::vector<Vec3>& points, PathType type, float f) {
  if (points.empty()) return {};
  if (points.size() == 1) return points[0];
  size_t n = points.size() - 1;
  std::vector<float> lengths(n);
  float total = 0;
  for (size_t i = 0; i < n; ++i) total += lengths[i] = SegmentLength(points, type, i);
  // When all points coincide there is no length to divide by.
  if (total <= 1e-9f) return f >= 1 ? points.back() : points.front();
  // With lengths 2 and 6, f = 0.5 gives d = 4; the first segment takes 2 and the second is entered
  // at t = 2 / 6.
  float d = f * total;
  // Before the start and past the end (overshooting eases), follow the end segments on.
  if (d <= 0) return SegmentPoint(points, PathType::Linear, 0, lengths[0] > 0 ? d / lengths[0] : 0);
  for (size_t i = 0; i < n; ++i) {
    // The last segment takes whatever is left, be it an overshoot or a rounding remainder.
    if (d <= lengths[i] || i + 1 == n) {
      // Here d is above 0, so repeated points in the middle are passed over; a last segment of no
      // length yields its end point.
      float t = lengths[i] > 0 ? d / lengths[i] : 1;
      if (t > 1) return SegmentPoint(points, PathType::Linear, i, t);
      return SegmentPoint(points, type, i, t);
    }
    d -= lengths[i];
  }
  return points.back();
}

}  // namespace eng
