#include "engine/core/Sequence.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace eng {

void Sequence::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Sequence stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("Sequence stopped by an exception");
  }
}

bool Sequence::await_suspend(HandleType caller) {
  handle_.promise().parent = caller;
  handle_.resume();
  if (handle_.done()) return false;  // finished without waiting: the caller goes straight on
  caller.promise().child = handle_;
  caller.promise().kind = WaitKind::None;
  return true;
}

namespace {
void Mark(Sequence::HandleType h, Sequence::WaitKind kind, double until) {
  auto& p = h.promise();
  p.kind = kind;
  p.until = until;
  // Outside a frame the wait belongs to the frame that just ended, so the next one resumes it.
  World& w = World::Current();
  p.frame = w.inFrame() ? w.time.frameCount : w.time.frameCount - 1;
}
}  // namespace

void Wait::await_suspend(Sequence::HandleType h) const {
  Mark(h, Sequence::WaitKind::GameTime, World::Current().time.time + seconds);
}
void WaitRealtime::await_suspend(Sequence::HandleType h) const {
  Mark(h, Sequence::WaitKind::RealTime, World::Current().time.unscaledTime + seconds);
}
void NextFrame::await_suspend(Sequence::HandleType h) const { Mark(h, Sequence::WaitKind::Frame, 0); }
void SuspendUntil(Sequence::HandleType h) { Mark(h, Sequence::WaitKind::Until, 0); }

}  // namespace eng
