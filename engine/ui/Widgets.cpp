/*
 * Implements how the controls turn pointer events and direct calls into values, callbacks and dump
 * fields. Setters first constrain the value, store it, and then notify if it changed; the
 * WithoutNotify variants stay silent. Sliders, toggles and joysticks show their state by writing
 * anchors, positions or the active flag of linked widgets, which the next layout query picks up. A
 * bound joystick also exchanges its value with Input, writing while a finger holds it and reading
 * otherwise.
 */
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/ui/UiSystem.h"

namespace eng::ui {

const char* TextAnchorName(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft: return "UpperLeft";
    case TextAnchor::UpperCenter: return "UpperCenter";
    case TextAnchor::UpperRight: return "UpperRight";
    case TextAnchor::MiddleLeft: return "MiddleLeft";
    case TextAnchor::MiddleCenter: return "MiddleCenter";
    case TextAnchor::MiddleRight: return "MiddleRight";
    case TextAnchor::LowerLeft: return "LowerLeft";
    case TextAnchor::LowerCenter: return "LowerCenter";
    case TextAnchor::LowerRight: return "LowerRight";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "MiddleCenter";
}

namespace {
const char* FillMethodName(Image::FillMethod m) {
  switch (m) {
    case Image::FillMethod::None: return "None";
    case Image::FillMethod::Horizontal: return "Horizontal";
    case Image::FillMethod::Vertical: return "Vertical";
    case Image::FillMethod::Radial360: return "Radial360";
  }
  return "None";
}
}  // namespace

void Text::DumpFields(nlohmann::json& out) const {
  out["text"] = text;
  out["fontSize"] = RoundForDump(fontSize);
  out["color"] = color.ToHex();
  out["alignment"] = TextAnchorName(alignment);
}

void Image::DumpFields(nlohmann::json& out) const {
  if (!sprite.empty()) out["sprite"] = sprite;
  out["color"] = color.ToHex();
  if (fillMethod != FillMethod::None) {
    out["fill"] = RoundForDump(fillAmount);
    out["fillMethod"] = FillMethodName(fillMethod);
  }
}

// ---------------------------------------------------------------- selectable

void Selectable::Press() {
  // A second press while held is ignored, so onDown fires once per hold. The flags are set before
  // the callback, which therefore sees the control as pressed.
  if (pressed_) return;
  pressed_ = true;
  inside_ = true;
  onDown.Invoke();
}

void Selectable::Release(bool click) {
  if (!pressed_) return;
  // Cleared before onUp, so a handler that calls Release again returns at once instead of
  // recursing. onUp also fires for a cancelled press; only the click depends on the argument.
  pressed_ = false;
  inside_ = false;
  onUp.Invoke();
  if (click) Click();
}

void Selectable::OnPointerDown(const PointerEvent& e) {
  Press();
  // Press assumes the pointer is inside, so the event's real answer has to be stored after it.
  inside_ = e.inside;
}

void Selectable::OnDrag(const PointerEvent& e) { inside_ = e.inside; }

// Sliding off before lifting ends the press without a click; sliding back on first makes it count
// again.
void Selectable::OnPointerUp(const PointerEvent& e, bool cancelled) { Release(!cancelled && e.inside); }

void Selectable::DumpFields(nlohmann::json& out) const {
  Image::DumpFields(out);
  if (pressed_ && inside_) out["pressed"] = true;
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  // Runs even when the value is unchanged, so this call can bring the graphic back in line, which
  // SetIsOn skips for an equal value.
  if (graphic) graphic->SetActive(on);
}

void Toggle::DumpFields(nlohmann::json& out) const {
  Selectable::DumpFields(out);
  out["value"] = isOn_;
}

// ---------------------------------------------------------------- slider

float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0; }

float Slider::Constrain(float v) const {
  v = Clamp(v, min_, max_);
  if (wholeNumbers) v = std::round(v);
  // Rounding can step out of a range whose ends are not whole: with a maximum of 2.6, 2.6 rounds
  // to 3 and is brought back to 2.6.
  return Clamp(v, min_, max_);
}

void Slider::SetValue(float v) {
  // NaN compares unequal even to itself, so the change test below could not handle it.
  if (std::isnan(v)) return;
  v = Constrain(v);
  // Compared after constraining, so pushing past the maximum while already there notifies nobody.
  bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  if (changed) onValueChanged.Invoke(v);
}

void Slider::SetValueWithoutNotify(float v) {
  if (std::isnan(v)) return;
  value_ = Constrain(v);
  UpdateVisuals();
}

