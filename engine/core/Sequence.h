#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Coroutine.h"

namespace eng {

using SequenceId = uint64_t;

// A timed sequence: a coroutine that waits on game time, real time, frames or conditions.
// Started through Component::StartSequence, it runs at once up to its first wait and is then
// resumed by the world in the sequence phase of each frame.
class Sequence {
 public:
  enum class WaitKind { None, GameTime, RealTime, Frame, Until };
  struct promise_type {
    WaitKind kind = WaitKind::None;
    double until = 0;
    int64_t frame = 0;
    std::function<bool()> predicate;
    co::coroutine_handle<promise_type> child;   // a nested sequence this one waits for
    co::coroutine_handle<promise_type> parent;  // the sequence waiting for this one

    Sequence get_return_object() { return Sequence(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using HandleType = co::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(HandleType h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  HandleType Release() { return std::exchange(handle_, {}); }
  bool Valid() const { return static_cast<bool>(handle_); }

  // Awaiting a sequence runs it as a child: it starts at once and the caller goes on when it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  bool await_suspend(HandleType caller);
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  HandleType handle_{};
};

void SuspendUntil(Sequence::HandleType h);

// The waits have constructors on purpose: GCC 12 destroys an aggregate-initialised awaiter twice
// when a suspended coroutine is destroyed.

// Wait this many seconds of game (scaled) time.
struct Wait {
  explicit Wait(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::HandleType h) const;
  void await_resume() const noexcept {}
};
// Wait this many seconds of real (unscaled) time.
struct WaitRealtime {
  explicit WaitRealtime(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::HandleType h) const;
  void await_resume() const noexcept {}
};
// Go on in the next frame's sequence phase.
struct NextFrame {
  NextFrame() {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::HandleType h) const;
  void await_resume() const noexcept {}
};
// Go on in the first sequence phase (from the next frame on) where the condition holds.
// The condition may capture only trivially destructible values (this, pointers, numbers): GCC 12
// destroys non-trivial temporaries of a co_await expression twice when the coroutine is destroyed
// while it waits, so captured shared pointers or strings would be freed twice.
template <class F>
struct WaitUntil {
  static_assert(std::is_trivially_destructible_v<F>, "capture only pointers, references and numbers");
  explicit WaitUntil(F f) : predicate(f) {}
  F predicate;
  bool await_ready() const { return false; }
  void await_suspend(Sequence::HandleType h) const {
    SuspendUntil(h);
    h.promise().predicate = predicate;
  }
  void await_resume() const noexcept {}
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

}  // namespace eng
