/*
 * Tweens single widget fields by building on the generic To. Of wraps a field accessor in a getter
 * and setter that look the widget up through its handle each time, then sets the widget as target
 * and the handle as the liveness check.
 */
#include "engine/tween/WidgetTweens.h"

#include "engine/ui/Widget.h"
#include "engine/ui/Widgets.h"

namespace eng {
namespace {

// The accessor must return a reference, since the same one serves for reading and for assigning;
// hence the explicit return types in the lambdas below.
template <class W, class T, class Field>
Tween Of(W& widget, Field field, T to, float duration) {
  ui::WidgetHandle<W> h(&widget);
  std::function<T()> get = [h, field] {
    W* w = h.get();
    // The default value only covers a widget that is gone.
    return w ? field(*w) : T{};
  };
  std::function<void(T)> set = [h, field](T v) {
    if (W* w = h.get()) field(*w) = v;
  };
  return To(std::move(get), std::move(set), to, duration).SetTarget(&widget).SetLinkWhile([h] { return h.get() != nullptr; });
}

}  // namespace

Tween DOScale(ui::Widget& w, Vec2 to, float duration) {
  return Of(w, [](ui::Widget& x) -> Vec2& { return x.localScale; }, to, duration);
}
Tween DOScaleY(ui::Widget& w, float to, float duration) {
  return Of(w, [](ui::Widget& x) -> float& { return x.localScale.y; }, to, duration);
}
Tween DOAnchorPos(ui::Widget& w, Vec2 to, float duration) {
  return Of(w, [](ui::Widget& x) -> Vec2& { return x.anchoredPosition; }, to, duration);
}
Tween DOAnchorPosX(ui::Widget& w, float to, float duration) {
  return Of(w, [](ui::Widget& x) -> float& { return x.anchoredPosition.x; }, to, duration);
}
Tween DOFade(ui::Image& w, float to, float duration) {
  // Only alpha changes, so the colour can be set separately during the fade.
  return Of(w, [](ui::Image& x) -> float& { return x.color.a; }, to, duration);
}
Tween DOFade(ui::Text& w, float to, float duration) {
  return Of(w, [](ui::Text& x) -> float& { return x.color.a; }, to, duration);
}

Tween DelayedCall(ui::Widget& w, float seconds, std::function<void()> fn, bool unscaledTime) {
  ui::WidgetHandle<ui::Widget> h(&w);
  return DelayedCall(seconds, std::move(fn), unscaledTime).SetLinkWhile([h] { return h.get() != nullptr; });
}

}  // namespace eng
