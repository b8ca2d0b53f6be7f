#pragma once
#include <vector>

#include "engine/math/Vec.h"

namespace eng {

// What the player's hands are doing this frame. The shells (browser, headless runner) queue
// events at any time; the world applies them once per frame in its input phase, so every rule of
// a frame sees the same input.
class Input {
 public:
  struct Pointer {
    Vec2 position;           // screen pixels, origin top-left
    bool down = false;       // held
    bool pressed = false;    // went down this frame
    bool released = false;   // went up this frame
  };

  // --- queued by shells ---
  void QueuePointer(Vec2 position, bool down);
  void QueueJoystick(Vec2 value);  // -1..1 on each axis; the on-screen stick writes here too
  void QueueKey(int key, bool down);
  void SetScreenSize(Vec2 size) { screenSize = size; }
  // For this frame only (after BeginFrame): the on-screen stick while a finger holds it.
  void OverrideJoystick(Vec2 value);

  // --- read by the game ---
  const Pointer& pointer() const { return pointer_; }
  bool GetMouseButton() const { return pointer_.down; }
  bool GetMouseButtonDown() const { return pointer_.pressed; }
  bool GetMouseButtonUp() const { return pointer_.released; }
  Vec2 mousePosition() const { return pointer_.position; }
  int touchCount() const { return pointer_.down ? 1 : 0; }
  Vec2 joystick() const { return joystick_; }
  bool GetKey(int key) const;
  Vec2 screenSize{1080, 1920};

  // The world calls this once per frame before the UI sees the pointer.
  void BeginFrame();

 private:
  struct PointerEvent {
    Vec2 position;
    bool down;
  };
  std::vector<PointerEvent> pointerEvents_;
  Pointer pointer_;
  Vec2 joystick_{};
  Vec2 queuedJoystick_{};
  std::vector<int> keysDown_;
};

}  // namespace eng