void Slider::SetRange(float minValue, float maxValue) {
  if (maxValue < minValue) std::swap(minValue, maxValue);
  min_ = minValue;
  max_ = maxValue;
  // Fits the old value to the new range: 8 under a range of 0..5 becomes 5 and notifies. An
  // unchanged value still needs the call, because its fraction of the range may differ.
  SetValue(value_);
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  // Layout y grows downwards, so "bottom to top" starts at anchor 1.
  bool reversed = direction == Direction::RightToLeft || direction == Direction::BottomToTop;
  // For t = 0.25 the fill spans 0..0.25 with the handle at 0.25; reversed, it spans 0.75..1 with
  // the handle at 0.75. Only the anchors along the slider's axis are written.
  float a0 = reversed ? 1 - t : 0, a1 = reversed ? 1 : t, at = reversed ? 1 - t : t;
  if (fillRect) {
    if (horizontal) {
      fillRect->anchorMin.x = a0;
      fillRect->anchorMax.x = a1;
    } else {
      fillRect->anchorMin.y = a0;
      fillRect->anchorMax.y = a1;
    }
  }
  if (handleRect) {
    if (horizontal)
      handleRect->anchorMin.x = handleRect->anchorMax.x = at;
    else
      handleRect->anchorMin.y = handleRect->anchorMax.y = at;
  }
}

// Converts the pointer to a fraction of the screen rect: with x = 100 and width 200, a pointer at
// 150 gives 0.25, or 0.75 from right to left. A rect without extent gives 0 instead of dividing by
// zero.
void Slider::SetFromPointer(const PointerEvent& e) {
  const Rect& r = e.screenRect;
  float t;
  switch (direction) {
    case Direction::LeftToRight: t = r.w > 0 ? (e.position.x - r.x) / r.w : 0; break;
    case Direction::RightToLeft: t = r.w > 0 ? 1 - (e.position.x - r.x) / r.w : 0; break;
    case Direction::TopToBottom: t = r.h > 0 ? (e.position.y - r.y) / r.h : 0; break;
    default: t = r.h > 0 ? 1 - (e.position.y - r.y) / r.h : 0; break;
  }
  SetNormalizedValue(t);
}

void Slider::DumpFields(nlohmann::json& out) const {
  out["value"] = RoundForDump(value_);
  out["min"] = RoundForDump(min_);
  out["max"] = RoundForDump(max_);
}

// ---------------------------------------------------------------- scroll view

Vec2 ScrollView::MaxOffset() const {
  Vec2 view = LayoutSize();
  // Content 1500 high in a view of 1000 can scroll by 500; content smaller than the view, or a
  // disabled axis, gives 0 and stays put.
  return {horizontal ? std::max(0.f, contentSize.x - view.x) : 0.f, vertical ? std::max(0.f, contentSize.y - view.y) : 0.f};
}

void ScrollView::SetScrollOffset(Vec2 offset) {
  Vec2 m = MaxOffset();
  Vec2 o{Clamp(offset.x, 0, m.x), Clamp(offset.y, 0, m.y)};
  // An offset that clamps to the current one is dropped, so dragging against an end raises no
  // callbacks.
  if (std::isnan(o.x) || std::isnan(o.y) || o == scrollOffset) return;
  scrollOffset = o;
  onValueChanged.Invoke(o);
}

Vec2 ScrollView::normalizedPosition() const {
  Vec2 m = MaxOffset();
  return {m.x > 0 ? scrollOffset.x / m.x : 0, m.y > 0 ? scrollOffset.y / m.y : 0};
}

void ScrollView::SetNormalizedPosition(Vec2 t) {
  Vec2 m = MaxOffset();
  SetScrollOffset({Clamp01(t.x) * m.x, Clamp01(t.y) * m.y});
}

void ScrollView::OnDrag(const PointerEvent& e) {
  // Movement is measured from the press point, not the previous event, so rounding does not build
  // up. At 2 pixels per unit, a finger 100 pixels up gives -50 units, and a start offset of 30
  // becomes 80: the content follows the finger.
  Vec2 moved{(e.position.x - e.pressPosition.x) / e.pixelsPerUnit.x, (e.position.y - e.pressPosition.y) / e.pixelsPerUnit.y};
  Vec2 o = scrollOffset;
  if (horizontal) o.x = dragStart_.x - moved.x;
  if (vertical) o.y = dragStart_.y - moved.y;
  SetScrollOffset(o);
}

void ScrollView::DumpFields(nlohmann::json& out) const {
  Image::DumpFields(out);
  out["scroll"] = DumpVec(scrollOffset);
  out["contentSize"] = DumpVec(contentSize);
}

// ---------------------------------------------------------------- input field

namespace {
std::string CutUtf8(const std::string& s, int limit) {
  if (limit <= 0) return s;
  int count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so only the others are counted and a
    // cut never splits one. With limit 2, a, é, b is cut at byte 3, keeping both bytes of é. A
    // limit of 0 or less means no limit.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && ++count > limit) return s.substr(0, i);
  }
  return s;
}
}  // namespace

void InputField::SetText(const std::string& text) {
  std::string cut = CutUtf8(text, characterLimit);
  // Compared after the cut, so adding characters beyond the limit changes nothing and does not
  // notify.
  if (cut == text_) return;
  text_ = std::move(cut);
  onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& text) { text_ = CutUtf8(text, characterLimit); }

void InputField::Focus() {
  if (auto* s = system())
    s->SetFocus(this);
  else
    focused_ = true;
}

