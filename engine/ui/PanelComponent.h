#pragma once
#include "engine/core/Object.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

// The behaviour of a panel whose widgets a layout builds and binds. Widgets are kept by handle:
// a panel that outlives its widgets or their canvas reads null, never a freed widget. Panels are
// driven by taps and events, so no per-frame hook runs unless the panel asks for it.
class PanelComponent : public Component {
 public:
  using W = WidgetHandle<Widget>;
  W root = nullptr;  // what opening and closing the panel shows and hides

  bool IsOpen() const { return IsShown(root); }
  void SetOpen(bool open) { SetShown(root, open); }


 protected:
  // True once each time the root turns shown, by whoever showed it (the HUD's own rules open some
  // panels): a panel that fills itself when opened asks this from Update.
  bool TurnedOpen() {
    const bool open = IsOpen();
    const bool turned = open && !wasOpen_;
    wasOpen_ = open;
    return turned;
  }
  // An opening the panel handled itself: the next TurnedOpen does not report it again.
  void NoteOpened() { wasOpen_ = true; }

 private:
  bool wasOpen_ = false;
};

}  // namespace eng::ui
