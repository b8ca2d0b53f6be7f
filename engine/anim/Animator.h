#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

// A small animation state machine: named states with a length and the state each goes on to when
// its time is up, triggers that move to a state (from any state, or from one only), float
// parameters, and events at set times within a state. It keeps time and calls its events; what a
// state looks like is the renderer's business (the state's name goes out with the object).
class Animator : public Component {
 public:
  // A state of `length` seconds that goes on to `next` (empty: it holds once its time is up).
  // The first state added is the one it starts in.
  Animator& AddState(const std::string& name, float length = 0, const std::string& next = "");
  // `trigger` moves to `to`; with `from` set, only while in that state.
  Animator& AddTrigger(const std::string& trigger, const std::string& to, const std::string& from = "");
  // `action` runs when the state's time passes `at` (at 0: on entering it).
  Animator& AddEvent(const std::string& state, float at, std::function<void()> action);

  // Fires a trigger; one with no transition from the current state does nothing.
  void SetTrigger(const std::string& trigger);
  // Enters a state from its start (a known state only).
  void Play(const std::string& state);
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  float GetFloat(const std::string& name) const;

  const std::string& CurrentState() const { return current_; }
  // The states in the order they were added, and the current one's place among them (-1: none).
  const std::vector<std::string>& StateNames() const { return order_; }
  int StateIndex() const;
  // Seconds spent in the current state.
  float StateTime() const { return stateTime_; }
  // Entries into states since the start, so a renderer sees a state entered again.
  int Serial() const { return serial_; }

  void Start() override;
  void Update() override;

 private:
  struct State {
    float length = 0;
    std::string next;
  };
  struct Transition {
    std::string trigger, from, to;
  };
  struct Event {
    std::string state;
    float at = 0;
    std::function<void()> action;
  };
  void Enter(const std::string& state);
  // Runs the current state's events whose time lies in (from, to] (or at 0 on entry).
  void RunEvents(float from, float to, bool entered);

  std::unordered_map<std::string, State> states_;
  std::vector<std::string> order_;
  std::vector<Transition> transitions_;
  std::vector<Event> events_;
  std::unordered_map<std::string, float> floats_;
  std::string first_, current_;
  float stateTime_ = 0;
  int serial_ = 0;
};

}  // namespace eng
