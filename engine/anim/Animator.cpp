/*
 * Advances a state machine by frame time: Update adds the delta, runs the events the clock has
 * just passed, then moves on once the state's length is reached. SetTrigger, Play and that timed
 * move all go through Enter, which resets the clock and raises serial_, the sign that an event's
 * action changed state.
 */
#include "engine/anim/Animator.h"

#include "engine/core/World.h"

namespace eng {

Animator& Animator::AddState(const std::string& name, float length, const std::string& next) {
  if (!states_.count(name)) order_.push_back(name);
  states_[name] = State{length, next};
  if (first_.empty()) first_ = name;
  if (current_.empty()) current_ = name;
  return *this;
}

Animator& Animator::AddTrigger(const std::string& trigger, const std::string& to, const std::string& from) {
  transitions_.push_back({trigger, from, to});
  return *this;
}

Animator& Animator::AddEvent(const std::string& state, float at, std::function<void()> action) {
  events_.push_back({state, at, std::move(action)});
  return *this;
}

int Animator::StateIndex() const {
  for (size_t i = 0; i < order_.size(); ++i)
    if (order_[i] == current_) return int(i);
  return -1;
}

float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.f : it->second;
}

void Animator::SetTrigger(const std::string& trigger) {
  // The first match in the order added wins, even when Enter ignores its unknown target.
  for (const auto& t : transitions_)
    if (t.trigger == trigger && (t.from.empty() || t.from == current_)) {
      Enter(t.to);
      return;
    }
}

void Animator::Play(const std::string& state) {
  if (states_.count(state)) Enter(state);
}

void Animator::Start() {
  if (current_.empty()) current_ = first_;
}

void Animator::Enter(const std::string& state) {
  if (!states_.count(state)) return;
  current_ = state;
  stateTime_ = 0;
  ++serial_;
  RunEvents(0, 0, true);
}

void Animator::RunEvents(float from, float to, bool entered) {
  // An event may change the state: stop at the first that does.
  const std::string state = current_;
  // Comparing names would miss an action that re-enters the same state.
  const int serial = serial_;
  for (size_t i = 0; i < events_.size(); ++i) {
    const Event& e = events_[i];
    if (e.state != state) continue;
    // Half-open, so steps 0.4 to 0.5 and 0.5 to 0.6 run an event at 0.5 once, in the first.
    const bool due = entered ? e.at <= 0 : (e.at > from && e.at <= to);
    if (!due || !e.action) continue;
    auto action = e.action;  // the list may grow while it runs
    action();
    if (serial_ != serial) return;
  }
}

void Animator::Update() {
  auto it = states_.find(current_);
  if (it == states_.end()) return;
  // Copied because an action may call AddState, whose insertion can rehash the map and invalidate
  // the iterator.
  const State s = it->second;
  const float before = stateTime_;
  stateTime_ += gameObject().world().time.deltaTime;
  const int serial = serial_;
  RunEvents(before, stateTime_, false);
  if (serial_ != serial) return;
  if (s.length > 0 && stateTime_ >= s.length && !s.next.empty()) Enter(s.next);
}

}  // namespace eng
