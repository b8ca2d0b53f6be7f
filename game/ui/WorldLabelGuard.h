#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Widget.h"

namespace eng {
class Renderable;
}
class PlayCanvas;

// World labels (plot prices, market signs, feed counts, gift timers) that would be drawn under a
// HUD control or across the screen's edge are hidden until the view moves them clear, so the
// player never reads "60" beside the gem count or half a sign.
class WorldLabelGuard : public eng::Component {
 public:
  eng::Handle<PlayCanvas> hud;

  // Where a label is drawn on the screen, in pixels (w = 0 when it is behind the camera).
  static eng::ui::Rect ScreenBox(const eng::Renderable& label, eng::World& world);
  // The HUD controls on the screen now.
  std::vector<eng::ui::Rect> HudBoxes() const;
  // Hides or shows every floating label for the current view.
  void Check();

  void LateUpdate() override { Check(); }
};

// A label that floats over the world (not a board on posts).
bool IsFloatingLabel(const eng::Renderable& r);
