#include "engine/core/Input.h"

#include <algorithm>

namespace eng {

void Input::QueuePointer(Vec2 position, bool down) { pointerEvents_.push_back({position, down}); }
void Input::QueueJoystick(Vec2 value) {
  float l = value.Length();
  queuedJoystick_ = l > 1 ? value / l : value;
}
void Input::OverrideJoystick(Vec2 value) {
  float l = value.Length();
  joystick_ = l > 1 ? value / l : value;
}
void Input::QueueKey(int key, bool down) {
  auto it = std::find(keysDown_.begin(), keysDown_.end(), key);
  if (down && it == keysDown_.end()) keysDown_.push_back(key);
  if (!down && it != keysDown_.end()) keysDown_.erase(it);
}
bool Input::GetKey(int key) const { return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end(); }

void Input::BeginFrame() {
  pointer_.pressed = false;
  pointer_.released = false;
  // A press and release inside one frame still counts as a tap: keep both edges.
  for (const auto& e : pointerEvents_) {
    pointer_.position = e.position;
    if (e.down && !pointer_.down) pointer_.pressed = true;
    if (!e.down && pointer_.down) pointer_.released = true;
    pointer_.down = e.down;
  }
  pointerEvents_.clear();
  joystick_ = queuedJoystick_;
}

}  // namespace eng
