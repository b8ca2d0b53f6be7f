#include "engine/core/Input.h"

#include <algorithm>

namespace eng {

void Input::QueuePointer(Vec2 position, bool down, int id) { pointerEvents_.push_back({position, down, id}); }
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

const Input::Touch* Input::FindTouch(int id) const {
  for (const auto& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

int Input::touchCount() const {
  int n = 0;
  for (const auto& t : touches_) n += t.down ? 1 : 0;
  return n;
}

void Input::BeginFrame() {
  // Fingers lifted last frame are gone; the rest start the frame without edges.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [](const Touch& t) { return !t.down; }),
                 touches_.end());
  for (auto& t : touches_) t.pressed = t.released = false;
  const bool primaryHeld = FindTouch(primaryId_) != nullptr;
  if (!primaryHeld) primaryId_ = -1;
  Vec2 hover = pointer_.position;
  int lastReleased = -1;
  // A press and release inside one frame still counts as a tap: keep both edges.
  for (const auto& e : pointerEvents_) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == e.id; });
    if (it == touches_.end()) {
      if (!e.down) {
        hover = e.position;  // a mouse moving with no button held
        continue;
      }
      Touch t;
      t.id = e.id;
      touches_.push_back(t);
      it = touches_.end() - 1;
    }
    it->position = e.position;
    if (e.down && !it->down) it->pressed = true;
    if (!e.down && it->down) {
      it->released = true;
      lastReleased = e.id;
    }
    it->down = e.down;
  }
  pointerEvents_.clear();

  // The primary stays with its finger through the frame it lifts; then the oldest finger down
  // takes over, or, with none down, the one that tapped this frame.
  if (primaryId_ < 0)
    for (const auto& t : touches_)
      if (t.down) {
        primaryId_ = t.id;
        break;
      }
  if (primaryId_ < 0) primaryId_ = lastReleased;
  if (const Touch* p = FindTouch(primaryId_)) {
    pointer_ = *p;
  } else {
    pointer_ = Pointer{};
    pointer_.position = hover;
  }
  joystick_ = queuedJoystick_;
}

}  // namespace eng
