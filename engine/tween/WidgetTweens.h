#pragma once
#include <functional>

#include "engine/tween/Tween.h"

namespace eng::ui {
class Widget;
class Image;
class Text;
}  // namespace eng::ui

// Tweens of a widget's own fields. The widget is held by handle: once it is destroyed or freed
// with its canvas, the tween stops silently, without OnComplete, and never reads or writes it
// again. The widget is each field tween's target, so DOKill(&widget) stops them.
namespace eng {

Tween DOScale(ui::Widget& w, Vec2 to, float duration);
Tween DOScaleY(ui::Widget& w, float to, float duration);
Tween DOAnchorPos(ui::Widget& w, Vec2 to, float duration);
Tween DOAnchorPosX(ui::Widget& w, float to, float duration);
Tween DOFade(ui::Image& w, float to, float duration);
Tween DOFade(ui::Text& w, float to, float duration);
// Runs fn after `seconds` if the widget is still there (no target).
Tween DelayedCall(ui::Widget& w, float seconds, std::function<void()> fn, bool unscaledTime = false);

}  // namespace eng
