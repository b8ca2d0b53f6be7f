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
  // One finger (or the mouse, id 0). Listed while down and in the frame it went up.
  struct Touch : Pointer {
    int id = 0;
  };

  // --- queued by shells ---
  // Each id is one finger; a move of an id that is not down is a hover (the mouse).
  void QueuePointer(Vec2 position, bool down, int id = 0);
  void QueueJoystick(Vec2 value);  // -1..1 on each axis; the on-screen stick writes here too
  void QueueKey(int key, bool down);
  void SetScreenSize(Vec2 size) { screenSize = size; }
  // For this frame only (after BeginFrame): the on-screen stick while a finger holds it.
  void OverrideJoystick(Vec2 value);

  // --- read by the game ---
  // The primary pointer: the first finger that went down and is still down, or the one that
  // was primary and went up this frame. A second finger never moves or releases it.
  const Pointer& pointer() const { return pointer_; }
  bool GetMouseButton() const { return pointer_.down; }
  bool GetMouseButtonDown() const { return pointer_.pressed; }
  bool GetMouseButtonUp() const { return pointer_.released; }
  Vec2 mousePosition() const { return pointer_.position; }
  // Fingers in the order they went down.
  const std::vector<Touch>& touches() const { return touches_; }
  const Touch* FindTouch(int id) const;
  int primaryTouchId() const { return primaryId_; }  // -1 when no finger is listed
  int touchCount() const;                             // fingers down
  Vec2 joystick() const { return joystick_; }
  bool GetKey(int key) const;
  Vec2 screenSize{1080, 1920};

  // The world calls this once per frame before the UI sees the pointer.
  void BeginFrame();

 private:
  struct PointerEvent {
    Vec2 position;
    bool down;
    int id;
  };
  std::vector<PointerEvent> pointerEvents_;
  std::vector<Touch> touches_;
  int primaryId_ = -1;
  Pointer pointer_;
  Vec2 joystick_{};
  Vec2 queuedJoystick_{};
  std::vector<int> keysDown_;
};

}  // namespace eng
