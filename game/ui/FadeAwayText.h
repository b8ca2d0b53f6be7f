#pragma once
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Widget.h"

// A text that shows, waits, then fades to nothing.
class FadeAwayText : public eng::Component {
 public:
  eng::ui::WidgetHandle<eng::ui::Widget> text;
  eng::EaseType ease = eng::EaseType::InQuad;
  float secondsUntilStartFade = 1.5f;
  float fadeDuration = 0.6f;

  // Shows the text at full strength and starts the wait and the fade again.
  void Play();

 private:
  eng::Sequence Fade();
};
