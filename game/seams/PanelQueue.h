#pragma once
#include <functional>

namespace eng::ui {
class Widget;
}

// One panel at a time on the HUD. A panel that asks to open while another is up waits its turn,
// in the order asked; the game's own flow may open one panel from the one on top (the no-video
// panel from an offer), which then stands above it and gives it back on close. While a panel is
// up it is drawn above every HUD widget and its backdrop takes the touches, and the HUD's notices
// wait for it. A panel closes by hiding its root, whoever hides it: the next one waiting then
// opens.
//
// Without a HUD there is no other panel to wait for: the null form opens at once.
class PanelQueue {
 public:
  virtual ~PanelQueue() = default;
  // A panel of the HUD: counted as up while its root is shown, whoever showed it, and kept above
  // the HUD's other widgets while it is.
  virtual void Register(eng::ui::Widget* root) {}
  // Runs `open` (which shows `root` and does the rest of the opening) now when no panel is up,
  // else when every panel before it has closed. A panel up or waiting already is not asked again.
  // True when it opened now.
  virtual bool Open(eng::ui::Widget* root, std::function<void()> open) {
    if (open) open();
    return true;
  }
  // The game's own flow opens `root` from the panel on top: it opens now, over that one.
  virtual void OpenOver(eng::ui::Widget* root, std::function<void()> open) {
    if (open) open();
  }
  // A request that no longer holds before its turn (the player left the shop's door).
  virtual void Withdraw(eng::ui::Widget* root) {}
  // Whether any panel is up.
  virtual bool AnyOpen() const { return false; }
  virtual bool IsWaiting(const eng::ui::Widget* root) const { return false; }
};