void InputField::EndEdit() {
  focused_ = false;
  // Focus is released only if this field still holds it, and before onEndEdit, so a handler can
  // focus another field without having that undone here.
  if (auto* s = system(); s && s->focused_ == this) s->focused_ = nullptr;
  onEndEdit.Invoke(text_);
}

void InputField::DumpFields(nlohmann::json& out) const {
  Selectable::DumpFields(out);
  out["text"] = text_;
  if (!placeholder.empty()) out["placeholder"] = placeholder;
  if (focused_) out["focused"] = true;
}

// ---------------------------------------------------------------- joystick

float Joystick::RadiusUnits() const {
  if (radius > 0) return radius;
  Vec2 s = LayoutSize();
  // Half the shorter side, so 200x120 gives 60. The floor of 1 keeps Drive from dividing by zero
  // on a collapsed widget.
  return std::max(1.f, 0.5f * std::min(std::fabs(s.x), std::fabs(s.y)));
}

namespace {
Vec2 ShapeStick(Vec2 raw, Joystick::AxisOptions axes, float deadZone, bool applyDeadZone) {
  if (axes == Joystick::AxisOptions::Horizontal) raw.y = 0;
  if (axes == Joystick::AxisOptions::Vertical) raw.x = 0;
  // The length is taken after the axis lock, so movement on a locked axis cannot lift the stick
  // out of the dead zone. A push of (3, 4) has length 5 and becomes (0.6, 0.8); values just past
  // the dead zone are not rescaled.
  float m = raw.Length();
  if (m > 1) raw = raw / m;
  if (applyDeadZone && m < deadZone) return {};
  return raw;
}
}  // namespace

Vec2 Joystick::Value() const {
  if (dragging_ || !bindToInput) return value_;
  UiSystem* s = system();
  Input* in = s ? s->input() : nullptr;
  return in ? ShapeStick(in->joystick(), axisOptions, deadZone, true) : value_;
}

void Joystick::OnPointerDown(const PointerEvent& e) {
  dragging_ = true;
  // A floating stick starts at zero wherever it is touched, while a fixed one measures from its
  // centre and so responds to an off-centre press at once.
  origin_ = floating ? e.position : e.screenRect.Center();
  if (floating && background) {
    // Saved before the background jumps to the finger, so that Recenter can put it back.
    backgroundHome_ = background->anchoredPosition;
    Vec2 c = background->ScreenRect().Center();
    background->anchoredPosition += Vec2{(e.position.x - c.x) / e.pixelsPerUnit.x, (e.position.y - c.y) / e.pixelsPerUnit.y};
  }
  Drive(e.position, e.pixelsPerUnit);
}

void Joystick::OnDrag(const PointerEvent& e) {
  if (dragging_) Drive(e.position, e.pixelsPerUnit);
}

void Joystick::Drive(Vec2 position, Vec2 ppu) {
  float r = RadiusUnits();
  Vec2 d = position - origin_;
  // Screen y grows downwards but stick y upwards, hence the sign. With radius 100 and 2 pixels per
  // unit, a finger 100 pixels above the origin gives 0.5, and the handle moves to y = -50 units.
  Vec2 raw{d.x / (r * ppu.x), -d.y / (r * ppu.y)};
  // The handle ignores the dead zone, so it follows small movements while the reported value is
  // still zero.
  Vec2 shown = ShapeStick(raw, axisOptions, deadZone, false);
  value_ = ShapeStick(raw, axisOptions, deadZone, true);
  if (handle) handle->anchoredPosition = {shown.x * r, -shown.y * r};
  Write();
}

void Joystick::Write() const {
  if (!bindToInput) return;
  if (UiSystem* s = system())
    if (Input* in = s->input()) in->OverrideJoystick(value_);
}

void Joystick::Recenter() {
  // Remembered because the flag is cleared below; a stick that was not held must not overwrite the
  // input with zero.
  bool wasDragging = dragging_;
  if (dragging_ && floating && background) background->anchoredPosition = backgroundHome_;
  dragging_ = false;
  value_ = {};
  if (handle) handle->anchoredPosition = {};
  // The input keeps this frame's push otherwise, and scripts later in the frame would still move.
  if (wasDragging) Write();
}

void Joystick::Tick(float) {
  // A bound stick shows what drives the input (keys, automation) when no finger holds it.
  if (!dragging_ && bindToInput && handle) {
    Vec2 v = Value();
    float r = RadiusUnits();
    handle->anchoredPosition = {v.x * r, -v.y * r};
  }
}

void Joystick::DumpFields(nlohmann::json& out) const {
  // Goes through Value(), so a bound stick nobody holds reports what the input says.
  out["value"] = DumpVec(Value());
  if (dragging_) out["dragging"] = true;
}

void ModelView::DumpFields(nlohmann::json& out) const {
  out["model"] = model;
  out["look"] = look;
  out["shape"] = shape;
  // Not "color": that is a widget's tint as text.
  out["lookColor"] = color;
  out["size"] = {size[0], size[1], size[2]};
  out["style"] = style;
}

}  // namespace eng::ui
